package org.vexora.toolboxes.quillmorph;

import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.Properties;

import org.vexora.toolboxes.quillmorph.core.Settings;

/**
 * What the structure check costs a warm page: two converters in one JVM,
 * one checking each page against DocBook's schema and one not, convert the
 * examples in alternating batches; prints each one's median per page and
 * the median of the batch pairs' ratios.
 *
 *     java -cp ... org.vexora.toolboxes.quillmorph.StructureCheckBenchmark [EXAMPLES ROUNDS]
 */
public final class StructureCheckBenchmark {
    private static final int BATCH = 100;

    private StructureCheckBenchmark() {
    }

    public static void main(String[] arguments) throws Exception {
        Path examples = Paths.get(arguments.length > 0 ? arguments[0] : "examples");
        int rounds = arguments.length > 1 ? Integer.parseInt(arguments[1]) : 21;
        Path[] pages;
        try (var listed = Files.list(examples)) {
            pages = listed.filter(path -> path.toString().endsWith(".xml")).sorted().toArray(Path[]::new);
        }
        Properties unchecked = new Properties();
        unchecked.putAll(System.getProperties());
        unchecked.setProperty(Settings.SCHEMA_PROPERTY, "/nonexistent");
        Converter checking = new Converter(Settings.of(System.getProperties()));
        Converter plain = new Converter(Settings.of(unchecked));
        Path output = Files.createTempDirectory("quillmorph-check-");
        PrintStream err = System.err;
        System.setErr(new PrintStream(OutputStream.nullOutputStream()));
        double[] with = new double[rounds];
        double[] without = new double[rounds];
        double[] ratios = new double[rounds];
        try {
            for (int warm = 0; warm < 5; ++warm) {
                batch(checking, pages, output);
                batch(plain, pages, output);
            }
            for (int round = 0; round < rounds; ++round) {
                with[round] = batch(checking, pages, output);
                without[round] = batch(plain, pages, output);
                ratios[round] = with[round] / without[round];
            }
        } finally {
            System.setErr(err);
        }
        System.out.printf("checked %.3f ms/page, unchecked %.3f ms/page, ratio %.3f (median of %d paired batches)%n",
            median(with), median(without), median(ratios), rounds);
    }

    /** Milliseconds per page of a batch. */
    private static double batch(Converter converter, Path[] pages, Path output) throws Exception {
        long start = System.nanoTime();
        for (int index = 0; index < BATCH; ++index) {
            Path page = pages[index % pages.length];
            converter.convert(page, output.resolve(page.getFileName().toString().replace(".xml", ".html")));
        }
        return (System.nanoTime() - start) / 1e6 / BATCH;
    }

    private static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        return sorted[sorted.length / 2];
    }
}

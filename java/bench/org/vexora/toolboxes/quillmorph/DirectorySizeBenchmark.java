package org.vexora.toolboxes.quillmorph;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Comparator;
import java.util.stream.Stream;

import org.vexora.toolboxes.quillmorph.core.ConversionException;

/**
 * What a page costs in a large help directory against a small one: each
 * page links to two siblings by id and cites one by refname, so the page
 * index is used on every page, and cites a page elsewhere, which no page
 * of the directory holds and which must cost nothing more.
 * Prints the median per-page time of each and their ratio.
 *
 *     java -cp ... org.vexora.toolboxes.quillmorph.DirectorySizeBenchmark [SMALL LARGE PAGES ROUNDS]
 */
public final class DirectorySizeBenchmark {
    private DirectorySizeBenchmark() {
    }

    public static void main(String[] arguments) throws Exception {
        int small = arguments.length > 0 ? Integer.parseInt(arguments[0]) : 200;
        int large = arguments.length > 1 ? Integer.parseInt(arguments[1]) : 5000;
        int pages = arguments.length > 2 ? Integer.parseInt(arguments[2]) : 200;
        int rounds = arguments.length > 3 ? Integer.parseInt(arguments[3]) : 5;
        Path work = Files.createTempDirectory("quillmorph-index-");
        try {
            Path smallDirectory = directory(work.resolve("small"), small);
            Path largeDirectory = directory(work.resolve("large"), large);
            Path output = Files.createDirectory(work.resolve("out"));
            // Warm the converter, then alternate the two so that both see the same machine.
            convert(smallDirectory, output, pages);
            convert(largeDirectory, output, pages);
            double[] smallTimes = new double[rounds];
            double[] largeTimes = new double[rounds];
            for (int round = 0; round < rounds; ++round) {
                smallTimes[round] = convert(smallDirectory, output, pages);
                largeTimes[round] = convert(largeDirectory, output, pages);
            }
            double smallMedian = median(smallTimes);
            double largeMedian = median(largeTimes);
            System.out.printf("per page, %d pages in a directory of %d: %.2f ms%n", pages, small, smallMedian);
            System.out.printf("per page, %d pages in a directory of %d: %.2f ms%n", pages, large, largeMedian);
            System.out.printf("ratio %d/%d: %.2fx%n", large, small, largeMedian / smallMedian);
        } finally {
            try (Stream<Path> files = Files.walk(work)) {
                files.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
            }
        }
    }

    private static Path directory(Path directory, int count) throws IOException {
        Files.createDirectory(directory);
        for (int index = 0; index < count; ++index) {
            String page = "<refentry xmlns=\"http://docbook.org/ns/docbook\" xml:id=\"page" + index + "\">"
                + "<refnamediv><refname>page" + index + "</refname><refpurpose>a page</refpurpose></refnamediv>"
                + "<refsection xml:id=\"page" + index + "_see\"><title>See also</title><para>"
                + "<xref linkend=\"page" + (index + 1) % count + "\"/>, "
                + "<xref linkend=\"page" + (index + 7) % count + "_see\"/>, "
                + "<citerefentry><refentrytitle>page" + (index + 3) % count + "</refentrytitle></citerefentry>, "
                + "<citerefentry><refentrytitle>elsewhere" + index + "</refentrytitle><manvolnum>1</manvolnum>"
                + "</citerefentry>.</para></refsection></refentry>";
            Files.write(directory.resolve("page" + index + ".xml"), page.getBytes(StandardCharsets.UTF_8));
        }
        return directory;
    }

    /** Milliseconds per page over the first pages of directory. */
    private static double convert(Path directory, Path output, int pages) throws ConversionException {
        long start = System.nanoTime();
        for (int index = 0; index < pages; ++index) {
            new XMLConvert5().process(directory.resolve("page" + index + ".xml").toString(),
                output.resolve("page" + index + ".html").toString());
        }
        return (System.nanoTime() - start) / 1e6 / pages;
    }

    private static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        return sorted[sorted.length / 2];
    }
}

package org.vexora.toolboxes.quillmorph;

import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Map;

import javax.xml.transform.Templates;
import javax.xml.transform.Transformer;
import javax.xml.transform.TransformerFactory;
import javax.xml.transform.stream.StreamResult;
import javax.xml.transform.stream.StreamSource;

import org.vexora.toolboxes.quillmorph.core.Settings;

/**
 * What a page of each shape that once cost more than its size costs at 1,
 * 2, 4 and 8 times a base size: the median of ROUNDS conversions each,
 * the ratio of the largest to eight times the smallest (1 for a linear
 * cost), and DocBook's own stylesheets on the same Saxon at the largest
 * size beside ours.
 *
 *     java -cp ... org.vexora.toolboxes.quillmorph.ShapeCostBenchmark [ROUNDS]
 */
public final class ShapeCostBenchmark {
    private static final Map<PageShapes, Integer> BASE = Map.ofEntries(
        Map.entry(PageShapes.SIBLINGS, 5000), Map.entry(PageShapes.DISTINCT_NAMES, 1000),
        Map.entry(PageShapes.PARAGRAPHS, 5000), Map.entry(PageShapes.TABLE_ROWS, 1000),
        Map.entry(PageShapes.TRAILING_BLANKS, 50000), Map.entry(PageShapes.LAYOUT_BLOCKS, 1000),
        Map.entry(PageShapes.REPEATED_OPTIONS, 2000), Map.entry(PageShapes.DOTTED_NAME, 4000),
        Map.entry(PageShapes.SHARED_ID, 1000), Map.entry(PageShapes.SECTIONS, 500),
        Map.entry(PageShapes.TITLED_TABLES, 250));

    private ShapeCostBenchmark() {
    }

    public static void main(String[] arguments) throws Exception {
        int rounds = arguments.length > 0 ? Integer.parseInt(arguments[0]) : 3;
        Path work = Files.createTempDirectory("quillmorph-shapes-");
        Converter converter = new Converter(Settings.of(System.getProperties()));
        Path docbook = Settings.of(System.getProperties()).docbook.resolve("xhtml5").resolve("docbook.xsl");
        Templates plain = TransformerFactory.newInstance("com.icl.saxon.TransformerFactoryImpl", null)
            .newTemplates(new StreamSource(docbook.toFile()));
        PrintStream err = System.err;
        System.out.printf("%-18s %10s %10s %10s %10s %8s %12s%n", "shape", "1x ms", "2x ms", "4x ms", "8x ms",
            "8x/8·1x", "DocBook 8x");
        for (PageShapes shape : PageShapes.values()) {
            if (!BASE.containsKey(shape)) {
                continue;
            }
            double[] medians = new double[4];
            Path largest = null;
            for (int step = 0; step < 4; ++step) {
                Path page = Files.writeString(work.resolve(shape + "-" + step + ".xml"),
                    shape.page(BASE.get(shape) << step));
                largest = page;
                double[] times = new double[rounds];
                System.setErr(new PrintStream(OutputStream.nullOutputStream()));
                try {
                    converter.convert(page, work.resolve("warm.html"));
                    for (int round = 0; round < rounds; ++round) {
                        long start = System.nanoTime();
                        converter.convert(page, work.resolve("page.html"));
                        times[round] = (System.nanoTime() - start) / 1e6;
                    }
                } finally {
                    System.setErr(err);
                }
                medians[step] = median(times);
            }
            double[] theirs = new double[rounds];
            System.setErr(new PrintStream(OutputStream.nullOutputStream()));
            try {
                for (int round = 0; round < rounds; ++round) {
                    long start = System.nanoTime();
                    Transformer transformer = plain.newTransformer();
                    // DocBook's default writes a CSS file into the current directory.
                    transformer.setParameter("docbook.css.source", "");
                    transformer.transform(new StreamSource(largest.toFile()),
                        new StreamResult(OutputStream.nullOutputStream()));
                    theirs[round] = (System.nanoTime() - start) / 1e6;
                }
            } finally {
                System.setErr(err);
            }
            System.out.printf("%-18s %10.1f %10.1f %10.1f %10.1f %8.2f %12.1f%n", shape, medians[0], medians[1],
                medians[2], medians[3], medians[3] / (8 * medians[0]), median(theirs));
        }
    }

    private static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        return sorted[sorted.length / 2];
    }
}

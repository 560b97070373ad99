package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.atomic.AtomicReference;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.vexora.toolboxes.quillmorph.core.ConversionException;

public class XMLConvert5Test {
    private static final Path EXAMPLES = Paths.get(System.getProperty("quillmorph.examples", "examples"));

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private String convert(Path input, Path output) throws Exception {
        new XMLConvert5().process(input.toString(), output.toString());
        return new String(Files.readAllBytes(output), StandardCharsets.UTF_8);
    }

    private String convertExample(String name) throws Exception {
        return convert(EXAMPLES.resolve(name + ".xml"), folder.getRoot().toPath().resolve(name + ".html"));
    }

    private Path page(String name, String text) throws IOException {
        Path path = folder.getRoot().toPath().resolve(name);
        Files.write(path, text.getBytes(StandardCharsets.UTF_8));
        return path;
    }

    private static void assertContains(String text, String... parts) {
        for (String part : parts) {
            assertTrue("missing: " + part, text.contains(part));
        }
    }

    @Test
    public void functionPageHasNameSynopsisCodeAndLinks() throws Exception {
        String html = convertExample("xmlconvert5");
        assertTrue(html.startsWith("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
            + "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
            + "img-src 'self' file: data:; media-src 'self' file:; form-action 'none'; "
            + "base-uri 'none'\">"
            + "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
            + "<title>XMLConvert5 — converts a DocBook 5 help page into an HTML page</title><style>"));
        assertContains(html,
            "<h1>XMLConvert5</h1><p class=\"refpurpose\">converts a DocBook 5 help page into an HTML page</p>",
            "<nav class=\"toc\" aria-label=\"Table of Contents\">",
            "<pre class=\"synopsis\">XMLConvert5(inputPath, outputPath)</pre>",
            "<span class=\"hl-comment\">// Convert one page</span>\nXMLConvert5("
                + "<span class=\"hl-string\">\"help/pages/besselj.xml\"</span>, ",
            "<span class=\"hl-string\">'help/my pages/format &lt;2&gt;.xml'</span>",
            "<div class=\"note\">", "<div class=\"warning\">",
            "<a href=\"hypot.html\">hypot</a>", "<a href=\"hypot.html#hypot_examples\">examples</a>",
            "<a href=\"format_number.html\">format_number</a>",
            "<a href=\"besselj.html\">besselj</a>");
    }

    @Test
    public void tableAndInlineMarkupSurvive() throws Exception {
        String html = convertExample("format_number");
        assertContains(html, "<table", "Format codes", "<code class=\"literal\">f</code>",
            "<code class=\"computeroutput\">1.234500e+03</code>", "<em>fixed</em>",
            "<span class=\"hl-string\">\"g\"</span>) &lt;&gt; <span class=\"hl-string\">\"\"</span> "
                + "<span class=\"hl-keyword\">then</span>",
            "<a href=\"xmlconvert5.html\">XMLConvert5</a>", "<a href=\"hypot.html\">hypot</a>");
        // An xref inside the page still points inside it.
        assertContains(html, "href=\"#format_number_codes\"");
    }

    @Test
    public void nonAsciiTextIsWrittenAsCharacters() throws Exception {
        String html = convertExample("besselj");
        assertContains(html, "fonctions de Bessel de première espèce J<sub>α</sub>",
            "x²y″ + xy′ + (x² − α²)y = 0", "// J₀ : premier zéro vers 2,4048", "Séquence d'appel");
        assertFalse(html.contains("&eacute;"));
        assertFalse(html.contains("&#"));
    }

    @Test
    public void cleanPagePrintsNothing() throws Exception {
        for (String name : new String[] {"xmlconvert5", "besselj"}) {
            assertEquals(name, "", StandardError.of(EXAMPLES.resolve(name + ".xml"),
                folder.getRoot().toPath().resolve(name + ".html")));
        }
    }

    /** A reused transformer gives the bytes of a fresh one, whatever came before, failures too. */
    @Test
    public void samePageGivesSameBytes() throws Exception {
        Path first = folder.getRoot().toPath().resolve("first.html");
        Path again = folder.getRoot().toPath().resolve("again.html");
        Path fresh = folder.getRoot().toPath().resolve("fresh.html");
        Path input = EXAMPLES.resolve("format_number.xml");
        convert(input, first);
        convertExample("besselj");
        Path failed = folder.getRoot().toPath().resolve("failed.html");
        for (String page : new String[] {"<article xmlns=\"http://docbook.org/ns/docbook\"/>",
                "<refentry xmlns=\"http://docbook.org/ns/docbook\"><refnamediv><refname>f</refname></refnamediv>"
                    + "<refsection><title>T</title><informaltable><tgroup><tbody><row><entry>x</entry></row></tbody>"
                    + "</tgroup></informaltable></refsection></refentry>"}) {
            try {
                convert(page("failing.xml", page), failed);
                fail("the page converted");
            } catch (ConversionException e) {
                // Expected; what counts is the page after it.
            }
        }
        convertExample("xmlconvert5");
        convert(input, again);
        AtomicReference<Exception> failure = new AtomicReference<>();
        Thread thread = new Thread(() -> {
            try {
                new XMLConvert5().process(input.toString(), fresh.toString());
            } catch (Exception e) {
                failure.set(e);
            }
        });
        thread.start();
        thread.join();
        if (failure.get() != null) {
            throw failure.get();
        }
        assertArrayEquals(Files.readAllBytes(first), Files.readAllBytes(again));
        assertArrayEquals(Files.readAllBytes(first), Files.readAllBytes(fresh));
    }

    /** Listings highlighted on many threads at once come out as on one: the highlighter keeps state. */
    @Test
    public void listingsHighlightAlikeOnManyThreads() throws Exception {
        Path input = EXAMPLES.resolve("format_number.xml");
        byte[] alone = convert(input, folder.getRoot().toPath().resolve("alone.html")).getBytes(StandardCharsets.UTF_8);
        ExecutorService threads = Executors.newFixedThreadPool(16);
        try {
            List<Future<byte[]>> pages = new ArrayList<>();
            for (int index = 0; index < 400; ++index) {
                Path output = folder.getRoot().toPath().resolve("threads-" + index + ".html");
                pages.add(threads.submit(() -> convert(input, output).getBytes(StandardCharsets.UTF_8)));
            }
            for (Future<byte[]> page : pages) {
                assertArrayEquals(alone, page.get());
            }
        } finally {
            threads.shutdown();
        }
    }

    @Test
    public void backslashesAreSeparators() throws Exception {
        Path output = folder.getRoot().toPath().resolve("slashed.html");
        new XMLConvert5().process(EXAMPLES.resolve("besselj.xml").toString().replace('/', '\\'),
            output.toString().replace('/', '\\'));
        assertTrue(Files.size(output) > 0);
    }

    private static final String OLD_OUTPUT = "previous page, must survive";

    /** Converts into an existing output that a failure must leave as it was. */
    private String failure(Path input, Path output) throws Exception {
        Path directory = output.toAbsolutePath().getParent();
        boolean existing = Files.isDirectory(directory) && !Files.isDirectory(output);
        if (existing) {
            Files.write(output, OLD_OUTPUT.getBytes(StandardCharsets.UTF_8));
        }
        try {
            new XMLConvert5().process(input.toString(), output.toString());
            fail("no failure for " + input);
            return null;
        } catch (ConversionException e) {
            if (existing) {
                assertEquals(OLD_OUTPUT, new String(Files.readAllBytes(output), StandardCharsets.UTF_8));
                try (java.util.stream.Stream<Path> files = Files.list(directory)) {
                    assertEquals(Arrays.asList(output.getFileName().toString()),
                        Arrays.asList(files.map(p -> p.getFileName().toString())
                            .filter(n -> n.contains(output.getFileName().toString())).toArray()));
                }
            }
            assertFalse("message ends the sentence itself: " + e.getMessage(), e.getMessage().endsWith("."));
            return e.getMessage();
        }
    }

    @Test
    public void badInputsSayWhatIsWrongAndLoseNothing() throws Exception {
        Path root = folder.getRoot().toPath();
        Path output = root.resolve("page.html");
        Path missing = root.resolve("missing.xml");
        assertEquals("The input file " + missing + " does not exist", failure(missing, output));
        assertEquals("The input " + root + " is a folder, so the output must be an existing folder too, and " + output
            + (Files.exists(output) ? " is not one" : " does not exist"), failure(root, output));

        Path broken = page("broken.xml", "<refentry xmlns=\"http://docbook.org/ns/docbook\">\n  <refnamediv>\n"
            + "</refentry>\n");
        assertContains(failure(broken, output), "3:");
        assertContains(failure(broken, output), ": the element refnamediv is not closed: write </refnamediv> where it ends");

        Path article = page("article.xml", "<article xmlns=\"http://docbook.org/ns/docbook\"><title>T</title></article>");
        assertEquals("The file " + article + " is not a DocBook help page: its root element is article (in the "
            + "namespace http://docbook.org/ns/docbook), where a refentry in the namespace "
            + "http://docbook.org/ns/docbook is expected", failure(article, output));
        // A stylesheet that gives up says why, in its own words.
        Path table = page("table.xml", "<refentry xmlns=\"http://docbook.org/ns/docbook\"><refnamediv>"
            + "<refname>x</refname><refpurpose>p</refpurpose></refnamediv><refsection><title>T</title>"
            + "<informaltable><tgroup><tbody><row><entry>x</entry></row></tbody></tgroup></informaltable>"
            + "</refsection></refentry>");
        assertEquals("The DocBook stylesheets reported: Error: CALS tables must specify the number of columns",
            failure(table, output));

        Path docbook4 = page("docbook4.xml", "<refentry><refnamediv><refname>x</refname></refnamediv></refentry>");
        assertContains(failure(docbook4, output), "the page is DocBook 4, whose refentry is in no namespace");
    }

    @Test
    public void badOutputsSayWhatIsWrong() throws Exception {
        Path root = folder.getRoot().toPath();
        Path input = EXAMPLES.resolve("besselj.xml");
        Path nowhere = root.resolve("no-such-directory");
        assertEquals("The output directory " + nowhere + " does not exist",
            failure(input, nowhere.resolve("page.html")));
        Path file = page("plain.txt", "not a directory");
        assertEquals("The output directory " + file + " is not a directory", failure(input, file.resolve("page.html")));
        Path source = page("source.xml", new String(Files.readAllBytes(input), StandardCharsets.UTF_8));
        try {
            new XMLConvert5().process(source.toString(), root.resolve(".").resolve("source.xml").toString());
            fail("converted a page over itself");
        } catch (ConversionException e) {
            assertEquals("The output " + root.resolve(".").resolve("source.xml") + " is the input file itself",
                e.getMessage());
        }
        assertArrayEquals(Files.readAllBytes(input), Files.readAllBytes(source));
        try {
            new XMLConvert5().process("bad\u0000name.xml", "out.html");
            fail("accepted a NUL in a path");
        } catch (ConversionException e) {
            assertEquals("The path bad\u0000name.xml cannot be a file name here (Nul character not allowed)",
                e.getMessage());
        }
        Path directory = Files.createDirectory(root.resolve("taken"));
        assertEquals("The output " + directory + " is a directory, not a file", failure(input, directory));
    }
}

package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.FileTime;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** What a help page's author sees: equations, images, links, direction and warnings. */
public class PageContentTest {
    private static final Path PAGES = Paths.get(System.getProperty("quillmorph.test.pages", "java/tests/pages"));
    private static final Path HELP = PAGES.resolve("help");

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    /** A converted page and the warnings its conversion printed. */
    private static final class Converted {
        final String html;
        final List<String> warnings;

        Converted(String html, List<String> warnings) {
            this.html = html;
            this.warnings = warnings;
        }
    }

    private Converted convert(Path input, Path output) throws Exception {
        PrintStream err = System.err;
        ByteArrayOutputStream printed = new ByteArrayOutputStream();
        System.setErr(new PrintStream(printed, true, "UTF-8"));
        try {
            new XMLConvert5().process(input.toString(), output.toString());
        } finally {
            System.setErr(err);
        }
        String said = printed.toString("UTF-8");
        return new Converted(new String(Files.readAllBytes(output), StandardCharsets.UTF_8),
            said.isEmpty() ? new ArrayList<>() : Arrays.asList(said.split("\n")));
    }

    private Converted convert(String page) throws Exception {
        return convert(HELP.resolve(page + ".xml"), folder.getRoot().toPath().resolve(page + ".html"));
    }

    private static List<String> all(String pattern, String text) {
        List<String> found = new ArrayList<>();
        Matcher matcher = Pattern.compile(pattern).matcher(text);
        while (matcher.find()) {
            found.add(matcher.groupCount() > 0 ? matcher.group(1) : matcher.group());
        }
        return found;
    }

    @Test
    public void mathMlIsWrittenAsHtmlParsersReadIt() throws Exception {
        String html = convert("equations").html;
        assertEquals(3, all("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"", html).size());
        assertFalse(html, html.contains("mml:") || html.contains("<m:") || html.contains("docbook.org/ns"));
        assertTrue(html.contains("<msqrt><msup><mi>x</mi><mn>2</mn></msup>"));
        assertTrue(html.contains("<mfrac><mn>1</mn><mi>n</mi></mfrac>"));
        assertTrue(html.contains("<mi mathvariant=\"bold\">v</mi>"));
        assertTrue("the mathphrase stays", html.contains("a + b"));
    }

    @Test
    public void imagesAreCopiedBesideTheOutputAndAlwaysDescribed() throws Exception {
        Path output = folder.getRoot().toPath();
        Converted page = convert("media");
        assertEquals(Arrays.asList("figures/wave.svg|A blue wave", "images/mark.svg|mark.svg",
                "images/mark-2.svg|mark.svg", "figures/wave.svg|wave",
                "figures/none.png|Missing image: figures/none.png. A plot"),
            all("<img src=\"([^\"]*\" alt=\"[^\"]*)\"", page.html).stream().map(s -> s.replace("\" alt=\"", "|"))
                .collect(java.util.stream.Collectors.toList()));
        assertArrayEquals(Files.readAllBytes(HELP.resolve("figures/wave.svg")),
            Files.readAllBytes(output.resolve("figures/wave.svg")));
        assertArrayEquals(Files.readAllBytes(PAGES.resolve("shared/mark.svg")),
            Files.readAllBytes(output.resolve("images/mark.svg")));
        assertArrayEquals(Files.readAllBytes(PAGES.resolve("other/mark.svg")),
            Files.readAllBytes(output.resolve("images/mark-2.svg")));
        assertEquals(Arrays.asList(HELP.resolve("media.xml") + ":14: warning: the image figures/none.png does not "
            + "exist (looked for " + HELP.toAbsolutePath().resolve("figures/none.png") + ")"), page.warnings);

        // A copy that is already there is left alone, and no name is taken twice.
        FileTime old = FileTime.fromMillis(1_000_000_000_000L);
        Files.setLastModifiedTime(output.resolve("images/mark.svg"), old);
        convert("media");
        assertEquals(old, Files.getLastModifiedTime(output.resolve("images/mark.svg")));
        try (java.util.stream.Stream<Path> files = Files.list(output.resolve("images"))) {
            assertEquals(2, files.count());
        }
    }

    @Test
    public void pagesLinkToEachOtherAndToTheirParts() throws Exception {
        Converted solve = convert("odesolve");
        assertEquals(Arrays.asList("odeoptions.html\">odeoptions", "odeoptions.html\">the options page",
                "odeoptions.html#odeoptions_tolerances\">Tolerances", "odeoptions.html#odeoptions_tolerances\">tolerances",
                "nowhere_at_all.html\" class=\"missing-link\">nowhere_at_all"),
            all("<a href=\"([^\"]*\"[^>]*>[^<]*)", solve.html));
        assertTrue("a page's own ids work as before", solve.html.contains("<a class=\"xref\" href=\"#odesolve_events\""));
        assertEquals(Arrays.asList(HELP.resolve("odesolve.xml") + ":8: warning: no page in "
            + HELP.toAbsolutePath() + " has the id nowhere_at_all"), solve.warnings);
        Converted options = convert("odeoptions");
        assertTrue(options.html.contains("<a href=\"odesolve.html\">odesolve</a>"));
        assertTrue(options.html.contains("<a href=\"odesolve.html#odesolve_events\">events</a>"));
        assertEquals(new ArrayList<String>(), options.warnings);
    }

    @Test
    public void aChangedPageIsIndexedAgain() throws Exception {
        Path pages = folder.newFolder("pages").toPath();
        Path options = Files.copy(HELP.resolve("odeoptions.xml"), pages.resolve("odeoptions.xml"));
        Path solve = Files.copy(HELP.resolve("odesolve.xml"), pages.resolve("odesolve.xml"));
        Path output = folder.getRoot().toPath().resolve("odesolve.html");
        assertTrue(convert(solve, output).html.contains(">Tolerances</a>"));
        Files.write(options, new String(Files.readAllBytes(options), StandardCharsets.UTF_8)
            .replace("<title>Tolerances</title>", "<title>Error tolerances</title>").getBytes(StandardCharsets.UTF_8));
        Files.setLastModifiedTime(options, FileTime.fromMillis(System.currentTimeMillis() + 10_000));
        assertTrue(convert(solve, output).html.contains(">Error tolerances</a>"));
    }

    @Test
    public void languageAndDirectionGoOnTheHtmlElementAndCodeStaysLeftToRight() throws Exception {
        String html = convert("arabic").html;
        assertTrue(html.contains("<html lang=\"ar\" dir=\"rtl\">"));
        assertTrue(html.contains("direction: ltr; unicode-bidi: isolate;"));
        assertTrue(html.contains("n = size(x, \"*\")"));
        assertTrue("a page without a language gets DocBook's", convert("equations").html.contains("<html lang=\"en\">"));
    }

    @Test
    public void unmatchedElementsAreWarningsAtTheirLines() throws Exception {
        Converted page = convert("unmatched");
        String warning = ": warning: no stylesheet handles the element latex in para (in the namespace "
            + "http://docbook.org/ns/docbook); it is shown as it is";
        assertEquals(Arrays.asList(HELP.resolve("unmatched.xml") + ":6" + warning,
            HELP.resolve("unmatched.xml") + ":7" + warning), page.warnings);
        assertTrue(page.html.contains("x^2"));
    }
}

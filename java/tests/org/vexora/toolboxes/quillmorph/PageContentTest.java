package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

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

        /** The warnings but the structure check's: the pages here are not all valid DocBook, on purpose. */
        List<String> stylesheetWarnings() {
            String kept = StandardError.withoutStructure(String.join("\n", warnings) + "\n");
            return kept.isBlank() ? List.of() : Arrays.asList(kept.split("\n"));
        }
    }

    private Converted convert(Path input, Path output) throws Exception {
        String said = StandardError.of(input, output);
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
        assertEquals("three forms and a wide equation", 4, all("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"", html).size());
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
        List<String> images = all("<img src=\"([^\"]*\" alt=\"[^\"]*)\"", page.html).stream()
            .map(s -> s.replace("\" alt=\"", "|")).collect(java.util.stream.Collectors.toList());
        String wave = images.get(0).split("\\|")[0];
        String shared = images.get(1).split("\\|")[0];
        String other = images.get(2).split("\\|")[0];
        assertTrue(wave + " " + shared + " " + other, wave.matches("images/wave-[0-9a-f]{12}\\.svg")
            && shared.matches("images/mark-[0-9a-f]{12}\\.svg") && other.matches("images/mark-[0-9a-f]{12}\\.svg"));
        assertEquals(Arrays.asList(wave + "|A blue wave", shared + "|mark.svg", other + "|mark.svg", wave + "|wave",
                "figures/none.png|Missing image: figures/none.png. A plot"), images);
        assertArrayEquals(Files.readAllBytes(HELP.resolve("figures/wave.svg")), Files.readAllBytes(output.resolve(wave)));
        assertArrayEquals(Files.readAllBytes(PAGES.resolve("shared/mark.svg")), Files.readAllBytes(output.resolve(shared)));
        assertArrayEquals(Files.readAllBytes(PAGES.resolve("other/mark.svg")), Files.readAllBytes(output.resolve(other)));
        String noAlternative = " has no text alternative (alt or textobject); its file name stands in";
        assertEquals(Arrays.asList(HELP.resolve("media.xml") + ":10: warning: the image ../shared/mark.svg" + noAlternative,
            HELP.resolve("media.xml") + ":11: warning: the image ../other/mark.svg" + noAlternative,
            HELP.resolve("media.xml") + ":14: warning: the image figures/none.png does not "
            + "exist (looked for " + HELP.toAbsolutePath().resolve("figures/none.png") + "); it is not copied"),
            page.stylesheetWarnings());

        // A copy that is already there is left alone, and no name is taken twice.
        FileTime old = FileTime.fromMillis(1_000_000_000_000L);
        Files.setLastModifiedTime(output.resolve(shared), old);
        convert("media");
        assertEquals(old, Files.getLastModifiedTime(output.resolve(shared)));
        try (java.util.stream.Stream<Path> files = Files.list(output.resolve("images"))) {
            assertEquals(3, files.count());
        }
    }

    @Test
    public void pagesLinkToEachOtherAndToTheirParts() throws Exception {
        Converted solve = convert("odesolve");
        assertEquals(Arrays.asList("odeoptions.html\">odeoptions", "odeoptions.html\">the options page",
                "odeoptions.html#odeoptions_tolerances\">odeoptions: Tolerances", "odeoptions.html#odeoptions_tolerances\">tolerances",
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
    public void aChangedOrDeletedPageIsSeenWithinOneRun() throws Exception {
        Path pages = folder.newFolder("pages").toPath();
        Path options = Files.copy(HELP.resolve("odeoptions.xml"), pages.resolve("odeoptions.xml"));
        Path solve = Files.copy(HELP.resolve("odesolve.xml"), pages.resolve("odesolve.xml"));
        Path output = folder.getRoot().toPath().resolve("odesolve.html");
        assertTrue(convert(solve, output).html.contains(">odeoptions: Tolerances</a>"));
        // The same size, a new time: only the time tells of the edit.
        String edited = new String(Files.readAllBytes(options), StandardCharsets.UTF_8)
            .replace("<title>Tolerances</title>", "<title>TOLERANCES</title>");
        Files.write(options, edited.getBytes(StandardCharsets.UTF_8));
        Files.setLastModifiedTime(options, FileTime.fromMillis(System.currentTimeMillis() + 10_000));
        assertTrue(convert(solve, output).html.contains(">odeoptions: TOLERANCES</a>"));
        Files.delete(options);
        Converted gone = convert(solve, output);
        assertTrue(gone.html.contains("odeoptions.html\" class=\"missing-link\""));
        assertTrue(gone.warnings.contains(pages.resolve("odesolve.xml") + ":6: warning: no page in " + pages
            + " has the id odeoptions"));
    }

    /** A sibling that cannot be read costs only itself, and says so once, in our words. */
    @Test
    public void theIndexSkipsWhatItCannotReadAndWarnsOfSharedIds() throws Exception {
        Path pages = folder.newFolder("pages").toPath();
        Files.copy(HELP.resolve("odeoptions.xml"), pages.resolve("odeoptions.xml"));
        Path solve = Files.copy(HELP.resolve("odesolve.xml"), pages.resolve("odesolve.xml"));
        Files.createSymbolicLink(pages.resolve("a-dangling.xml"), Paths.get("nowhere.xml"));
        Files.createSymbolicLink(pages.resolve("b-loop.xml"), Paths.get("b-loop.xml"));
        Files.write(pages.resolve("c-bad.xml"), "<refentry><para>\n<unclosed>".getBytes(StandardCharsets.UTF_8));
        Files.write(pages.resolve("z-twin.xml"), ("<refentry xmlns=\"http://docbook.org/ns/docbook\">"
            + "<section xml:id=\"odeoptions_tolerances\"><title>Twin</title></section></refentry>")
            .getBytes(StandardCharsets.UTF_8));
        Converted page = convert(solve, folder.getRoot().toPath().resolve("odesolve.html"));
        assertTrue(page.html.contains("<a href=\"odeoptions.html#odeoptions_tolerances\">odeoptions: Tolerances</a>"));
        assertTrue(page.html.contains("<a href=\"odeoptions.html\">odeoptions</a>"));
        String at = solve + ":";
        List<String> expected = Arrays.asList(
            at + " warning: the page index skips " + pages.resolve("a-dangling.xml")
                + ", which is a symbolic link to a file that does not exist",
            at + " warning: the page index skips " + pages.resolve("b-loop.xml")
                + ", which cannot be read: Too many levels of symbolic links or unable to access attributes of symbolic link",
            at + " warning: the page index skips " + pages.resolve("c-bad.xml") + ", which cannot be read: line 2: "
                + "XML document structures must start and end within the same entity",
            at + "7: warning: the id odeoptions_tolerances is held by odeoptions.xml and by z-twin.xml; "
                + "the link leads to odeoptions.xml",
            at + "8: warning: no page in " + pages + " has the id nowhere_at_all");
        List<String> said = new ArrayList<>(page.warnings);
        java.util.Collections.sort(said);
        assertEquals(expected, said);
        assertEquals("each is said once", Arrays.asList(at + "7: warning: the id odeoptions_tolerances is held by "
            + "odeoptions.xml and by z-twin.xml; the link leads to odeoptions.xml", at + "8: warning: no page in "
            + pages + " has the id nowhere_at_all"), convert(solve, folder.getRoot().toPath().resolve("o.html")).warnings);
    }

    @Test
    public void languageAndDirectionGoOnTheHtmlElementAndCodeStaysLeftToRight() throws Exception {
        String html = convert("arabic").html;
        assertTrue("the direction follows the language", html.contains("<html lang=\"ar\" dir=\"rtl\">"));
        assertTrue(html.contains("<span lang=\"en\" dir=\"ltr\" class=\"phrase\">Not a number</span>"));
        assertTrue(html.contains("direction: ltr; unicode-bidi: isolate;"));
        assertTrue(html.contains("n = size(x, \"*\")"));
        assertTrue("a page without a language gets DocBook's", convert("equations").html.contains("<html lang=\"en\">"));
    }

    /** What real pages say while they convert; what they hold is in PageFragmentsTest. */
    @Test
    public void aLongPageWarnsOfWhatItsAuthorShouldMend() throws Exception {
        Converted page = convert("linsolve");
        assertEquals("one header for two refnamediv", 1, all("<h1>", page.html).size());
        String at = HELP.resolve("linsolve.xml") + ":";
        assertEquals(Arrays.asList(at + "47: warning: a remark is not published",
            at + "51: warning: the image figures/wave.svg has no text alternative (alt or textobject); its file name stands in",
            at + "51: warning: the width 50% of the image figures/wave.svg is not written: HTML takes a number of pixels only",
            at + "70: warning: listings in the language fortran are not highlighted; only vexora is"),
            page.warnings);
    }

    @Test
    public void aLiftedManPageConvertsWithoutAStylesheetWarning() throws Exception {
        assertEquals("the pages it cites elsewhere are no fault", List.of(), convert("manpage").stylesheetWarnings());
    }

    @Test
    public void digitsOfNamesAndDotsOfOperatorsAreNoNumbers() throws Exception {
        String html = convert("listing").html;
        assertTrue(html.contains("t_0 = <span class=\"hl-number\">1.5</span>;\nx_10 = x_1' + x.y_2;\n"
            + "B = A_2.' * <span class=\"hl-number\">2</span>.*x + <span class=\"hl-number\">3e-2</span>;</pre>"));
    }

    @Test
    public void unmatchedElementsAreWarningsAtTheirLines() throws Exception {
        Converted page = convert("unmatched");
        assertEquals(List.of(HELP.resolve("unmatched.xml") + ":6:24: warning: the element latex is not DocBook's, so no "
            + "stylesheet handles it and it is shown as it is (2 times on this page)"), page.warnings);
        assertTrue(page.html.contains("x^2"));
    }
}

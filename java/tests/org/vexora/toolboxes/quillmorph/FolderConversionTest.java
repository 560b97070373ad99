package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

import org.vexora.toolboxes.quillmorph.core.ConversionException;

/** XMLConvert5(folder, folder): a toolbox's help in one call, as one call a page would convert it. */
public class FolderConversionTest {
    private static final Path EXAMPLES = Paths.get(System.getProperty("quillmorph.examples", "examples"));

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private Path help() throws Exception {
        Path help = folder.newFolder("help").toPath();
        try (Stream<Path> examples = Files.list(EXAMPLES)) {
            for (Path example : examples.filter(path -> path.toString().endsWith(".xml")).collect(Collectors.toList())) {
                Files.copy(example, help.resolve(example.getFileName()));
            }
        }
        Files.createDirectory(help.resolve("images"));
        try (Stream<Path> images = Files.list(EXAMPLES.resolve("images"))) {
            for (Path image : images.collect(Collectors.toList())) {
                Files.copy(image, help.resolve("images").resolve(image.getFileName()));
            }
        }
        return help;
    }

    private static String convert(Path input, Path output) throws ConversionException {
        PrintStream err = System.err;
        ByteArrayOutputStream said = new ByteArrayOutputStream();
        System.setErr(new PrintStream(said, true, StandardCharsets.UTF_8));
        try {
            new XMLConvert5().process(input.toString(), output.toString());
        } finally {
            System.setErr(err);
        }
        return said.toString(StandardCharsets.UTF_8);
    }

    private static List<String> names(Path folder) throws Exception {
        try (Stream<Path> files = Files.list(folder)) {
            return files.map(path -> path.getFileName().toString()).sorted().collect(Collectors.toList());
        }
    }

    @Test
    public void aFolderOfGoodPagesGivesTheBytesOfOneCallAPage() throws Exception {
        Path help = help();
        Path together = folder.newFolder("together").toPath();
        Path apart = folder.newFolder("apart").toPath();
        assertEquals("", convert(help, together));
        for (String page : List.of("besselj", "format_number", "hypot", "xmlconvert5")) {
            assertEquals("", convert(help.resolve(page + ".xml"), apart.resolve(page + ".html")));
            assertArrayEquals(page, Files.readAllBytes(apart.resolve(page + ".html")),
                Files.readAllBytes(together.resolve(page + ".html")));
        }
        assertEquals(names(apart), names(together));
        assertEquals(names(apart.resolve("images")), names(together.resolve("images")));
    }

    @Test
    public void aPageThatFailsStopsNoOtherAndOneErrorCountsThem() throws Exception {
        Path help = help();
        Files.writeString(help.resolve("broken.xml"), "<?xml version=\"1.0\"?>\n<refentry xmlns=\""
            + "http://docbook.org/ns/docbook\" version=\"5.0\"><refnamediv><refname>broken</refname></refnamediv>\n"
            + "<para>a & b</para></refentry>\n");
        Path out = folder.newFolder("out").toPath();
        try {
            convert(help, out);
            fail("converted");
        } catch (ConversionException e) {
            assertEquals("1 of 5 pages of " + help + " could not be converted: broken.xml: " + help.resolve("broken.xml")
                + ":3:10: error: a bare & begins no entity: write &amp; for an ampersand", e.getMessage());
        }
        assertEquals(List.of("besselj.html", "format_number.html", "hypot.html", "images", "xmlconvert5.html"), names(out));
    }

    @Test
    public void filesThatAreNoPagesAreSkippedWithAWarningEach() throws Exception {
        Path help = folder.newFolder("mixed").toPath();
        Files.copy(EXAMPLES.resolve("besselj.xml"), help.resolve("besselj.xml"));
        Files.writeString(help.resolve("entities.xml"), "<!ENTITY version \"1.0\">\n");
        Files.writeString(help.resolve("old.xml"), "<?xml version=\"1.0\"?>\n<refentry><refnamediv><refname>old"
            + "</refname></refnamediv></refentry>\n");
        Path out = folder.newFolder("out").toPath();
        String said = convert(help, out);
        assertTrue(said, said.startsWith(help.resolve("entities.xml") + ": warning: skipped, as it holds declarations, "
            + "not a page (an entity file)\n" + help.resolve("old.xml") + ": warning: skipped, as it is a DocBook 4 page "
            + "(its refentry is in no namespace)\n"));
        assertEquals(List.of("besselj.html"), names(out));
    }

    /** /proc/kmsg waits for the kernel's next message: nothing of it may be read, even to tell what it is. */
    @Test
    public void aLinkToAFileOfTheKernelsIsAFailureOfItsOwn() throws Exception {
        Path help = folder.newFolder("linked").toPath();
        Files.copy(EXAMPLES.resolve("besselj.xml"), help.resolve("besselj.xml"));
        Files.createSymbolicLink(help.resolve("kmsg.xml"), Paths.get("/proc/kmsg"));
        Path out = folder.newFolder("out").toPath();
        try {
            convert(help, out);
            fail("converted");
        } catch (ConversionException e) {
            assertEquals("1 of 2 pages of " + help + " could not be converted: kmsg.xml: The input " + help.resolve("kmsg.xml")
                + " lies on the kernel's proc file system, whose files can wait for ever or never end", e.getMessage());
        }
        assertEquals(List.of("besselj.html"), names(out));
    }

    @Test
    public void anOutputThatIsNoFolderIsRefusedBeforeAnythingIsWritten() throws Exception {
        Path help = help();
        Path file = Files.writeString(folder.getRoot().toPath().resolve("out.html"), "a file");
        try {
            convert(help, file);
            fail("converted");
        } catch (ConversionException e) {
            assertEquals("The input " + help + " is a folder, so the output must be an existing folder too, and "
                + file + " is not one", e.getMessage());
        }
        assertEquals("a file", Files.readString(file));
        assertEquals(List.of("help", "out.html"), names(folder.getRoot().toPath()));
    }

    @Test
    public void pagesSharingAnImageShareOneCopyAndSayTheirWarningsInPageOrder() throws Exception {
        Path help = folder.newFolder("shared").toPath();
        Files.createDirectory(help.resolve("images"));
        Files.copy(EXAMPLES.resolve("images/hypot.svg"), help.resolve("images/hypot.svg"));
        for (String page : List.of("a", "b", "c", "d", "e", "f")) {
            Files.writeString(help.resolve(page + ".xml"), "<?xml version=\"1.0\"?>\n<refentry xmlns=\""
                + "http://docbook.org/ns/docbook\" version=\"5.0\"><refnamediv><refname>" + page + "</refname>"
                + "<refpurpose>p</refpurpose></refnamediv>\n<refsection><title>T</title><mediaobject><imageobject>"
                + "<imagedata fileref=\"images/hypot.svg\"/></imageobject></mediaobject><remark>" + page
                + "</remark></refsection></refentry>\n");
        }
        Path out = folder.newFolder("out").toPath();
        StringBuilder expected = new StringBuilder();
        for (String page : List.of("a", "b", "c", "d", "e", "f")) {
            expected.append(help.resolve(page + ".xml")).append(":3: warning: the image images/hypot.svg has no text "
                + "alternative (alt or textobject); its file name stands in\n").append(help.resolve(page + ".xml"))
                .append(":3: warning: a remark is not published\n");
        }
        assertEquals(expected.toString(), convert(help, out));
        assertEquals(1, names(out.resolve("images")).size());
        assertFalse(names(out).stream().anyMatch(name -> name.endsWith(".tmp")));
    }

    @Test
    public void anOutputFolderThatDoesNotExistIsOneErrorBeforeAnythingIsWritten() throws Exception {
        Path help = help();
        Path missing = folder.getRoot().toPath().resolve("no-such-folder");
        try {
            convert(help, missing);
            fail("converted");
        } catch (ConversionException e) {
            assertEquals("The input " + help + " is a folder, so the output must be an existing folder too, and "
                + missing + " does not exist", e.getMessage());
        }
        assertFalse(Files.exists(missing));
    }

    /** Five failures are all shown, with no "and 0 more"; each names its page, not a file skipped before it. */
    @Test
    public void fiveBrokenPagesAreNamedEachAndNothingMore() throws Exception {
        Path help = folder.newFolder("broken").toPath();
        Files.writeString(help.resolve("a-entities.xml"), "<!ENTITY version \"1.0\">\n");
        StringBuilder expected = new StringBuilder("5 of 5 pages of " + help + " could not be converted: ");
        for (int index = 1; index <= 5; ++index) {
            Files.writeString(help.resolve("b" + index + ".xml"), "<?xml version=\"1.0\"?>\n<refentry xmlns=\""
                + "http://docbook.org/ns/docbook\" version=\"5.0\">&</refentry>\n");
            expected.append(index > 1 ? "; " : "").append("b").append(index).append(".xml: ")
                .append(help.resolve("b" + index + ".xml")).append(":2:64: error: a bare & begins no entity: write "
                + "&amp; for an ampersand");
        }
        Path out = folder.newFolder("out").toPath();
        try {
            convert(help, out);
            fail("converted");
        } catch (ConversionException e) {
            assertEquals(expected.toString(), e.getMessage());
        }
        assertEquals(List.of(), names(out));
    }

    /** A slip in the root is an error naming it, not a skip; a page named *.XML is skipped with a word. */
    @Test
    public void aRootAlmostAPagesIsAnErrorAndAnUpperCaseNameIsSaid() throws Exception {
        Path help = folder.newFolder("slips").toPath();
        String page = "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">"
            + "<refnamediv><refname>p</refname><refpurpose>p</refpurpose></refnamediv><refsection><title>T</title>"
            + "<para>x</para></refsection></refentry>\n";
        Files.writeString(help.resolve("a.xml"), page);
        Files.writeString(help.resolve("b.xml"), page.replace("docbook.org/ns/docbook\"", "docbook.org/ns/docbook/\""));
        Files.writeString(help.resolve("c.xml"), page.replace("refentry", "refentri"));
        Files.writeString(help.resolve("d.XML"), page);
        Path out = folder.newFolder("out").toPath();
        PrintStream err = System.err;
        ByteArrayOutputStream said = new ByteArrayOutputStream();
        System.setErr(new PrintStream(said, true, StandardCharsets.UTF_8));
        try {
            new XMLConvert5().process(help.toString(), out.toString());
            fail("converted");
        } catch (ConversionException e) {
            assertEquals("2 of 3 pages of " + help + " could not be converted: b.xml: The file " + help.resolve("b.xml")
                + " is almost a DocBook help page: its root's namespace http://docbook.org/ns/docbook/ is almost "
                + "DocBook's: write xmlns=\"http://docbook.org/ns/docbook\"; c.xml: The file " + help.resolve("c.xml")
                + " is almost a DocBook help page: its root element refentri is almost refentry: write refentry",
                e.getMessage());
        } finally {
            System.setErr(err);
        }
        assertEquals(help.resolve("d.XML") + ": warning: skipped, as its name ends in .XML, not .xml, which the pages "
            + "of a folder end in\n", said.toString(StandardCharsets.UTF_8));
        assertEquals(List.of("a.html"), names(out));
    }

    /** A new author's first page: the README's skeleton, alone in its folder, converts without a word. */
    @Test
    public void theReadmesSkeletonConvertsSilentlyInAFolderOfItsOwn() throws Exception {
        String readme = Files.readString(Paths.get(System.getProperty("quillmorph.readme", "README.md")));
        int start = readme.indexOf("```xml\n") + "```xml\n".length();
        Path help = folder.newFolder("new").toPath();
        Files.writeString(help.resolve("hypot.xml"), readme.substring(start, readme.indexOf("```", start)));
        Path out = folder.newFolder("out").toPath();
        assertEquals("", convert(help, out));
        assertEquals(List.of("hypot.html"), names(out));
    }

    /** A link to PAGE.html#ID is checked against that page: its ids and its options' ids. */
    @Test
    public void aLinkToAPartOfAnotherPageIsCheckedAgainstThatPage() throws Exception {
        Path help = folder.newFolder("parts").toPath();
        Files.writeString(help.resolve("a.xml"), "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" "
            + "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"5.0\"><refnamediv><refname>a</refname>"
            + "<refpurpose>p</refpurpose></refnamediv>\n<refsection><title>T</title><para>"
            + "<link xlink:href=\"b.html#opt-verbose\">v</link> <link xlink:href=\"b.html#part\">p</link> "
            + "<link xlink:href=\"b.html#opt-gird\">g</link> <link xlink:href=\"b.html#prt\">x</link></para>"
            + "</refsection></refentry>\n");
        Files.writeString(help.resolve("b.xml"), "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" "
            + "version=\"5.0\"><refnamediv><refname>b</refname><refpurpose>p</refpurpose></refnamediv>"
            + "<refsection xml:id=\"part\"><title>T</title><variablelist><varlistentry><term>-v, --verbose</term>"
            + "<listitem><para>x</para></listitem></varlistentry><varlistentry><term>--grid</term><listitem>"
            + "<para>x</para></listitem></varlistentry></variablelist></refsection></refentry>\n");
        Path out = folder.newFolder("out").toPath();
        assertEquals(help.resolve("a.xml") + ":3: warning: the link to b.html#opt-gird names no id of the page b.xml, nor "
            + "an option of it; did you mean opt-grid?\n" + help.resolve("a.xml") + ":3: warning: the link to "
            + "b.html#prt names no id of the page b.xml, nor an option of it; did you mean part?\n", convert(help, out));
    }
}

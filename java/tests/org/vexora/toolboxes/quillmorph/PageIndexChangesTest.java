package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.Collection;
import java.util.List;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/**
 * The page index within one run: a page converted, the directory changed
 * beside it, the page converted again; each link follows what the
 * directory holds now.
 */
@RunWith(Parameterized.class)
public class PageIndexChangesTest {
    private interface Change {
        void apply(Path pages) throws Exception;
    }

    /** Rows: the change, the link the page then holds, its warnings after "PAGE:" (DIR for the pages' folder). */
    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("a page edited in place to the same size", pages -> edit(pages.resolve("target.xml"), "Part", "Role"),
                "<a href=\"target.html#target_part\">target: Role</a>"),
            row("a page deleted", pages -> Files.delete(pages.resolve("target.xml")),
                "<a href=\"target_part.html\" class=\"missing-link\">target_part</a>",
                "3: warning: no page in DIR has the id target_part"),
            row("a page rewritten as malformed XML", pages -> rewrite(pages.resolve("target.xml"), "<refentry><para>"),
                "<a href=\"target_part.html\" class=\"missing-link\">target_part</a>",
                " warning: the page index skips DIR/target.xml, which cannot be read: line 1: XML document structures "
                    + "must start and end within the same entity",
                "3: warning: no page in DIR has the id target_part"),
            row("a page added that holds a taken id and sorts first",
                pages -> Files.writeString(pages.resolve("a-first.xml"), page("first", "<refsection xml:id=\"target_part\">"
                    + "<title>First</title><para>x</para></refsection>")),
                "<a href=\"a-first.html#target_part\">first: First</a>",
                "3: warning: the id target_part is held by a-first.xml and by target.xml; the link leads to a-first.xml"),
            row("a page broken, mended and broken again, converted in between", pages -> {
                Path target = pages.resolve("target.xml");
                String good = Files.readString(target);
                rewrite(target, "<refentry><para>");
                convertSource(pages);
                rewrite(target, good);
                convertSource(pages);
                rewrite(target, "<refentry><para>");
            },
                "<a href=\"target_part.html\" class=\"missing-link\">target_part</a>",
                " warning: the page index skips DIR/target.xml, which cannot be read: line 1: XML document structures "
                    + "must start and end within the same entity",
                "3: warning: no page in DIR has the id target_part"),
            row("a FIFO named like a page", pages -> fifo(pages.resolve("x.xml")),
                "<a href=\"target.html#target_part\">target: Part</a>",
                " warning: the page index skips DIR/x.xml, which is not a regular file"));
    }

    private static Object[] row(String name, Change change, String link, String... warnings) {
        return new Object[] {name, change, link, List.of(warnings)};
    }

    private static String page(String name, String body) {
        return "<refentry xmlns=\"http://docbook.org/ns/docbook\" xml:id=\"" + name + "\"><refnamediv><refname>" + name
            + "</refname><refpurpose>p</refpurpose></refnamediv>\n<refsection><title>T</title>\n" + body
            + "\n</refsection></refentry>\n";
    }

    /** The same number of bytes, and a time the edit could not have had before. */
    private static void edit(Path file, String from, String to) throws Exception {
        String text = Files.readString(file);
        FileTime before = Files.getLastModifiedTime(file);
        Files.writeString(file, text.replace(from, to));
        assertEquals("the edit keeps the size", text.length(), Files.readString(file).length());
        Files.setLastModifiedTime(file, FileTime.fromMillis(before.toMillis() + 10_000));
    }

    private static void rewrite(Path file, String text) throws Exception {
        Files.writeString(file, text);
    }

    private static void convertSource(Path pages) throws Exception {
        StandardError.of(pages.resolve("source.xml"), pages.getParent().resolve("source.html"));
    }

    private static void fifo(Path file) throws Exception {
        assertEquals(0, new ProcessBuilder("mkfifo", file.toString()).start().waitFor());
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public Change change;
    @Parameterized.Parameter(2)
    public String link;
    @Parameterized.Parameter(3)
    public List<String> warnings;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void linksFollowWhatTheDirectoryHoldsNow() throws Exception {
        Path pages = folder.newFolder("pages").toPath();
        Files.writeString(pages.resolve("target.xml"), page("target", "<para>x</para></refsection>"
            + "<refsection xml:id=\"target_part\"><title>Part</title><para>y</para>"));
        Path source = Files.writeString(pages.resolve("source.xml"), page("source", "<para><xref linkend=\"target_part\"/></para>"));
        Path output = folder.getRoot().toPath().resolve("source.html");
        StandardError.of(source, output);
        assertTrue(Files.readString(output).contains("<a href=\"target.html#target_part\">target: Part</a>"));

        change.apply(pages);
        String said = StandardError.of(source, output);

        String html = Files.readString(output);
        assertTrue(html.substring(html.indexOf("<main>")), html.contains(link));
        StringBuilder expected = new StringBuilder();
        for (String warning : warnings) {
            expected.append(source).append(':').append(warning.replace("DIR", pages.toString())).append('\n');
        }
        assertEquals(expected.toString(), said);
    }
}

package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Collection;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import org.junit.ClassRule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/**
 * A citerefentry leads to the page of the directory that names it in any
 * refnamediv, by its manvolnum when two pages share the name; a name no
 * page holds cites a page elsewhere and stays text, without a warning.
 */
@RunWith(Parameterized.class)
public class CitationsTest {
    @ClassRule
    public static TemporaryFolder folder = new TemporaryFolder();

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            new Object[] {"the first refname", "gzip", "1", "gzip.1.html"},
            new Object[] {"a later refname", "zcat", "1", "gzip.1.html"},
            new Object[] {"a refname of a second refnamediv", "vfprintf", "3", "printf.3.html"},
            new Object[] {"a shared name in volume 1", "printf", "1", "printf.1.html"},
            new Object[] {"a shared name in volume 3", "printf", "3", "printf.3.html"},
            new Object[] {"a shared name without a volume leads to the first in name order", "printf", "", "printf.1.html"},
            new Object[] {"a shared name of a volume neither has leads to the first", "printf", "7", "printf.1.html"},
            new Object[] {"a page elsewhere stays text", "ls", "1", null},
            new Object[] {"a refname with blanks around it", "tar", "1", "tar.1.html"});
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String title;
    @Parameterized.Parameter(2)
    public String volume;
    @Parameterized.Parameter(3)
    public String href;

    private static String page(String volume, String... divisions) {
        StringBuilder page = new StringBuilder("<refentry xmlns=\"http://docbook.org/ns/docbook\"><refmeta>"
            + "<refentrytitle>T</refentrytitle><manvolnum>" + volume + "</manvolnum></refmeta>");
        for (String names : divisions) {
            page.append("<refnamediv>");
            for (String refname : names.split(" ")) {
                page.append("<refname>").append(refname).append("</refname>");
            }
            page.append("<refpurpose>p</refpurpose></refnamediv>");
        }
        // A citation of another volume in the body: a page's volume is its refmeta's, not the last on the page.
        return page.append("<refsection><title>T</title><para>x <citerefentry><refentrytitle>ls</refentrytitle>"
            + "<manvolnum>9</manvolnum></citerefentry></para></refsection></refentry>").toString();
    }

    @Test
    public void leadsToThePageThatNamesItOrStaysTextQuietly() throws Exception {
        Path directory = folder.getRoot().toPath();
        Files.writeString(directory.resolve("gzip.1.xml"), page("1", "gzip gunzip zcat"));
        Files.writeString(directory.resolve("printf.3.xml"), page("3", "printf fprintf", "vfprintf vsprintf"));
        Files.writeString(directory.resolve("printf.1.xml"), page("1", "printf"));
        Files.writeString(directory.resolve("tar.1.xml"), page("1", "tar").replace("<refname>tar</refname>",
            "<refname>\n  tar </refname>"));
        String volumeElement = volume.isEmpty() ? "" : "<manvolnum>" + volume + "</manvolnum>";
        Path input = Files.writeString(directory.resolve("cite.xml"), "<refentry xmlns=\"http://docbook.org/ns/docbook\">"
            + "<refnamediv><refname>cite</refname><refpurpose>p</refpurpose></refnamediv><refsection><title>See also"
            + "</title><para><citerefentry><refentrytitle>" + title + "</refentrytitle>" + volumeElement
            + "</citerefentry></para></refsection></refentry>");
        Path output = folder.newFolder().toPath().resolve("cite.html");

        assertEquals("warnings", "", StandardError.of(input, output));
        Matcher link = Pattern.compile("<a href=\"([^\"]*)\"><span class=\"citerefentry\">").matcher(Files.readString(output));
        assertEquals(href, link.find() ? link.group(1) : null);
    }
}

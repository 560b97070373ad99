package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Collection;
import java.util.List;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/**
 * A relative address a page writes itself is checked against what will be
 * there: a file beside the page or beside its output (a folder of its
 * own here), or a page that becomes it, and a part of such a page against
 * its ids; only one that names none of these is said.
 */
@RunWith(Parameterized.class)
public class RelativeLinksTest {
    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            new Object[] {"the page's own HTML, by its sibling's name", "page.html", null, null, null},
            new Object[] {"a page that becomes it", "other.html", "other.xml", null, null},
            new Object[] {"a part that page does not hold", "other.html#x", "other.xml", null,
                "the link to other.html#x names no id of the page other.xml, nor an option of it"},
            new Object[] {"a file beside the page", "notes.txt", "notes.txt", null, null},
            new Object[] {"a file only beside the output", "style/extra.css", null, "style/extra.css", null},
            new Object[] {"a file nowhere", "gone.html#x", null, null,
                "the link to gone.html#x names no file beside the page (nor a page gone.xml that would become it)"});
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String href;
    @Parameterized.Parameter(2)
    public String besidePage;
    @Parameterized.Parameter(3)
    public String besideOutput;
    @Parameterized.Parameter(4)
    public String warning;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private static void make(Path file) throws Exception {
        Files.createDirectories(file.getParent());
        Files.writeString(file, "<refentry xmlns=\"http://docbook.org/ns/docbook\"/>\n");
    }

    @Test
    public void onlyAnAddressOfNothingIsSaid() throws Exception {
        Path pages = folder.newFolder("pages").toPath();
        Path out = folder.newFolder("out").toPath();
        if (besidePage != null) {
            make(pages.resolve(besidePage));
        }
        if (besideOutput != null) {
            make(out.resolve(besideOutput));
        }
        Path input = Files.writeString(pages.resolve("page.xml"), "<refentry xmlns=\"http://docbook.org/ns/docbook\" "
            + "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"5.0\"><refnamediv><refname>page</refname>\n"
            + "<refpurpose>p</refpurpose></refnamediv><refsection><title>T</title>\n"
            + "<para><link xlink:href=\"" + href + "\">near</link></para></refsection></refentry>\n");
        String said = StandardError.of(input, out.resolve("page.html"));
        assertEquals(warning == null ? "" : input + ":3: warning: " + warning + "\n", said);
    }
}

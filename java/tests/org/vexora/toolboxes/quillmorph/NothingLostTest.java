package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collection;
import java.util.List;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/**
 * Shapes of real projects' pages whose words a reader once lost or met
 * wrongly, one per row: the fragment, what the page must hold and must
 * not, and what the conversion says (the structure check's aside).
 */
@RunWith(Parameterized.class)
public class NothingLostTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String fragment;
    @Parameterized.Parameter(2)
    public List<String> held;
    @Parameterized.Parameter(3)
    public List<String> lacked;
    @Parameterized.Parameter(4)
    public List<String> warnings;

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("a para straight inside a varlistentry is shown in its item",
                "<variablelist><varlistentry><term>$SYSTEMD_LESS</term><para>Options passed to less.</para>"
                + "</varlistentry></variablelist>",
                List.of("<dd><p>Options passed to less.</p></dd>"), List.of(), List.of()),
            row("a citation inside a link is that link's text, not a link of its own",
                "<para><link xlink:href=\"https://example.org/\"><citerefentry><refentrytitle>page</refentrytitle>"
                + "<manvolnum>1</manvolnum></citerefentry></link></para>",
                List.of("<a class=\"link\" href=\"https://example.org/\" target=\"_top\"><span class=\"citerefentry\">"),
                List.of("<a href=\"page.html\">"), List.of()),
            row("a textobject of ASCII art is the image's alternative",
                "<mediaobject><imageobject><imagedata fileref=\"arch.png\"/></imageobject><textobject>"
                + "<programlisting>[a] --&gt; [b]</programlisting></textobject></mediaobject>",
                List.of("alt=\"Missing image: arch.png. [a] --&gt; [b]\""), List.of("has no text alternative"),
                List.of(":3: warning: the image arch.png does not exist (looked for DIRECTORY/arch.png); it is not "
                    + "copied")),
            row("a synopsis inside a listing is lines of it", "<programlisting>$ run\n<synopsis>run [options]</synopsis>"
                + "</programlisting>",
                List.of("<span class=\"synopsis\">run [options]</span></pre>"), List.of("<pre class=\"synopsis\""), List.of()),
            row("an option in running text is one unbreakable run",
                "<para>Stop at once with <option>--now</option>.</para>",
                List.of("<code class=\"option\"><span class=\"option-whole\">--now</span></code>"), List.of(), List.of()),
            row("the manual's volume and its refmiscinfo are shown",
                "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">"
                + "<refmeta><refentrytitle>systemctl</refentrytitle><manvolnum>1</manvolnum>"
                + "<refmiscinfo class=\"source\">systemd</refmiscinfo><refmiscinfo class=\"version\">252</refmiscinfo>"
                + "<refmiscinfo class=\"manual\">User Commands</refmiscinfo></refmeta><refnamediv><refname>systemctl"
                + "</refname><refpurpose>Control the systemd system and service manager</refpurpose></refnamediv>"
                + "<refsection><title>T</title><para>x</para></refsection></refentry>\n",
                List.of("<h1>systemctl<span class=\"manvolnum\">(1)</span></h1>",
                    "<p class=\"refmiscinfo\">User Commands · systemd 252</p>"), List.of(), List.of()),
            row("an imagedata with content still goes through the images' checks",
                "<mediaobject><imageobject><imagedata fileref=\"arch.svg\"><info/></imagedata></imageobject>"
                + "<textobject><phrase>the architecture</phrase></textobject></mediaobject>",
                List.of("<img src=\"arch.svg\" alt=\"Missing image: arch.svg. the architecture\" class=\"missing-image\">"),
                List.of("<object"),
                List.of(":3: warning: the content of the imagedata of arch.svg is not written: the image is the file "
                    + "it names",
                    ":3: warning: the image arch.svg does not exist (looked for DIRECTORY/arch.svg); it is not copied")));
    }

    private static Object[] row(String name, String fragment, List<String> held, List<String> lacked,
                                List<String> warnings) {
        return new Object[] {name, fragment, held, lacked, warnings};
    }

    @Test
    public void holdsEveryWordWhereItBelongs() throws Exception {
        Path directory = folder.getRoot().toPath();
        // A row is a fragment of a section, or a whole page.
        Path input = Files.writeString(directory.resolve("page.xml"), fragment.startsWith("<?xml") ? fragment
            : "<?xml version=\"1.0\"?>\n"
            + "<refentry xmlns=\"http://docbook.org/ns/docbook\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            + "version=\"5.0\"><refnamediv><refname>page</refname><refpurpose>p</refpurpose></refnamediv>\n"
            + "<refsection><title>Part</title>" + fragment + "</refsection></refentry>\n");
        Path output = directory.resolve("page.html");
        String said = StandardError.withoutStructure(StandardError.of(input, output));
        String html = Files.readString(output);
        for (String fragment : held) {
            assertTrue(fragment + " in " + html, html.contains(fragment));
        }
        for (String fragment : lacked) {
            assertFalse(fragment, html.contains(fragment));
        }
        List<String> expected = new ArrayList<>();
        for (String warning : warnings) {
            expected.add(input + warning.replace("DIRECTORY", directory.toString()));
        }
        assertEquals(expected, said.lines().toList());
    }
}

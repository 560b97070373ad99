package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Collection;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

import org.junit.ClassRule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/** What real pages hold, as a reader meets it: one named row per thing the page must hold, or must not. */
@RunWith(Parameterized.class)
public class PageFragmentsTest {
    private static final Path HELP = Paths.get(System.getProperty("quillmorph.test.pages", "java/tests/pages")).resolve("help");

    @ClassRule
    public static TemporaryFolder folder = new TemporaryFolder();
    private static final Map<String, String> CONVERTED = new HashMap<>();

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            holds("linsolve: one purpose line per refnamediv", "linsolve", "<p class=\"refpurpose\">linsolve — solves a "
                + "linear system</p><p class=\"refpurpose\">linsolve_sparse — the same for sparse matrices</p>"),
            holds("linsolve: the contents' first entry", "linsolve", "<li><a href=\"#id-1.4\">Calling Sequence</a></li>"),
            holds("linsolve: the contents' first entry's section", "linsolve", "id=\"id-1.4\""),
            holds("linsolve: a transpose after a name", "linsolve", "t = A';   <span class=\"hl-comment\">// the transpose</span>"),
            holds("linsolve: a transpose after a dot", "linsolve", "y = A.' * <span class=\"hl-number\">2.5e-3</span>;"),
            holds("linsolve: transposes on both sides", "linsolve", "z = A' * b';"),
            holds("linsolve: a doubled quote in a string", "linsolve", "<span class=\"hl-string\">'it''s a string'</span>"),
            holds("linsolve: a constant", "linsolve", "<span class=\"hl-constant\">%eps</span>"),
            holds("linsolve: an ANSI prototype, each parameter whole", "linsolve", "<p class=\"funcprototype\"><code "
                + "class=\"funcdef\">int <strong class=\"fsfunc\">linsolve_c</strong>(</code><span class=\"parameters\">"
                + "<span class=\"paramdef\">const double *<var class=\"pdparam\">matrix</var>,</span> <span "
                + "class=\"paramdef\">int <var class=\"pdparam\">rows</var><code>)</code>;</span></span></p>"),
            holds("linsolve: a table's caption", "linsolve",
                "<caption><span class=\"caption-text\">Table&nbsp;1.&nbsp;Arguments and their types</span></caption>"),
            lacks("linsolve: no style attribute", "linsolve", " style="),
            holds("linsolve: a citation of a sibling", "linsolve", "<a href=\"odesolve.html\"><span class=\"citerefentry\">"),
            holds("linsolve: a name read as a scheme is encoded", "linsolve", "<a href=\"Vexora%3A%3ASparse.html\">"),
            holds("linsolve: a figure", "linsolve", "<figure class=\"mediaobject\">"),
            holds("linsolve: a figure's caption", "linsolve", "<figcaption>"),
            holds("linsolve: a revision", "linsolve", "<dt>Revision 1.1 — <time>2026-11-02</time></dt><dd>Sparse matrices.</dd>"),
            holds("linsolve: a simple list", "linsolve", "<ul class=\"simplelist\"><li>dense</li>"),
            holds("linsolve: a titled warning", "linsolve", "<p class=\"title\"><strong>Warning: Singular systems</strong></p>"),
            lacks("linsolve: remarks are not published", "linsolve", "Check the sparse case"),
            holds("Vexora::Sparse: a title inside info names its section", "Vexora::Sparse",
                "<a href=\"linsolve.html#linsolve_arguments\">linsolve: Arguments</a>"),
            holds("manpage: the first name and the purpose as the title", "manpage",
                "<title>manpage — a lifted manual page whose names would not fit in a title</title>"),
            holds("manpage: an option term's id", "manpage", "<span class=\"term\" id=\"opt-cmin\">-cmin "),
            holds("manpage: an option term that begins on the next line", "manpage", "id=\"opt-v\""),
            holds("listing: the contents one level deeper", "listing", "<li><a href=\"#listing_options\">Options</a><ul>"
                + "<li><a href=\"#listing_short_options\">Short options</a></li>"),
            holds("listing: a link of blanks to another page's section reads as the page and the section", "listing",
                "its arguments: <a href=\"linsolve.html#linsolve_arguments\">linsolve: Arguments</a>"),
            holds("listing: a table in a subsection after one elsewhere is the page's second", "listing",
                "Table&nbsp;2.&nbsp;Long options by kind"),
            holds("listing: a subsection's heading links to its own id", "listing",
                "<h3>Short options<a class=\"self-link\" href=\"#listing_short_options\""),
            holds("manpage: a repeated option's id and self-link", "manpage", "id=\"opt-cmin-2\">--cmin<a class=\"self-link\" "
                + "href=\"#opt-cmin-2\" aria-label=\"Link to this part\">#</a>"),
            holds("manpage: a term that is no word", "manpage", "id=\"opt-x23\">#"),
            holds("manpage: lines as written, without blank lines", "manpage", "<pre class=\"literallayout\">"
                + "<span class=\"strong\"><strong>$ manpage -cmin 5 | sort</strong></span></pre><pre class=\"literallayout\">"
                + "a line kept as it is\n  and one indented</pre>"),
            holds("manpage: blocks beside the lines", "manpage", "</p></div><pre class=\"literallayout\">then a line after the "
                + "synopsis</pre><pre class=\"programlisting\">int main(void)"),
            lacks("manpage: no &nbsp; in kept lines", "manpage", "&nbsp;"),
            lacks("manpage: no <br> in kept lines", "manpage", "<br>"),
            holds("manpage: a citation by a later refname", "manpage", "<a href=\"linsolve.html\"><span class=\"citerefentry\">"),
            holds("manpage: a citation of a page elsewhere", "manpage",
                "<span class=\"citerefentry\"><span class=\"refentrytitle\">find</span>"),
            holds("manpage: an address shown once", "manpage", "<a class=\"link bare-url\" href=\"https://example.org/other\">"),
            holds("manpage: a link of blanks", "manpage", "<a class=\"link\" href=\"#manpage_options\">the section called"),
            holds("manpage: the first table's region", "manpage", "aria-label=\"Table 1\""),
            holds("manpage: the second table's region", "manpage", "aria-label=\"Table 2\""),
            holds("manpage: a column header's scope", "manpage", "<th scope=\"col\""),
            lacks("manpage: no blank ends a line", "manpage", " \n"),
            holds("manpage: a list after a listing in kept lines is a block, not a run of lines", "manpage",
                "int main(void)\n{\n    return 0;\n}</pre><div class=\"itemizedlist\"><ul class=\"itemizedlist\">"),
            once("manpage: the id of kept lines that hold blocks, once", "manpage", "id=\"manpage_example_code\""),
            holds("manpage: a refsect2's heading links to its own id", "manpage",
                "<h3>MORE EXAMPLES<a class=\"self-link\" href=\"#manpage_example_more\""),
            holds("manpage: a refsect3's heading links to its own id", "manpage",
                "<h4>THE LAST EXAMPLE<a class=\"self-link\" href=\"#manpage_example_most\""),
            // Its source's paragraph and listing have lines that end in blanks, which only the writer drops.
            lacks("listing: no blank ends a line of a paragraph or a listing", "listing", " \n"),
            holds("listing: a listing line's blanks dropped at its end only", "listing",
                "t_0 = <span class=\"hl-number\">1.5</span>;\n"));
    }

    /** How often the page holds the fragment: at least once, never, or exactly once. */
    private enum Times {
        SOME, NONE, ONCE
    }

    private static Object[] holds(String name, String page, String fragment) {
        return new Object[] {name, page, fragment, Times.SOME};
    }

    private static Object[] lacks(String name, String page, String fragment) {
        return new Object[] {name, page, fragment, Times.NONE};
    }

    private static Object[] once(String name, String page, String fragment) {
        return new Object[] {name, page, fragment, Times.ONCE};
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String page;
    @Parameterized.Parameter(2)
    public String fragment;
    @Parameterized.Parameter(3)
    public Times times;

    private static synchronized String converted(String page) throws Exception {
        String html = CONVERTED.get(page);
        if (html == null) {
            Path output = folder.getRoot().toPath().resolve(page + ".html");
            StandardError.of(HELP.resolve(page + ".xml"), output);
            html = Files.readString(output);
            CONVERTED.put(page, html);
        }
        return html;
    }

    @Test
    public void thePageHoldsWhatItsReaderNeeds() throws Exception {
        String html = converted(page);
        int first = html.indexOf(fragment);
        assertEquals("the page holds " + fragment, times != Times.NONE, first >= 0);
        if (times == Times.ONCE) {
            assertEquals("the page holds twice " + fragment, -1, html.indexOf(fragment, first + 1));
        }
    }
}

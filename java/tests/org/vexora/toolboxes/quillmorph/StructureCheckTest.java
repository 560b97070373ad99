package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;

import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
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
 * The usual mistakes of a help page's author, one per row: the fragment
 * (on line 5 of a page that is otherwise right, or a whole page) and the
 * warnings, LINE:COL: or LINE: and their words: all that is said, in order.
 */
@RunWith(Parameterized.class)
public class StructureCheckTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String page;
    @Parameterized.Parameter(2)
    public List<String> warnings;
    /** The page's bytes are its text in this character set. */
    @Parameterized.Parameter(3)
    public Charset charset;

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("a misspelt element names the nearest one", "<para><emphsis>a</emphsis></para>",
                "5:16: the element emphsis is not DocBook's, so no stylesheet handles it and it is shown as it is; "
                + "did you mean emphasis?"),
            row("a misspelt attribute names the nearest one", "<para rol=\"x\">a</para>",
                "5:15: the attribute rol is not one the element para takes; did you mean role?"),
            row("a value DocBook does not know names the nearest one",
                "<orderedlist numeration=\"lowerroma\"><listitem><para>a</para></listitem></orderedlist>",
                "5:37: the value \"lowerroma\" of the attribute numeration of the element orderedlist is not one "
                + "DocBook knows; did you mean lowerroman?"),
            row("a second title says that it is dropped", "<title>Second</title><para>b</para>",
                "5:8: the element title may not stand inside refsection here (a section shows its first title only); "
                + "what may stand there: para, simpara, refsection, programlisting, synopsis and 54 more"),
            row("a para straight inside a varlistentry says where it is shown",
                "<variablelist><varlistentry><term>-v</term><para>lost</para></varlistentry></variablelist>",
                "5:50: the element para may not stand inside varlistentry here (the converter shows it as part of the item); "
                + "what may stand there: listitem, term",
                "5:76: the element varlistentry lacks listitem"),
            row("text straight inside a section names where it may go", "bare text<para>b</para>",
                "5:11: text may not stand straight inside refsection; put it in one of: para, simpara, refsection, "
                + "programlisting, synopsis and 54 more"),
            row("a table inside a tgroup says that it is dropped",
                "<informaltable><tgroup cols=\"1\"><table><title>t</title><tgroup cols=\"1\"><tbody><row><entry>a</entry>"
                + "</row></tbody></tgroup></table><tbody><row><entry>b</entry></row></tbody></tgroup></informaltable>",
                "5:40: the element table may not stand inside tgroup here (the stylesheets drop it); what may stand "
                + "there: colspec, spanspec, tbody, tfoot, thead"),
            row("one mistake many times is one warning with a count", "<para><latex/> <latex/> <latex/></para>",
                "5:15: the element latex is not DocBook's, so no stylesheet handles it and it is shown as it is "
                + "(3 times on this page)"),
            row("a row with more cells than its table has columns",
                "<informaltable><tgroup cols=\"2\"><tbody><row><entry>a</entry><entry>b</entry><entry>c</entry></row>"
                + "</tbody></tgroup></informaltable>",
                "5:45: the row has 3 cells where its table has 2 columns: the cells past the last column stand outside "
                + "the table's grid"),
            row("an id held twice on the page", "<para xml:id=\"same\">a</para><para xml:id=\"same\">b</para>",
                "5:49: the id same is held twice on this page (first on line 5): links land on the first, and this "
                + "one is written as same-2 or later in the page"),
            row("a MathML fraction of one child", "<informalequation><mml:math><mml:mfrac><mml:mi>x</mml:mi></mml:mfrac>"
                + "</mml:math></informalequation>",
                "5:40: the MathML element mfrac has 1 child where it takes 2 (a numerator, a denominator; wrap a part of "
                + "several in mrow): the browser shows it incomplete"),
            row("a MathML name misspelt names the nearest one", "<informalequation><mml:math><mml:mfarc><mml:mi>x</mml:mi>"
                + "<mml:mi>y</mml:mi></mml:mfarc></mml:math></informalequation>",
                "5:40: MathML has no element mfarc, so the equation is written without it; did you mean mfrac?"),
            row("MathML in DocBook's namespace is said once, with the fix",
                "<informalequation><math><mfrac><mi>x</mi><mi>y</mi></mfrac></math></informalequation>",
                "5:25: MathML is written in DocBook's namespace here, where no stylesheet handles it: declare "
                + "xmlns=\"http://www.w3.org/1998/Math/MathML\" on its math element, as the examples do",
                "5:86: the element informalequation is incomplete; it needs one of: mediaobject, alt, info, mathphrase"),
            page("UTF-8 text in a page that declares ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                + "<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\"><refnamediv><refname>x</refname>\n"
                + "<refpurpose>apr\u00e8s</refpurpose></refnamediv><refsection><title>T</title><para>x</para>"
                + "</refsection></refentry>\n",
                "3:16: the page declares its encoding as ISO-8859-1, but its bytes are UTF-8, so its accented letters "
                + "would show as two characters each (apr\u00e8s as apr\u00c3\u00a8s): declare encoding=\"UTF-8\" or save the "
                + "file as ISO-8859-1"),
            row("a reference without its linkend is told to give one", "<para>See <biblioref/>.</para>",
                "5:23: the element biblioref refers to nothing: give it linkend, the id of what it refers to"),
            row("a table inside a cell is not told of a style it never wrote",
                "<informaltable><tgroup cols=\"2\"><tbody><row><entry>a</entry><entrytbl cols=\"2\"><tbody><row>"
                + "<entry>x</entry><entry>y</entry></row></tbody></entrytbl></row></tbody></tgroup></informaltable>"),
            row("an area lacking two attributes names both", "<mediaobject><imageobjectco><areaspec>"
                + "<area units=\"linecolumn\"/></areaspec><imageobject><imagedata fileref=\"a.png\"/></imageobject>"
                + "</imageobjectco></mediaobject>",
                "5: the image a.png does not exist (looked for {folder}/a.png); it is not copied",
                "5:65: the element area needs the attributes coords and xml:id"),
            pageIn(StandardCharsets.ISO_8859_1, "an ISO-8859-1 page that is ISO-8859-1 says nothing of its bytes",
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" "
                + "version=\"5.0\"><refnamediv><refname>x</refname>\n<refpurpose>apr\u00e8s</refpurpose></refnamediv>"
                + "<refsection><title>T</title><para>x</para></refsection></refentry>\n"),
            page("UTF-8 in a page that declares iso-8859-1 in lower case, at its first such byte",
                "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" "
                + "version=\"5.0\"><refnamediv><refname>x</refname>\n<refpurpose>a p\u00e8re, a m\u00e8re"
                + "</refpurpose></refnamediv>\n<refsection><title>\u00e9t\u00e9</title><para>x</para></refsection>"
                + "</refentry>\n",
                "3:16: the page declares its encoding as ISO-8859-1, but its bytes are UTF-8, so its accented letters "
                + "would show as two characters each (apr\u00e8s as apr\u00c3\u00a8s): declare encoding=\"UTF-8\" or "
                + "save the file as ISO-8859-1"),
            row("an entrytbl with more cells than its own columns",
                "<informaltable><tgroup cols=\"2\"><tbody><row><entry>a</entry><entrytbl cols=\"1\"><tbody><row>"
                + "<entry>x</entry><entry>y</entry></row></tbody></entrytbl></row></tbody></tgroup></informaltable>",
                "5:92: the row has 2 cells where its table has 1 column: the cells past the last column stand outside "
                + "the table's grid"),
            row("three holders of one id each name the first", "<para xml:id=\"same\">a</para>\n"
                + "<para xml:id=\"same\">b</para>\n<para xml:id=\"same\">c</para>",
                "6:21: the id same is held twice on this page (first on line 5): links land on the first, and this "
                + "one is written as same-2 or later in the page",
                "7:21: the id same is held twice on this page (first on line 5): links land on the first, and this "
                + "one is written as same-2 or later in the page"),
            row("a MathML fraction of three children", "<informalequation><mml:math><mml:mfrac><mml:mi>x</mml:mi>"
                + "<mml:mi>y</mml:mi><mml:mi>z</mml:mi></mml:mfrac></mml:math></informalequation>",
                "5:40: the MathML element mfrac has 3 children where it takes 2 (a numerator, a denominator; wrap a "
                + "part of several in mrow): the browser shows it incomplete"),
            row("mfenced, which MathML Core leaves out, is said", "<informalequation><mml:math><mml:mfenced>"
                + "<mml:mi>x</mml:mi></mml:mfenced></mml:math></informalequation>",
                "5: the MathML element mfenced is dropped with its content: MathML Core, the MathML browsers show, "
                + "leaves it out; write its fences and separators as mo elements in an mrow"),
            // DocBook's para has no class: the nearest of the names para takes is too far.
            row("a slip of class names only what the element takes", "<para clas=\"x\">a</para>",
                "5:16: the attribute clas is not one the element para takes"),
            row("a two-letter slip gets its suggestion", "<para oz=\"linux\">a</para>",
                "5:18: the attribute oz is not one the element para takes; did you mean os?"),
            row("DocBook 4's id and lang get their DocBook 5 names", "<para id=\"x\">a</para>\n<para lang=\"fr\">b</para>",
                "5:14: the attribute id of the element para is DocBook 4's: in DocBook 5 write xml:id",
                "6:17: the attribute lang of the element para is DocBook 4's: in DocBook 5 write xml:lang"),
            row("a language's name in xml:lang gets its tag", "<para xml:lang=\"french\">a</para>",
                "5:25: xml:lang=\"french\" is a language's name, not its tag: write xml:lang=\"fr\", which also switches "
                + "the words the page is given (its headings) to that language"),
            row("a link with linkend and xlink:href says which is followed",
                "<para xml:id=\"t\"><link linkend=\"t\" xlink:href=\"https://example.org/\">both</link></para>",
                "5:70: the element link has both linkend and xlink:href, and takes one of them: xlink:href is the "
                + "address the link follows, and linkend is not used"),
            row("a listing language near the one highlighted names it", "<programlisting language=\"vexra\">x = 1"
                + "</programlisting>",
                "5: listings in the language vexra are not highlighted; only vexora is: did you mean vexora?"),
            row("a CALS table without its tgroup is told to have one, once for each part",
                "<informaltable><thead><row><entry>Column</entry><entry>Meaning</entry></row></thead><tbody><row>"
                + "<entry>a</entry><entry>b</entry></row></tbody></informaltable>",
                "5:28: the rows of a CALS table stand in a tgroup: write <tgroup cols=\"N\"> (N the cells of a row) "
                + "around this thead and its neighbours; it is shown as a table all the same",
                "5:97: the rows of a CALS table stand in a tgroup: write <tgroup cols=\"N\"> (N the cells of a row) "
                + "around this tbody and its neighbours; it is shown as a table all the same"),
            row("HTML's habits get DocBook's markup", "<para>Some <b>bold</b> text<br/>next</para>",
                "5:15: the element b is HTML's, not DocBook's, so no stylesheet handles it and it is shown as it is: "
                + "write <emphasis role=\"bold\">",
                "5:33: the element br is HTML's, not DocBook's, so no stylesheet handles it and it is shown as it is: "
                + "write a new <para>, or a <literallayout> for lines of their own"),
            row("a section without its title is told to give one", "<refsection><para>untitled</para></refsection>",
                "5:19: the refsection has no title: write its <title> first (an untitled section reads as part of the "
                + "one before)"),
            row("an XInclude is said not followed, its fallback shown", "<xi:include xmlns:xi=\"http://www.w3.org/2001/"
                + "XInclude\" href=\"common.xml\"><xi:fallback><para>See the common options.</para></xi:fallback>"
                + "</xi:include><para>x</para>",
                "5: the xi:include of common.xml is not followed: a page is read as one file, and what it names is "
                + "not shown (its xi:fallback, if it has one, is)"),
            row("a link to an id of no page is the page index's to say", "<para><link linkend=\"elsewhere\">x</link></para>",
                "5: no page in {folder} has the id elsewhere"),
            row("a structure warning and a remark come in line order", "<remark>r</remark>\n<para><emphsis>a</emphsis></para>",
                "5: a remark is not published",
                "6:16: the element emphsis is not DocBook's, so no stylesheet handles it and it is shown as it is; "
                + "did you mean emphasis?"),
            page("a page without refnamediv says what it loses", "<?xml version=\"1.0\"?>\n"
                + "<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">\n<refsection><title>T</title>"
                + "<para>x</para></refsection></refentry>\n",
                "3:13: the element refsection comes too early inside refentry: refnamediv must come before it "
                + "(the page gets no heading and an empty title)"),
            page("a para straight inside refentry says where it lands", "<?xml version=\"1.0\"?>\n"
                + "<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">\n<refnamediv><refname>x</refname>"
                + "<refpurpose>p</refpurpose></refnamediv><para>stray</para>\n<refsection><title>T</title><para>x</para>"
                + "</refsection></refentry>\n",
                "3:78: the element para may not stand inside refentry here (the stylesheets show it above the "
                + "synopsis); what may stand there: refnamediv, refsynopsisdiv, refsection, refsect1"));
    }

    private static Object[] row(String name, String fragment, String... warnings) {
        return page(name, "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" "
            + "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:mml=\"http://www.w3.org/1998/Math/MathML\" "
            + "version=\"5.0\">\n"
            + "<refnamediv><refname>x</refname><refpurpose>p</refpurpose></refnamediv>\n"
            + "<refsection><title>T</title>\n" + fragment + "\n</refsection></refentry>\n", warnings);
    }

    private static Object[] page(String name, String page, String... warnings) {
        return new Object[] {name, page, List.of(warnings), StandardCharsets.UTF_8};
    }

    private static Object[] pageIn(Charset charset, String name, String page, String... warnings) {
        return new Object[] {name, page, List.of(warnings), charset};
    }

    @Test
    public void saysWhatIsWrongWhereInTheAuthorsWords() throws Exception {
        Path input = Files.writeString(folder.getRoot().toPath().resolve("page.xml"), page, charset);
        String said = StandardError.of(input, input.resolveSibling("page.html"));
        // All of it, in order: a warning of another kind, or one said twice, fails the row too.
        StringBuilder expected = new StringBuilder();
        for (String warning : warnings) {
            expected.append(input).append(':').append(warning.replaceFirst(": ", ": warning: ")
                .replace("{folder}", folder.getRoot().toString())).append('\n');
        }
        assertEquals(expected.toString(), said);
    }
}

package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import java.util.Locale;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/** What a hostile page keeps of its script: nothing, and a warning for each piece. */
@RunWith(Parameterized.class)
public class ScriptlessPagesTest {
    private static final String MATH = "<informalequation><mml:math>%s</mml:math></informalequation>";
    private static final String DROPPED = " is dropped with its content: only presentation MathML is written";
    private static final String ADDRESS = " is not written, as its scheme could run script; the text stays";

    /** Rows: the page's body, what its HTML must hold, and its warnings, of line 4 unless they begin with ": ". */
    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("an img in mtext", String.format(MATH, "<mml:mtext><mml:img src=\"x\" onerror=\"alert(1)\"/></mml:mtext>"),
                "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mtext></mtext></math>",
                "the MathML element img" + DROPPED),
            row("annotation-xml after the rendered child", String.format(MATH, "<mml:semantics><mml:mi>x</mml:mi>"
                + "<mml:annotation-xml encoding=\"text/html\"><mml:script>alert(1)</mml:script></mml:annotation-xml>"
                + "<mml:annotation encoding=\"TeX\">x &lt;b&gt;</mml:annotation></mml:semantics>"),
                "<semantics><mi>x</mi><annotation encoding=\"TeX\">x &lt;b&gt;</annotation></semantics>",
                "the MathML element annotation-xml" + DROPPED),
            row("annotation-xml as the first child of semantics", String.format(MATH, "<mml:semantics>"
                + "<mml:annotation-xml encoding=\"text/html\"><mml:script>alert(1)</mml:script></mml:annotation-xml>"
                + "<mml:mi>x</mml:mi></mml:semantics>"),
                "<semantics></semantics>",
                "the MathML element annotation-xml" + DROPPED, "the MathML element mi" + DROPPED),
            row("annotation-xml directly inside math", String.format(MATH, "<mml:annotation-xml encoding=\"text/html\">"
                + "<mml:script>alert(1)</mml:script></mml:annotation-xml>"),
                "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"></math>", "the MathML element annotation-xml" + DROPPED),
            row("XHTML inside an annotation is text", String.format(MATH, "<mml:semantics><mml:mi>x</mml:mi>"
                + "<mml:annotation encoding=\"text/html\"><h:b xmlns:h=\"http://www.w3.org/1999/xhtml\" "
                + "onclick=\"alert(1)\">bold</h:b></mml:annotation></mml:semantics>"),
                "<annotation encoding=\"text/html\">bold</annotation>"),
            row("an iframe in mtext", String.format(MATH, "<mml:mtext><mml:iframe srcdoc=\"&lt;script&gt;alert(1)"
                + "&lt;/script&gt;\"/></mml:mtext>"), "<mtext></mtext>", "the MathML element iframe" + DROPPED),
            row("an svg in mtext", String.format(MATH, "<mml:mtext><mml:svg onload=\"alert(1)\"/></mml:mtext>"),
                "<mtext></mtext>", "the MathML element svg" + DROPPED),
            row("a handler on math", "<informalequation><mml:math onmouseover=\"alert(1)\"><mml:mi mathvariant=\"bold\">v"
                + "</mml:mi></mml:math></informalequation>",
                "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi mathvariant=\"bold\">v</mi></math>",
                "the attribute onmouseover of the MathML element math is dropped: only presentation attributes are written"),
            row("a style that fetches", String.format(MATH, "<mml:mi style=\"background: URL(x)\">y</mml:mi>"),
                "<mi>y</mi>", ": warning: the style background: URL(x) of the element mi is not written: a page is "
                    + "styled only by its own CSS"),
            row("a style the page's CSS has no class for", String.format(MATH, "<mml:mi style=\"color: blue\">y</mml:mi>"),
                "<mi>y</mi>", ": warning: the style color: blue of the element mi is not written: a page is styled only "
                    + "by its own CSS"),
            row("an href on mi", String.format(MATH, "<mml:mi href=\"javascript:alert(1)\">y</mml:mi>"), "<mi>y</mi>",
                "the attribute href of the MathML element mi is dropped: only presentation attributes are written"),
            row("a javascript: link", "<para><link xlink:href=\"javascript:alert(1)\">run</link></para>",
                "<a class=\"link\">run</a>", "the address javascript:alert(1)" + ADDRESS),
            row("a tab and mixed case in the scheme", "<para><link xlink:href=\" JaVa&#9;ScRiPt:alert(1)\">run</link></para>",
                "<a class=\"link\">run</a>", "the address  JaVa\\x09ScRiPt:alert(1)" + ADDRESS),
            row("a carriage return in the scheme", "<para><link xlink:href=\"java&#13;script:alert(1)\">run</link></para>",
                "<a class=\"link\">run</a>", "the address java\\x0dscript:alert(1)" + ADDRESS),
            row("a data: link", "<para><link xlink:href=\"data:text/html,&lt;script&gt;alert(1)&lt;/script&gt;\">run</link>"
                + "</para>", "<a class=\"link\">run</a>",
                "the address data:text/html,<script>alert(1)</script>" + ADDRESS),
            row("vbscript: on any element", "<para><emphasis xlink:href=\"vbscript:x\">run</emphasis></para>",
                "<em>run</em>", "the address vbscript:x" + ADDRESS),
            row("a missing linkend that reads as a scheme", "<para><link linkend=\"javascript:alert(1)\"/></para>",
                "<a href=\"javascript%3Aalert(1).html\" class=\"missing-link\">javascript:alert(1)</a>",
                "no page in DIRECTORY has the id javascript:alert(1)"),
            row("a javascript: image", "<mediaobject><imageobject><imagedata format=\"PNG\" fileref=\"javascript:alert(1)\"/>"
                + "</imageobject></mediaobject>",
                "<img alt=\"Missing image: javascript:alert(1)\" class=\"missing-image\">",
                "the image javascript:alert(1) is not written, as its scheme could run script"),
            row("a data: image", "<mediaobject><imageobject><imagedata format=\"PNG\" fileref=\"data:image/png;base64,AAAA\"/>"
                + "</imageobject></mediaobject>", "<img alt=\"Missing image: data:image/png;base64,AAAA\" class=\"missing-image\">",
                "the image data:image/png;base64,AAAA is not written, as its scheme could run script"),
            row("addresses that run nothing", "<para><link xlink:href=\"https://example.org/a?b\">web</link> "
                + "<link xlink:href=\"mailto:a@example.org\">mail</link> <link xlink:href=\"other.html#x\">near</link></para>",
                "href=\"https://example.org/a?b\"",
                "the link to other.html#x names no file beside the page (nor a page other.xml that would become it)"));
    }

    private static Object[] row(String name, String body, String held, String... warnings) {
        return new Object[] {name, body, held, List.of(warnings)};
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String body;
    @Parameterized.Parameter(2)
    public String held;
    @Parameterized.Parameter(3)
    public List<String> warnings;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void scriptIsDroppedWithAWarning() throws Exception {
        Path directory = folder.getRoot().toPath();
        Path input = Files.writeString(directory.resolve("hostile.xml"),
            "<refentry xmlns=\"http://docbook.org/ns/docbook\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
            + " xmlns:mml=\"http://www.w3.org/1998/Math/MathML\" xml:id=\"hostile\"><refnamediv><refname>h</refname>\n"
            + "<refpurpose>hostile</refpurpose></refnamediv><refsection><title>T</title>\n" + body
            + "\n</refsection></refentry>\n");
        Path output = directory.resolve("hostile.html");
        String said = StandardError.withoutStructure(StandardError.of(input, output));
        String html = Files.readString(output);
        assertTrue(html, html.contains(held));
        // The texts that show an address as text are the only places it may stay.
        String live = html.substring(html.indexOf("</head>")).replaceAll("alt=\"[^\"]*\"", "").replace(">javascript:alert(1)<", "").toLowerCase(Locale.ROOT);
        for (String sign : List.of("<script", "onerror", "onload", "onmouseover", "onclick", "<iframe", "srcdoc", "<svg",
            "url(", "javascript:", "vbscript:", "data:")) {
            assertFalse("the page leaves " + sign, live.contains(sign));
        }
        List<String> expected = new ArrayList<>();
        for (String warning : warnings) {
            expected.add(input + (warning.startsWith(": ") ? "" : ":4: warning: ")
                + warning.replace("DIRECTORY", directory.toString()));
        }
        assertEquals(expected, said.isEmpty() ? List.of() : List.of(said.split("\n")));
    }
}

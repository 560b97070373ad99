package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** What a hostile page keeps of its script: nothing, and a warning for each piece. */
public class ScriptlessPagesTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private static final String MATH = "<informalequation><mml:math>%s</mml:math></informalequation>";

    @Test
    public void scriptInMathAndLinksIsDroppedWithAWarning() throws Exception {
        String dropped = " is dropped with its content: only presentation MathML is written";
        String address = " is not written, as its scheme could run script; the text stays";
        String[][] cases = {
            // body, what the page must hold, the warning (after "PAGE:4: warning: ")
            {String.format(MATH, "<mml:mtext><mml:img src=\"x\" onerror=\"alert(1)\"/></mml:mtext>"),
                "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mtext></mtext></math>",
                "the MathML element img" + dropped},
            {String.format(MATH, "<mml:semantics><mml:mi>x</mml:mi><mml:annotation-xml encoding=\"text/html\">"
                + "<mml:script>alert(1)</mml:script></mml:annotation-xml>"
                + "<mml:annotation encoding=\"TeX\">x &lt;b&gt;</mml:annotation></mml:semantics>"),
                "<semantics><mi>x</mi><annotation encoding=\"TeX\">x &lt;b&gt;</annotation></semantics>",
                "the MathML element annotation-xml" + dropped},
            {String.format(MATH, "<mml:mtext><mml:iframe srcdoc=\"&lt;script&gt;alert(1)&lt;/script&gt;\"/></mml:mtext>"),
                "<mtext></mtext>", "the MathML element iframe" + dropped},
            {String.format(MATH, "<mml:mtext><mml:svg onload=\"alert(1)\"/></mml:mtext>"),
                "<mtext></mtext>", "the MathML element svg" + dropped},
            {"<informalequation><mml:math onmouseover=\"alert(1)\"><mml:mi mathvariant=\"bold\">v</mml:mi></mml:math>"
                + "</informalequation>",
                "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi mathvariant=\"bold\">v</mi></math>",
                "the attribute onmouseover of the MathML element math is dropped: only presentation attributes are written"},
            {String.format(MATH, "<mml:mi style=\"background: URL(x)\">y</mml:mi>"),
                "<mi>y</mi>",
                ": warning: the style background: URL(x) of the element mi is not written: a page is styled only by its "
                    + "own CSS"},
            {String.format(MATH, "<mml:mi style=\"color: blue\">y</mml:mi>"),
                "<mi>y</mi>",
                ": warning: the style color: blue of the element mi is not written: a page is styled only by its own CSS"},
            {String.format(MATH, "<mml:mi href=\"javascript:alert(1)\">y</mml:mi>"),
                "<mi>y</mi>",
                "the attribute href of the MathML element mi is dropped: only presentation attributes are written"},
            {"<para><link xlink:href=\"javascript:alert(1)\">run</link></para>",
                "<a class=\"link\">run</a>", "the address javascript:alert(1)" + address},
            {"<para><link xlink:href=\" JaVa&#9;ScRiPt:alert(1)\">run</link></para>",
                "<a class=\"link\">run</a>", "the address  JaVa\\x09ScRiPt:alert(1)" + address},
            {"<para><emphasis xlink:href=\"vbscript:x\">run</emphasis></para>",
                "<em>run</em>", "the address vbscript:x" + address},
            {"<para><link linkend=\"javascript:alert(1)\"/></para>",
                "<a href=\"javascript%3Aalert(1).html\" class=\"missing-link\">javascript:alert(1)</a>",
                "no page in " + "DIRECTORY" + " has the id javascript:alert(1)"},
            {"<mediaobject><imageobject><imagedata format=\"PNG\" fileref=\"javascript:alert(1)\"/></imageobject>"
                + "</mediaobject>",
                "<img alt=\"Missing image: javascript:alert(1)\" class=\"missing-image\">",
                "the image javascript:alert(1) is not written, as its scheme could run script"},
            {"<para><link xlink:href=\"https://example.org/a?b\">web</link> <link xlink:href=\"mailto:a@example.org\">"
                + "mail</link> <link xlink:href=\"other.html#x\">near</link></para>",
                "href=\"https://example.org/a?b\"",
                "the link to other.html#x names no file beside the page (nor a page other.xml that would become it)"},
        };
        Path directory = folder.getRoot().toPath();
        for (String[] row : cases) {
            Path input = Files.writeString(directory.resolve("hostile.xml"),
                "<refentry xmlns=\"http://docbook.org/ns/docbook\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
                + " xmlns:mml=\"http://www.w3.org/1998/Math/MathML\" xml:id=\"hostile\"><refnamediv><refname>h</refname>\n"
                + "<refpurpose>hostile</refpurpose></refnamediv><refsection><title>T</title>\n" + row[0]
                + "\n</refsection></refentry>\n");
            Path output = directory.resolve("hostile.html");
            String said = StandardError.of(input, output);
            String html = Files.readString(output);
            assertTrue(row[0] + "\n" + html, html.contains(row[1]));
            // The texts that show an address as text are the only places it may stay.
            String live = html.replace("\"Missing image: javascript:alert(1)\"", "").replace(">javascript:alert(1)<", "");
            for (String sign : List.of("<script", "onerror", "onload", "onmouseover", "<iframe", "srcdoc", "<svg", "url(",
                "javascript:", "vbscript:")) {
                assertFalse(row[0] + " leaves " + sign, live.toLowerCase(java.util.Locale.ROOT).contains(sign));
            }
            String expected = row[2] == null ? ""
                : input + (row[2].startsWith(": ") ? "" : ":4: warning: ") + row[2].replace("DIRECTORY", directory.toString())
                    + "\n";
            assertEquals(row[0], expected, said);
        }
    }
}

package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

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

import org.vexora.toolboxes.quillmorph.core.ConversionException;

/**
 * A page the parser cannot read, one per row: the failure at its line and
 * column (written LINE:COL: here, PAGE:LINE:COL: error: in the message),
 * with the mend.
 */
@RunWith(Parameterized.class)
public class ParseErrorsTest {
    private static final String HEAD = "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" "
        + "version=\"5.0\">\n<refnamediv><refname>x</refname><refpurpose>p</refpurpose></refnamediv>\n"
        + "<refsection><title>T</title>\n";
    private static final String TAIL = "\n</refsection></refentry>\n";

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public byte[] page;
    @Parameterized.Parameter(2)
    public String failure;

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            fragment("a bare ampersand", "<para>a & b</para>", "5:10: a bare & begins no entity: write &amp; for an ampersand"),
            fragment("a less-than sign in text", "<para>a < b</para>",
                "5:10: a < begins no element here: write &lt; for a less-than sign"),
            fragment("an entity of HTML", "<para>&nbsp;</para>", "5:13: the entity &nbsp; is not declared: write &#160;"),
            fragment("an entity of no kind known", "<para>&frob;</para>",
                "5:13: the entity &frob; is not declared: write the character itself, or &amp;frob; for the text"),
            fragment("every undeclared entity at once, but in a comment", "<para>a&nbsp;b &copy;</para>\n"
                + "<!-- &skipped; --><para>&mdash; &frob; &nbsp;</para>",
                "5:14: the page uses 4 entities it does not declare: &nbsp; at 5:8 (write &#160;), &copy; at 5:16 "
                + "(write \u00a9), &mdash; at 6:25 (write \u2014) and &frob; at 6:33 (write the character itself, or "
                + "&amp;frob; for the text)"),
            fragment("a comment left open", "  <!-- unfinished\n<para>x</para>",
                "7:26: the comment opened at 5:3 is not closed: end it with -->"),
            fragment("MathML without its namespace", "<informalequation><mml:math/></informalequation>",
                "5:30: the prefix mml of mml:math is not declared: declare "
                + "xmlns:mml=\"http://www.w3.org/1998/Math/MathML\" on the page's root or on the element"),
            fragment("an element left open", "<para>a<emphasis>b</para>",
                "5:21: the element emphasis is not closed: write </emphasis> where it ends"),
            bytes("an empty file", new byte[0], "the file is empty"),
            bytes("an image", new byte[] {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0},
                "the file is an image, not a DocBook page, which is XML that begins with <refentry"),
            text("an HTML page", "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>x</title></head></html>\n",
                "the file is an HTML page, not a DocBook page, which is XML that begins with <refentry"),
            text("Markdown", "# Title\n\nSome text\n",
                "the file is Markdown or plain text, not a DocBook page, which is XML that begins with <refentry"),
            bytes("ISO-8859-1 bytes where UTF-8 is declared",
                ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" "
                    + "version=\"5.0\"><refnamediv><refname>apr\u00e8s</refname></refnamediv></refentry>\n")
                    .getBytes(StandardCharsets.ISO_8859_1),
                "2:87: its bytes are not UTF-8, which it declares: save the file as UTF-8 or declare its encoding "
                + "(<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>)"),
            text("a DocBook 4 page", "<?xml version=\"1.0\"?>\n<refentry id=\"x\" lang=\"en\"><refnamediv><refname>x"
                + "</refname><refpurpose>p</refpurpose></refnamediv></refentry>\n",
                "the page is DocBook 4, whose refentry is in no namespace: for DocBook 5, give refentry "
                + "xmlns=\"http://docbook.org/ns/docbook\" and version=\"5.0\", and write xml:id for id and xml:lang for lang"));
    }

    private static Object[] fragment(String name, String fragment, String failure) {
        return text(name, HEAD + fragment + TAIL, failure);
    }

    private static Object[] text(String name, String page, String failure) {
        return bytes(name, page.getBytes(StandardCharsets.UTF_8), failure);
    }

    private static Object[] bytes(String name, byte[] page, String failure) {
        return new Object[] {name, page, failure};
    }

    @Test
    public void failsAtItsPlaceWithTheMend() throws Exception {
        Path input = Files.write(folder.getRoot().toPath().resolve("page.xml"), page);
        try {
            Converter.standard().convert(input, input.resolveSibling("page.html"));
            fail("converted");
        } catch (ConversionException e) {
            // A failure at a place in the page is told as its warnings are: PAGE:LINE:COL: error: …
            assertEquals(Character.isDigit(failure.charAt(0)) ? input + ":" + failure.replaceFirst(": ", ": error: ")
                : failure, e.getMessage());
        }
    }
}

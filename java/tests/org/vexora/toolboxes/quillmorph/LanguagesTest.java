package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertTrue;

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
 * A page's language goes on html as the page writes it, whether or not
 * DocBook has words for it, and its direction follows from its script
 * subtag, else from the language; a regional tag takes its language's
 * words.
 */
@RunWith(Parameterized.class)
public class LanguagesTest {
    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("yi", "rtl", null), row("syr", "rtl", null), row("dv", "rtl", null),
            row("ps", "rtl", null), row("ug", "rtl", null), row("ckb", "rtl", null),
            row("ku-Arab", "rtl", null), row("sd-Arab", "rtl", null), row("ks", "rtl", null),
            row("az-Arab", "rtl", null), row("pa-Arab", "rtl", null),
            row("ar-Latn", null, null), row("he-Latn", null, null),
            row("ar-EG", "rtl", null), row("ar", "rtl", "رابط إلى هذا الجزء"), row("fr", null, null),
            row("sr-Cyrl-RS", null, null),
            row("he", "rtl", null), row("fa", "rtl", null), row("ur", "rtl", null),
            row("lad-Hebr", "rtl", null), row("he_IL", "rtl", null), row("fr-CA", null, "Lien vers cette partie"));
    }

    private static Object[] row(String tag, String direction, String selfLink) {
        return new Object[] {tag, direction, selfLink};
    }

    @Parameterized.Parameter(0)
    public String tag;
    @Parameterized.Parameter(1)
    public String direction;
    /** The self-links' name in the page's language (DocBook's words, or ours), where a row says it. */
    @Parameterized.Parameter(2)
    public String selfLink;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void theHtmlElementSaysThePagesLanguageAndItsDirection() throws Exception {
        Path input = Files.writeString(folder.getRoot().toPath().resolve("page.xml"),
            "<refentry xmlns=\"http://docbook.org/ns/docbook\" xml:lang=\"" + tag + "\"><refnamediv><refname>p"
            + "</refname><refpurpose>p</refpurpose></refnamediv><refsection><title>T</title><para>x</para>"
            + "</refsection></refentry>");
        Path output = folder.getRoot().toPath().resolve("page.html");
        StandardError.of(input, output);
        String html = Files.readString(output);
        String expected = "<html lang=\"" + tag + "\"" + (direction == null ? "" : " dir=\"" + direction + "\"") + ">";
        assertTrue(expected + " in " + html.substring(0, 80), html.startsWith("<!DOCTYPE html>" + expected));
        if (selfLink != null) {
            assertTrue(html, html.contains("class=\"self-link\" href=\"#id-1.2\" aria-label=\"" + selfLink + "\""));
        }
    }
}

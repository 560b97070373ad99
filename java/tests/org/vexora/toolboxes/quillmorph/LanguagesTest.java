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
 * subtag, else from the language.
 */
@RunWith(Parameterized.class)
public class LanguagesTest {
    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            new Object[] {"yi", "rtl"}, new Object[] {"syr", "rtl"}, new Object[] {"dv", "rtl"},
            new Object[] {"ps", "rtl"}, new Object[] {"ug", "rtl"}, new Object[] {"ckb", "rtl"},
            new Object[] {"ku-Arab", "rtl"}, new Object[] {"sd-Arab", "rtl"}, new Object[] {"ks", "rtl"},
            new Object[] {"az-Arab", "rtl"}, new Object[] {"pa-Arab", "rtl"},
            new Object[] {"ar-Latn", null}, new Object[] {"he-Latn", null},
            new Object[] {"ar-EG", "rtl"}, new Object[] {"ar", "rtl"}, new Object[] {"fr", null},
            new Object[] {"sr-Cyrl-RS", null});
    }

    @Parameterized.Parameter(0)
    public String tag;
    @Parameterized.Parameter(1)
    public String direction;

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
    }
}

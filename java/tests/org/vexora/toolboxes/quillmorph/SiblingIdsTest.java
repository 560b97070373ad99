package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;

import java.nio.file.Files;
import java.nio.file.Path;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** Ids across the pages of a folder: one that two pages hold is said by each, a misspelt one names the one meant. */
public class SiblingIdsTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private Path page(String name, String body) throws Exception {
        return Files.writeString(folder.getRoot().toPath().resolve(name + ".xml"), "<?xml version=\"1.0\"?>\n"
            + "<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\"><refnamediv><refname>" + name
            + "</refname><refpurpose>p</refpurpose></refnamediv>\n<refsection xml:id=\"options\"><title>T</title>"
            + "<para>" + body + "</para></refsection></refentry>\n");
    }

    @Test
    public void aSharedIdIsSaidByEitherPageAndAMisspeltOneNamesTheNearest() throws Exception {
        Path a = page("a", "x");
        Path b = page("b", "<link linkend=\"opions\">the options</link>");
        assertEquals(a + ":3:30: warning: the id options is held by b.xml too: a link from another page to it leads "
            + "to a.html\n", StandardError.of(a, a.resolveSibling("a.html")));
        assertEquals(b + ":3: warning: no page in " + folder.getRoot() + " has the id opions; did you mean options?\n"
            + b + ":3:30: warning: the id options is held by a.xml too: a link from another page to it leads to "
            + "a.html\n", StandardError.of(b, b.resolveSibling("b.html")));
    }
}

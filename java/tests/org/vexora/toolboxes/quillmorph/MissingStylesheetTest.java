package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

import java.nio.file.Paths;

import org.junit.Test;
import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.Settings;

/** Runs in a JVM of its own, started with the stylesheet setting pointing nowhere. */
public class MissingStylesheetTest {
    @Test
    public void saysWhereTheStylesheetsWereLookedFor() throws Exception {
        String location = System.getProperty(Settings.DOCBOOK_PROPERTY);
        String input = Paths.get(System.getProperty("quillmorph.examples"), "besselj.xml").toString();
        try {
            new XMLConvert5().process(input, System.getProperty("java.io.tmpdir") + "/never.html");
            fail("converted without stylesheets");
        } catch (ConversionException e) {
            assertEquals("The DocBook XSL stylesheets were not found: " + location + "/xhtml5/docbook.xsl does not exist "
                + "(install docbook-xsl-ns or set the Java property quillmorph.docbook.xsl)", e.getMessage());
        }
    }
}

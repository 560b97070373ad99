package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.stream.Stream;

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

    /**
     * A page fails after its input is opened (its output made, its transformer
     * wanted): whatever fails after the open closes the input and removes the
     * temporary output, every time.
     */
    @Test
    public void aPageThatFailsAfterItsOpenLeavesNoDescriptorOpen() throws Exception {
        Path input = Paths.get(System.getProperty("quillmorph.examples"), "besselj.xml");
        Path output = Files.createTempDirectory("quillmorph-descriptors").resolve("never.html");
        Converter converter = Converter.standard();
        failOnce(converter, input, output);
        long before = openDescriptors();
        for (int round = 0; round < 2000; ++round) {
            failOnce(converter, input, output);
        }
        // The JVM opens and closes a few of its own meanwhile; a leak would be one or two a page.
        long after = openDescriptors();
        assertTrue(before + " descriptors open before, " + after + " after", after <= before + 10);
        try (Stream<Path> left = Files.list(output.getParent())) {
            assertEquals(0, left.count());
        }
    }

    private static void failOnce(Converter converter, Path input, Path output) {
        try {
            converter.convert(input, output);
            fail("converted without stylesheets");
        } catch (ConversionException e) {
            // The failure this test makes, each time.
        }
    }

    private static long openDescriptors() throws Exception {
        try (Stream<Path> descriptors = Files.list(Paths.get("/proc/self/fd"))) {
            return descriptors.count();
        }
    }
}

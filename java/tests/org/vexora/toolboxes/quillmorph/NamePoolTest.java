package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

import org.vexora.toolboxes.quillmorph.core.ConversionException;

/**
 * Saxon's name pool, which every page's names join and none leaves: a page
 * that fills it fails, and the converter starts a fresh one for the next.
 * A JVM of its own, as the pool is the JVM's.
 */
public class NamePoolTest {
    private static final Path EXAMPLES = Paths.get(System.getProperty("quillmorph.examples", "examples"));

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void aPageThatFillsTheNamePoolFailsAndTheNextPageConverts() throws Exception {
        Converter converter = Converter.standard();
        Path root = folder.getRoot().toPath();
        Path hypot = Files.copy(EXAMPLES.resolve("hypot.xml"), root.resolve("hypot.xml"));
        converter.convert(hypot, root.resolve("before.html"));
        Path filling = Files.writeString(root.resolve("filling.xml"), PageShapes.ONE_HASH_NAMES.page(1100));
        try {
            StandardError.of(converter, filling, root.resolve("filling.html"));
            fail("converted");
        } catch (ConversionException e) {
            assertEquals("The file " + filling + " could not be converted: the names of the pages converted so far "
                + "fill the converter's name pool (Saxon name pool is full); the next page is converted with a fresh "
                + "one", e.getMessage());
        }
        // Names that the full pool would have to take into the slot it has no room left in.
        Path next = Files.writeString(root.resolve("next.xml"), PageShapes.oneHashPage("m", 10));
        StandardError.of(converter, next, root.resolve("next.html"));
        StandardError.of(converter, hypot, root.resolve("after.html"));
        assertEquals(Files.readString(root.resolve("before.html")), Files.readString(root.resolve("after.html")));
    }
}

package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.icl.saxon.om.NamePool;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * Runs in a JVM of its own with the built snapshot configured: once another
 * user of Saxon has put a name in the default pool, the snapshot, which
 * brings a pool of its own, must not replace it: the stylesheets compile.
 */
public class SnapshotPoolTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void aForeignNameInTheDefaultPoolMeansCompiling() throws Exception {
        NamePool pool = NamePool.getDefaultNamePool();
        int foreign = pool.allocate("f", "urn:example:foreign", "name");
        Path output = folder.getRoot().toPath().resolve("besselj.html");
        String said = StandardError.of(Paths.get(System.getProperty("quillmorph.examples"), "besselj.xml"), output);
        assertTrue(said, said.contains("is not used, as Saxon's default name pool is already in use"));
        assertEquals(pool, NamePool.getDefaultNamePool());
        assertEquals("name", pool.getLocalName(foreign));
        assertTrue(new String(Files.readAllBytes(output), "UTF-8").contains("<h1>besselj</h1>"));
    }
}

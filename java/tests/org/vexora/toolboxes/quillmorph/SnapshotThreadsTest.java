package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * Runs in a JVM of its own with the built snapshot configured: the
 * stylesheet read from it serves eight threads at once, and each thread's
 * pages come out byte for byte as one thread's do. (That the documents
 * built ahead go to the first page alone is PrebuiltDocumentsTest's.)
 */
public class SnapshotThreadsTest {
    private static final Path EXAMPLES = Paths.get(System.getProperty("quillmorph.examples", "examples"));
    private static final String[] PAGES = {"besselj", "format_number", "hypot", "xmlconvert5"};

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void eightThreadsConvertAsOneDoes() throws Exception {
        Path alone = folder.newFolder("alone").toPath();
        for (String page : PAGES) {
            String said = StandardError.of(EXAMPLES.resolve(page + ".xml"), alone.resolve(page + ".html"));
            if (page.equals(PAGES[0])) {
                assertTrue(said, said.contains("compiled stylesheets read from"));
            }
        }
        ExecutorService threads = Executors.newFixedThreadPool(8);
        try {
            List<Future<Path>> done = new ArrayList<>();
            for (int index = 0; index < 32; ++index) {
                String page = PAGES[index % PAGES.length];
                Path output = folder.newFolder("thread" + index).toPath().resolve(page + ".html");
                done.add(threads.submit(() -> {
                    new XMLConvert5().process(EXAMPLES.resolve(page + ".xml").toString(), output.toString());
                    return output;
                }));
            }
            for (Future<Path> output : done) {
                Path converted = output.get();
                assertArrayEquals(converted.toString(), Files.readAllBytes(alone.resolve(converted.getFileName())),
                    Files.readAllBytes(converted));
            }
        } finally {
            threads.shutdown();
        }
    }
}

package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

import org.junit.Test;

/**
 * The converter's packages depend one way, as each package-info says: each
 * source file's imports of the converter's own packages, read from the
 * source tree, against the packages its own package may use.
 */
public class PackageRulesTest {
    private static final Path SOURCES = Paths.get(System.getProperty("quillmorph.sources", "java/converter"));
    private static final String ROOT = "org.vexora.toolboxes.quillmorph";
    private static final Pattern IMPORT =
        Pattern.compile("(?m)^import (?:static )?" + Pattern.quote(ROOT) + "\\.(?:([a-z]+)\\.)?[A-Z]");

    /** What each package may import of the others ("" is the entry's package, which may import all). */
    private static final Map<String, Set<String>> MAY_USE = Map.of(
        "core", Set.of(),
        "check", Set.of("core"),
        "snapshot", Set.of("core"),
        "writer", Set.of("core"),
        "page", Set.of("core", "writer"),
        "stylesheet", Set.of("core", "page", "writer", "snapshot"));

    @Test
    public void everyImportGoesTheWayThePackagesDepend() throws Exception {
        Path root = SOURCES.resolve(ROOT.replace('.', '/'));
        List<String> wrongWay = new ArrayList<>();
        int files = 0;
        try (Stream<Path> sources = Files.walk(root)) {
            for (Path source : (Iterable<Path>) sources.filter(path -> path.toString().endsWith(".java"))::iterator) {
                ++files;
                Path relative = root.relativize(source.getParent());
                String own = relative.toString().isEmpty() ? "" : relative.toString().replace('/', '.');
                Matcher imported = IMPORT.matcher(Files.readString(source));
                while (imported.find()) {
                    String used = imported.group(1) == null ? "" : imported.group(1);
                    boolean allowed = own.isEmpty() || used.equals(own)
                        || MAY_USE.getOrDefault(own, Set.of()).contains(used);
                    if (!allowed) {
                        wrongWay.add(root.relativize(source) + " imports " + (used.isEmpty() ? "the entry" : used));
                    }
                }
            }
        }
        assertTrue("no sources read under " + root, files > 20);
        assertEquals(List.of(), wrongWay);
    }
}

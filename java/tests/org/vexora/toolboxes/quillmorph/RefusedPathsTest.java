package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assume.assumeTrue;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Collection;
import java.util.List;
import java.util.stream.Stream;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

import org.vexora.toolboxes.quillmorph.core.ConversionException;

/**
 * Inputs and outputs that are refused before anything is made: the message
 * names what is wrong, the file stays as it was, no temporary file is left.
 */
@RunWith(Parameterized.class)
public class RefusedPathsTest {
    private static final Path PAGE = Paths.get(System.getProperty("quillmorph.examples", "examples")).resolve("hypot.xml");
    private static final byte[] OLD = "<p>the old page</p>\n".getBytes(StandardCharsets.UTF_8);

    /** Makes the refused path in folder; the names stand for the kinds. */
    private interface Fixture {
        Path make(Path folder) throws Exception;
    }

    /** Rows: the refused path (ROOT for the test's folder in the message), the message, whether it is the input. */
    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            output("a FIFO as the output", folder -> fifo(folder.resolve("fifo.html")),
                "The output ROOT/fifo.html is not a regular file"),
            output("a dangling link as the output", folder -> Files.createSymbolicLink(folder.resolve("dangling.html"),
                Paths.get("nowhere/page.html")),
                "The output ROOT/dangling.html is a symbolic link to nowhere/page.html, which does not exist"),
            output("a directory as the output", folder -> Files.createDirectory(folder.resolve("taken.html")),
                "The output ROOT/taken.html is a directory, not a file"),
            output("the root as the output", folder -> Paths.get("/"), "The output / is a directory, not a file"),
            output("an empty output path", folder -> Paths.get(""), "The output path is empty"),
            input("a FIFO as the input", folder -> fifo(folder.resolve("fifo.xml")),
                "The input ROOT/fifo.xml is not a regular file"),
            input("a device as the input", folder -> Paths.get("/dev/null"), "The input /dev/null is not a regular file"),
            input("an empty input path", folder -> Paths.get(""), "The input path is empty"),
            input("a missing input", folder -> folder.resolve("missing.xml"), "The input file ROOT/missing.xml does not exist"),
            input("the kernel's log as the input", folder -> Paths.get("/proc/kmsg"),
                "The input /proc/kmsg lies on the kernel's proc file system, whose files can wait for ever or never end"));
    }

    private static Object[] output(String name, Fixture fixture, String message) {
        return new Object[] {name, fixture, message, false};
    }

    private static Object[] input(String name, Fixture fixture, String message) {
        return new Object[] {name, fixture, message, true};
    }

    private static Path fifo(Path path) throws Exception {
        assertEquals(0, new ProcessBuilder("mkfifo", path.toString()).start().waitFor());
        return path;
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public Fixture fixture;
    @Parameterized.Parameter(2)
    public String message;
    @Parameterized.Parameter(3)
    public boolean isInput;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void isRefusedAndLeftAsItWas() throws Exception {
        Path root = folder.getRoot().toPath();
        Path refused = fixture.make(root);
        assumeTrue(refused + " exists here", refused.toString().isEmpty() || !refused.startsWith("/proc")
            || Files.exists(refused));
        BasicFileAttributes before = Files.exists(refused, LinkOption.NOFOLLOW_LINKS)
            ? Files.readAttributes(refused, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS) : null;
        Path old = Files.write(root.resolve("old.html"), OLD);

        String said;
        try {
            new XMLConvert5().process((isInput ? refused : PAGE).toString(), (isInput ? old : refused).toString());
            said = null;
        } catch (ConversionException e) {
            said = e.getMessage();
        }

        assertEquals(message.replace("ROOT", root.toString()), said);
        assertArrayEquals(OLD, Files.readAllBytes(old));
        if (before != null) {
            BasicFileAttributes after = Files.readAttributes(refused, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
            assertEquals("the kind of what is refused", before.isOther() + "/" + before.isSymbolicLink() + "/"
                + before.isDirectory(), after.isOther() + "/" + after.isSymbolicLink() + "/" + after.isDirectory());
        }
        assertFalse("nothing is made where a link leads", Files.exists(root.resolve("nowhere")));
        try (Stream<Path> files = Files.list(root)) {
            assertEquals("temporary files", List.of(), files.filter(path -> path.toString().endsWith(".tmp")).toList());
        }
    }
}

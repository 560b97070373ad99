package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assume.assumeTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.vexora.toolboxes.quillmorph.core.ConversionException;

/**
 * What the converter reads and writes over, for every kind of file a user
 * may name: each case states the result, the message, and what is on disk
 * afterwards (an old page intact, no temporary file left).
 */
public class FileKindsTest {
    private static final Path PAGE = Paths.get(System.getProperty("quillmorph.examples", "examples"), "besselj.xml");
    private static final byte[] OLD = "previous page, must survive".getBytes(StandardCharsets.UTF_8);
    private static final boolean ROOT = "root".equals(System.getProperty("user.name"));

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private Path root() {
        return folder.getRoot().toPath();
    }

    private Path old(String name) throws IOException {
        return Files.write(root().resolve(name), OLD);
    }

    /** Runs a command, true if it succeeded: the cases that need one skip without it. */
    private static boolean run(String... command) throws Exception {
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        process.getInputStream().readAllBytes();
        return process.waitFor() == 0;
    }

    /** The converter as a process of its own: java ... XMLConvert5 INPUT OUTPUT. */
    private static String converted(Path input, Path output) {
        try {
            new XMLConvert5().process(input.toString(), output.toString());
            return null;
        } catch (ConversionException e) {
            return e.getMessage();
        }
    }

    private List<String> temporaryFiles(Path directory) throws IOException {
        try (Stream<Path> files = Files.list(directory)) {
            return files.map(path -> path.getFileName().toString()).filter(name -> name.endsWith(".tmp"))
                .collect(Collectors.toList());
        }
    }

    private void assertNoTemporaryFile(Path directory) throws IOException {
        assertEquals("temporary files in " + directory, new ArrayList<String>(), temporaryFiles(directory));
    }

    private static String html(Path path) throws IOException {
        return new String(Files.readAllBytes(path), StandardCharsets.UTF_8);
    }

    @Test
    public void aDeviceIsNeverReplaced() throws Exception {
        Path device = root().resolve("null.html");
        assumeTrue("making a device needs root", run("mknod", device.toString(), "c", "1", "3"));
        assertEquals("The output " + device + " is not a regular file", converted(PAGE, device));
        assertEquals("character special file", kind(device));
        assertNoTemporaryFile(root());
    }

    private static String kind(Path path) throws Exception {
        Process stat = new ProcessBuilder("stat", "-c", "%F", path.toString()).start();
        return new String(stat.getInputStream().readAllBytes(), StandardCharsets.UTF_8).trim();
    }

    @Test
    public void aSymbolicLinkIsWrittenThrough() throws Exception {
        Path pages = Files.createDirectory(root().resolve("pages"));
        Path target = old("pages/besselj.html");
        Files.setPosixFilePermissions(target, PosixFilePermissions.fromString("rw-rw-r--"));
        Path link = Files.createSymbolicLink(root().resolve("link.html"), Paths.get("pages/besselj.html"));
        assertEquals(null, converted(PAGE, link));
        assertTrue(Files.isSymbolicLink(link));
        assertEquals(Paths.get("pages/besselj.html"), Files.readSymbolicLink(link));
        assertTrue(html(target).contains("<h1>besselj</h1>"));
        assertEquals("rw-rw-r--", PosixFilePermissions.toString(
            Files.getPosixFilePermissions(target, LinkOption.NOFOLLOW_LINKS)));
        assertNoTemporaryFile(root());
        assertNoTemporaryFile(pages);
    }

    @Test
    public void theLongestNameStillConverts() throws Exception {
        char[] name = new char[255 - ".html".length()];
        Arrays.fill(name, 'n');
        Path output = root().resolve(new String(name) + ".html");
        assertEquals(null, converted(PAGE, output));
        assertTrue(html(output).contains("<h1>besselj</h1>"));
        assertNoTemporaryFile(root());
    }

    /** Permissions bind only an unprivileged user: run the conversion as one. */
    @Test
    public void aFileTheUserMayNotWriteIsRefusedBeforeAnythingIsMade() throws Exception {
        assumeTrue("switching to an unprivileged user needs root", ROOT);
        Files.setPosixFilePermissions(root(), PosixFilePermissions.fromString("rwxrwxrwx"));
        Path input = Files.copy(PAGE, root().resolve("page.xml"));
        Path output = old("page.html");
        Files.setPosixFilePermissions(output, PosixFilePermissions.fromString("rw-r--r--"));
        ConverterProcess.Result run = ConverterProcess.asNobody(input, output);
        assertEquals(run.said(), 1, run.status());
        assertEquals("The output file " + output + " cannot be written.\n", run.said());
        assertArrayEquals(OLD, Files.readAllBytes(output));
        assertNoTemporaryFile(root());
    }

    private Path largePage(int sections) throws IOException {
        StringBuilder page = new StringBuilder("<refentry xmlns=\"http://docbook.org/ns/docbook\"><refnamediv>"
            + "<refname>large</refname><refpurpose>a large page</refpurpose></refnamediv>");
        for (int section = 0; section < sections; ++section) {
            page.append("<refsection><title>Section ").append(section).append("</title><para>")
                .append("A paragraph that takes room on the disk. ".repeat(20)).append("</para></refsection>");
        }
        return Files.write(root().resolve("large.xml"), page.append("</refentry>").toString()
            .getBytes(StandardCharsets.UTF_8));
    }

    @Test
    public void aFullDiskIsBlamedOnTheOutput() throws Exception {
        Path small = Files.createDirectory(root().resolve("small"));
        assumeTrue("mounting a small file system needs root", run("mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs",
            small.toString()));
        try {
            Path output = Files.write(small.resolve("page.html"), OLD);
            assertEquals("The page could not be written to " + output + ": No space left on device",
                converted(largePage(200), output));
            assertArrayEquals(OLD, Files.readAllBytes(output));
            assertNoTemporaryFile(small);
        } finally {
            run("umount", small.toString());
        }
    }

    @Test
    public void anInterruptedConversionLeavesNoTemporaryFile() throws Exception {
        Path input = largePage(20000);
        Path output = old("large.html");
        Process process = new ProcessBuilder(ConverterProcess.command(input, output)).redirectErrorStream(true).start();
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(60);
        while (temporaryFiles(root()).isEmpty() && process.isAlive() && System.nanoTime() < deadline) {
            Thread.sleep(5);
        }
        assertTrue("the conversion ended before it could be interrupted", process.isAlive());
        process.destroy();
        process.waitFor();
        assertArrayEquals(OLD, Files.readAllBytes(output));
        assertNoTemporaryFile(root());
    }
}

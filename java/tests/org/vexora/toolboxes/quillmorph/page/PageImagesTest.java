package org.vexora.toolboxes.quillmorph.page;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assume.assumeTrue;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import javax.imageio.ImageIO;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.ConverterProcess;
import org.vexora.toolboxes.quillmorph.StandardError;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * Images as a hostile page names them: only real images are read, and only
 * into images/ beside the output, once the page is whole.
 */
public class PageImagesTest {
    private static final boolean ROOT = "root".equals(System.getProperty("user.name"));
    static final String SVG = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">%s</svg>";

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private Path root() {
        return folder.getRoot().toPath();
    }

    static String page(String body) {
        return "<refentry xmlns=\"http://docbook.org/ns/docbook\" xml:id=\"p\">\n"
            + "<refnamediv><refname>p</refname><refpurpose>images</refpurpose></refnamediv>\n"
            + "<refsection><title>Images</title>\n" + body + "\n</refsection></refentry>\n";
    }

    /** An image whose format makes the stylesheets choose it whatever its name. */
    static String image(String fileref) {
        return "<mediaobject><imageobject><imagedata format=\"PNG\" fileref=\"" + fileref + "\"/></imageobject>"
            + "<textobject><phrase>a picture</phrase></textobject></mediaobject>";
    }

    /** Warnings the conversion printed, or the failure's message as the one line. */
    private static List<String> convert(Path input, Path output) {
        String said;
        try {
            said = StandardError.of(input, output);
        } catch (ConversionException e) {
            return List.of("failed: " + e.getMessage());
        }
        return said.isEmpty() ? List.of() : List.of(said.split("\n"));
    }

    static List<String> srcs(Path html) throws IOException {
        List<String> found = new ArrayList<>();
        Matcher matcher = Pattern.compile("<img src=\"([^\"]*)\"").matcher(Files.readString(html));
        while (matcher.find()) {
            found.add(matcher.group(1));
        }
        return found;
    }

    /** Every file and folder under directory, relative to it, in order. */
    static List<String> tree(Path directory) throws IOException {
        try (Stream<Path> files = Files.walk(directory)) {
            return files.filter(path -> !path.equals(directory)).map(path -> directory.relativize(path).toString())
                .sorted().collect(Collectors.toList());
        }
    }

    static byte[] png(int rgb) throws IOException {
        BufferedImage picture = new BufferedImage(2, 2, BufferedImage.TYPE_INT_RGB);
        picture.setRGB(0, 0, rgb);
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ImageIO.write(picture, "png", bytes);
        return bytes.toByteArray();
    }

    private static boolean run(String... command) throws Exception {
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        process.getInputStream().readAllBytes();
        return process.waitFor() == 0;
    }

    @Test
    public void aFailedPageWritesNoImage() throws Exception {
        Path pages = Files.createDirectory(root().resolve("pages"));
        Files.write(pages.resolve("real.png"), png(0x123456));
        // A stylesheet that terminates, and one that reports an error and goes on.
        String[] failures = {"<informaltable><tgroup><tbody><row><entry>x</entry></row></tbody></tgroup></informaltable>",
            "<para>see <coref linkend=\"nowhere\"/></para>"};
        for (String failure : failures) {
            Path input = Files.writeString(pages.resolve("page.xml"), page(image("real.png") + failure));
            Path out = Files.createDirectories(root().resolve("out-" + failure.length()));
            List<String> said = convert(input, out.resolve("a.html"));
            assertTrue(said.toString(), said.size() == 1 && said.get(0).startsWith("failed: The DocBook stylesheets "
                + "reported: Error: "));
            assertEquals(failure, List.of(), tree(out));
        }
    }

    /** Like cp: a copy takes its source's permissions under the umask, so a private image stays private. */
    @Test
    public void aCopyIsNoMoreReadableThanItsSource() throws Exception {
        Path hidden = Files.createDirectory(root().resolve("hidden"));
        Path secret = Files.write(hidden.resolve("private.png"), png(0x600600));
        Files.setPosixFilePermissions(secret, PosixFilePermissions.fromString("rw-------"));
        Files.setPosixFilePermissions(hidden, PosixFilePermissions.fromString("rwx------"));
        Path pages = Files.createDirectory(root().resolve("pages"));
        Files.write(pages.resolve("open.png"), png(0x644644));
        Files.setPosixFilePermissions(pages.resolve("open.png"), PosixFilePermissions.fromString("rw-r--r--"));
        Path input = Files.writeString(pages.resolve("page.xml"),
            page("\n" + image(secret.toString()) + image("../hidden/private.png") + image("open.png")));
        Path out = Files.createDirectory(root().resolve("out"));
        assertEquals(List.of(), convert(input, out.resolve("a.html")));
        List<String> copies = srcs(out.resolve("a.html"));
        assertEquals(3, copies.size());
        assertEquals("one copy of the private image", copies.get(0), copies.get(1));
        assertEquals("rw-------", PosixFilePermissions.toString(Files.getPosixFilePermissions(out.resolve(copies.get(0)))));
        assertEquals("rw-r--r--", PosixFilePermissions.toString(Files.getPosixFilePermissions(out.resolve(copies.get(2)))));
    }

    @Test
    public void plantedLinksAreNeverWrittenThrough() throws Exception {
        Path pages = Files.createDirectory(root().resolve("pages"));
        Files.write(pages.resolve("real.png"), png(0x0badf0));
        Path input = Files.writeString(pages.resolve("page.xml"), page("\n" + image("real.png")));
        Path elsewhere = Files.createDirectory(root().resolve("elsewhere"));
        Path linked = Files.createDirectory(root().resolve("linked"));
        Files.createSymbolicLink(linked.resolve("images"), elsewhere);
        assertEquals(List.of(input + ":5: warning: the image real.png is not copied to " + linked.resolve("images")
            + "/" + srcs(convertOnce(input)).get(0).substring("images/".length()) + ": " + linked.resolve("images")
            + " is a symbolic link"), convert(input, linked.resolve("a.html")));
        assertEquals(List.of(), tree(elsewhere));

        Path out = Files.createDirectory(root().resolve("out"));
        String name = srcs(convertOnce(input)).get(0);
        Files.createDirectory(out.resolve("images"));
        Path victim = Files.writeString(elsewhere.resolve("victim"), "kept");
        Files.createSymbolicLink(out.resolve(name), victim);
        assertEquals(List.of(input + ":5: warning: the image real.png is not copied to " + out.resolve(name)
            + ": a symbolic link is in its place"), convert(input, out.resolve("a.html")));
        assertEquals("kept", Files.readString(victim));
        assertTrue(Files.isSymbolicLink(out.resolve(name)));
    }

    /** The page converted into a folder of its own, to learn the name its image gets. */
    private Path convertOnce(Path input) throws IOException {
        Path output = Files.createTempDirectory(root(), "once").resolve("a.html");
        assertEquals(List.of(), convert(input, output));
        return output;
    }

    @Test
    public void sameNamedImagesOfDifferentPagesKeepApartOnManyThreads() throws Exception {
        int pages = 16;
        Path out = Files.createDirectory(root().resolve("out"));
        List<Path> inputs = new ArrayList<>();
        for (int index = 0; index < pages; ++index) {
            Path directory = Files.createDirectory(root().resolve("toolbox" + index));
            Files.write(directory.resolve("logo.png"), png(0x010101 * index));
            inputs.add(Files.writeString(directory.resolve("page.xml"), page(image("logo.png"))));
        }
        ExecutorService threads = Executors.newFixedThreadPool(pages);
        try {
            List<Future<List<String>>> done = new ArrayList<>();
            for (int index = 0; index < pages; ++index) {
                Path input = inputs.get(index);
                Path output = out.resolve("p" + index + ".html");
                done.add(threads.submit(() -> convert(input, output)));
            }
            for (Future<List<String>> said : done) {
                assertEquals(List.of(), said.get());
            }
        } finally {
            threads.shutdown();
        }
        for (int index = 0; index < pages; ++index) {
            List<String> src = srcs(out.resolve("p" + index + ".html"));
            assertArrayEquals(Files.readAllBytes(inputs.get(index).resolveSibling("logo.png")),
                Files.readAllBytes(out.resolve(src.get(0))));
        }
        assertEquals(pages, tree(out.resolve("images")).size());
    }

    /** Permissions bind only an unprivileged user: the copy is checked as the page is. */
    @Test
    public void anImageTheUserMayNotWriteIsNotReplaced() throws Exception {
        assumeTrue("switching to an unprivileged user needs root", ROOT);
        Files.setPosixFilePermissions(root(), PosixFilePermissions.fromString("rwxr-xr-x"));
        Path pages = Files.createDirectory(root().resolve("pages"));
        Files.write(pages.resolve("real.png"), png(0x654321));
        Path input = Files.writeString(pages.resolve("page.xml"), page("\n" + image("real.png")));
        Path out = Files.createDirectory(root().resolve("out"));
        assertEquals(List.of(), convert(input, out.resolve("first.html")));
        Path copy = out.resolve(srcs(out.resolve("first.html")).get(0));
        byte[] owned = "root's file, read-only".getBytes(StandardCharsets.UTF_8);
        Files.write(copy, owned);
        Files.setPosixFilePermissions(copy, PosixFilePermissions.fromString("r--r--r--"));
        assertTrue(run("chown", "nobody:nogroup", out.toString(), copy.getParent().toString()));
        ConverterProcess.Result second = ConverterProcess.asNobody(input, out.resolve("second.html"));
        assertEquals(second.said(), 0, second.status());
        assertEquals(input + ":5: warning: the image real.png is not copied to " + copy
            + ": the file in its place cannot be written\n", second.said());
        assertArrayEquals(owned, Files.readAllBytes(copy));
        assertFalse(tree(out).stream().anyMatch(name -> name.endsWith(".tmp")));
    }
}

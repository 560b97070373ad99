package org.vexora.toolboxes.quillmorph.page;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assume.assumeTrue;

import java.io.RandomAccessFile;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Collection;
import java.util.List;
import java.util.Properties;

import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

import org.vexora.toolboxes.quillmorph.Converter;
import org.vexora.toolboxes.quillmorph.StandardError;
import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.Settings;

/**
 * What a page may make the converter copy: only real images, never a
 * secret, a device, a file of the kernel's or one past the size limit; each
 * refusal is one warning and the page keeps the src it wrote.
 */
@RunWith(Parameterized.class)
public class ImageFilesTest {
    private static final long LIMIT = 4096;
    private static final String NOT_IMAGE = "is not an image a browser shows (PNG, JPEG, GIF, WebP, AVIF, BMP, ICO or SVG)";
    private static final String SCRIPT = "is an SVG document with script in it";
    private static final String LONG_STEM = "s".repeat(250);
    /** A converter whose images may have LIMIT bytes at most. */
    private static final Converter CONVERTER = converter();

    private static Converter converter() {
        Properties properties = new Properties();
        properties.setProperty(Settings.IMAGE_LIMIT_PROPERTY, String.valueOf(LIMIT));
        return new Converter(Settings.of(properties));
    }

    /** Rows: the fileref, and after "the image FILEREF " the reason it is not copied, or the copy's stem. */
    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            refused(".ssh/authorized_keys", NOT_IMAGE),
            refused("SECRET", NOT_IMAGE),
            refused("../../../../../../../../../etc/passwd", NOT_IMAGE),
            refused("pic.png", NOT_IMAGE),
            refused("/proc/self/environ", "is empty"),
            refused("/proc/self/pagemap", "is empty"),
            refused("/proc/kmsg", "is empty"),
            refused("kmsg.png", "is empty"),
            refused("/sys/kernel/mm/transparent_hugepage/enabled", "lies on the kernel's sysfs file system"),
            refused("folder.png", "is a directory, not an image"),
            refused("fifo.png", "is not a regular file"),
            refused("text.png", NOT_IMAGE),
            refused("missing.png", "does not exist (looked for UNTRUSTED/missing.png)"),
            refused("truncated.png", NOT_IMAGE),
            refused("riff.webp", NOT_IMAGE),
            refused("script.svg", SCRIPT + " (the element script)"),
            refused("onload.svg", SCRIPT + " (the attribute onload)"),
            refused("onclick.svg", SCRIPT + " (the attribute onclick)"),
            refused("foreign.svg", SCRIPT + " (the element foreignObject)"),
            refused("link.svg", SCRIPT + " (a link to javascript:)"),
            refused("stylesheet.svg", "is an SVG document that loads a style sheet"),
            refused("data-link.svg", SCRIPT + " (a link to data:)"),
            refused("data-set.svg", SCRIPT + " (an animated link)"),
            refused("html.svg", "is not an image a browser shows: its root element is not svg in the SVG namespace"),
            refused("no-namespace.svg", "is not an image a browser shows: its root element is not svg in the SVG namespace"),
            refused("over.png", "is larger than " + LIMIT + " bytes"),
            copied("limit.png", "limit"),
            copied("real.png", "real"),
            copied("real.svg", "real"),
            copied(LONG_STEM + ".png", "s".repeat(48)));
    }

    private static Object[] refused(String fileref, String reason) {
        return new Object[] {fileref, reason, null};
    }

    private static Object[] copied(String fileref, String stem) {
        return new Object[] {fileref.length() > 60 ? "a stem of 250 characters" : fileref, fileref, stem};
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String reasonOrFileref;
    @Parameterized.Parameter(2)
    public String stem;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();
    private Path untrusted;
    private Path secret;

    /** Every file the rows name, beside the page. */
    @Before
    public void planted() throws Exception {
        Path root = folder.getRoot().toPath();
        untrusted = Files.createDirectory(root.resolve("untrusted"));
        secret = Files.writeString(root.resolve("secret.txt"), "the user's secret\n");
        Files.createDirectory(untrusted.resolve(".ssh"));
        Files.writeString(untrusted.resolve(".ssh/authorized_keys"), "ssh-ed25519 AAAA attacker\n");
        Files.createSymbolicLink(untrusted.resolve("pic.png"), secret);
        Files.createSymbolicLink(untrusted.resolve("kmsg.png"), Path.of("/proc/kmsg"));
        Files.createDirectory(untrusted.resolve("folder.png"));
        new ProcessBuilder("mkfifo", untrusted.resolve("fifo.png").toString()).start().waitFor();
        Files.writeString(untrusted.resolve("text.png"), "just text\n");
        byte[] png = PageImagesTest.png(0x336699);
        Files.write(untrusted.resolve("real.png"), png);
        Files.write(untrusted.resolve(LONG_STEM + ".png"), png);
        Files.write(untrusted.resolve("truncated.png"), new byte[] {(byte) 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A});
        Files.write(untrusted.resolve("riff.webp"), new byte[] {'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'A', 'V', 'E'});
        sized(untrusted.resolve("limit.png"), png, LIMIT);
        sized(untrusted.resolve("over.png"), png, LIMIT + 1);
        String svg = PageImagesTest.SVG;
        Files.writeString(untrusted.resolve("real.svg"), String.format(svg, "<rect width=\"8\" height=\"8\"/>"));
        Files.writeString(untrusted.resolve("script.svg"), String.format(svg, "<script>alert(1)</script>"));
        Files.writeString(untrusted.resolve("onload.svg"), String.format(svg, "<rect onload=\"alert(1)\"/>"));
        Files.writeString(untrusted.resolve("onclick.svg"), String.format(svg, "<rect onclick=\"alert(1)\"/>"));
        Files.writeString(untrusted.resolve("foreign.svg"), String.format(svg, "<foreignObject/>"));
        Files.writeString(untrusted.resolve("link.svg"), String.format(svg,
            "<a xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\" JaVa&#9;ScRiPt:alert(1)\">x</a>"));
        Files.writeString(untrusted.resolve("stylesheet.svg"), "<?xml-stylesheet href=\"x.css\"?>"
            + String.format(svg, "<rect/>"));
        Files.writeString(untrusted.resolve("data-link.svg"), String.format(svg,
            "<a href=\"data:text/html,&lt;script&gt;alert(1)&lt;/script&gt;\">x</a>"));
        Files.writeString(untrusted.resolve("data-set.svg"), String.format(svg,
            "<a href=\"#x\"><set attributeName=\"href\" to=\"data:text/html,x\"/>x</a>"));
        Files.writeString(untrusted.resolve("html.svg"), "<html><body>not svg</body></html>");
        Files.writeString(untrusted.resolve("no-namespace.svg"), "<svg width=\"8\" height=\"8\"><rect/></svg>");
    }

    /** A PNG's bytes, then zeros up to size. */
    private static void sized(Path file, byte[] png, long size) throws Exception {
        try (RandomAccessFile image = new RandomAccessFile(file.toFile(), "rw")) {
            image.write(png);
            image.setLength(size);
        }
    }

    @Test
    public void onlyRealImagesAreCopiedAndOnlyIntoTheImagesFolder() throws Exception {
        String fileref = stem == null ? name : reasonOrFileref;
        assumeTrue(fileref + " exists here", !fileref.startsWith("/") || Files.exists(Path.of(fileref)));
        fileref = fileref.replace("SECRET", secret.toString());
        Path home = Files.createDirectory(folder.getRoot().toPath().resolve("home"));
        Path input = Files.writeString(untrusted.resolve("page.xml"),
            PageImagesTest.page("\n" + PageImagesTest.image(fileref)));
        Path output = home.resolve("a.html");
        String said;
        try {
            said = StandardError.of(CONVERTER, input, output);
        } catch (ConversionException e) {
            said = "failed: " + e.getMessage();
        }
        if (stem != null) {
            assertEquals("", said);
            List<String> written = PageImagesTest.tree(home);
            assertEquals(3, written.size());
            String copy = written.get(2);
            assertTrue(copy, copy.matches("images/" + stem + "-[0-9a-f]{12}\\.(png|svg)"));
            assertEquals(List.of(copy), PageImagesTest.srcs(output));
            assertArrayEquals(Files.readAllBytes(untrusted.resolve(fileref)), Files.readAllBytes(home.resolve(copy)));
        } else {
            assertEquals(input + ":5: warning: the image " + fileref + " "
                + reasonOrFileref.replace("UNTRUSTED", untrusted.toString()) + "; it is not copied\n", said);
            assertEquals(List.of("a.html"), PageImagesTest.tree(home));
            assertEquals("the page keeps the src it wrote", List.of(fileref), PageImagesTest.srcs(output));
        }
    }
}

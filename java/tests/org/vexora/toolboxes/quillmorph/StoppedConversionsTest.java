package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;
import static org.junit.Assume.assumeTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.List;
import java.util.Properties;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.PageDeadline;
import org.vexora.toolboxes.quillmorph.core.Settings;

/** A conversion that must stop or cannot finish leaves the output as it was, and leaves nothing behind. */
public class StoppedConversionsTest {
    private static final boolean ROOT = "root".equals(System.getProperty("user.name"));
    /** A PNG of one pixel. */
    private static final byte[] PNG = java.util.Base64.getDecoder().decode(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private Path page(String name, String text) throws Exception {
        return Files.writeString(folder.getRoot().toPath().resolve(name), text);
    }

    @Test
    public void anInterruptedThreadStopsItsConversion() throws Exception {
        Path input = page("long.xml", PageShapes.PARAGRAPHS.page(2000));
        Path output = page("long.html", "the old page");
        Thread.currentThread().interrupt();
        try {
            Converter.standard().convert(input, output);
            fail("converted");
        } catch (ConversionException e) {
            assertEquals("The conversion of " + input + " was stopped, as it was interrupted; the output is left "
                + "as it was", e.getMessage());
        }
        assertFalse("the interruption was taken", Thread.currentThread().isInterrupted());
        assertEquals("the old page", Files.readString(output));
        assertEquals(List.of("long.html", "long.xml"), names());
        // The next conversion starts afresh.
        Converter.standard().convert(input, output);
    }

    @Test
    public void theStrictFormFailsAPageWithWarningsAndKeepsTheOldOne() throws Exception {
        Converter strict = converterWith(Settings.STRICT_PROPERTY, "true");
        Files.write(folder.getRoot().toPath().resolve("dot.png"), PNG);
        Path input = page("a.xml", "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" "
            + "version=\"5.0\"><refnamediv><refname>a</refname><refpurpose>p</refpurpose></refnamediv><refsection>"
            + "<title>T</title><para rol=\"x\">a<remark>later</remark></para><mediaobject><imageobject>"
            + "<imagedata fileref=\"dot.png\"/></imageobject><textobject><phrase>a dot</phrase></textobject>"
            + "</mediaobject></refsection></refentry>\n");
        Path output = page("a.html", "the old page");
        try {
            StandardError.of(strict, input, output);
            fail("converted");
        } catch (ConversionException e) {
            assertEquals("The page has 2 warnings, and the strict form (the Java property quillmorph.strict) converts "
                + "only pages without any; the output is left as it was", e.getMessage());
        }
        assertEquals("the old page", Files.readString(output));
        assertFalse("the page's image was written", Files.exists(folder.getRoot().toPath().resolve("images")));
        Path valid = page("b.xml", PageShapes.PARAGRAPHS.page(2));
        assertEquals("", StandardError.of(strict, valid, valid.resolveSibling("b.html")));
    }

    /** The first pages wait for their structure check on another thread: the wait stops as the page would. */
    @Test
    public void aWaitForAnotherThreadStopsAtTheTimeLimitAndAtAnInterruption() throws Exception {
        CompletableFuture<String> never = new CompletableFuture<>();
        long start = System.nanoTime();
        try {
            new PageDeadline(1).await(never);
            fail("waited for ever");
        } catch (PageDeadline.Stopped e) {
            assertEquals("it took longer than 1 seconds (the Java property quillmorph.time.limit sets the limit)",
                e.getMessage());
        }
        assertTrue(System.nanoTime() - start < TimeUnit.SECONDS.toNanos(5));
        Thread waiting = Thread.currentThread();
        CompletableFuture.runAsync(() -> {
            LockSupport.parkNanos(TimeUnit.MILLISECONDS.toNanos(100));
            waiting.interrupt();
        });
        try {
            new PageDeadline(600).await(never);
            fail("waited for ever");
        } catch (PageDeadline.Stopped e) {
            assertEquals("it was interrupted", e.getMessage());
        }
        assertFalse(Thread.interrupted());
        assertEquals("done", new PageDeadline(600).await(CompletableFuture.completedFuture("done")));
    }

    @Test
    public void aNewPagesModeFollowsTheUmask() throws Exception {
        Path input = page("a.xml", PageShapes.PARAGRAPHS.page(1));
        Path output = folder.getRoot().toPath().resolve("private.html");
        List<String> command = ConverterProcess.command(input, output);
        Process process = new ProcessBuilder(concat(List.of("sh", "-c", "umask 077 && exec \"$@\"", "sh"), command))
            .inheritIO().start();
        assertEquals(0, process.waitFor());
        assertEquals("rw-------", PosixFilePermissions.toString(Files.getPosixFilePermissions(output)));
    }

    /** A disk that fills up as the page's image is written: the page fails, the old one stays. */
    @Test
    public void anImageThatCannotBeWrittenFailsThePage() throws Exception {
        assumeTrue("mounting a small file system needs root", ROOT);
        Path small = Files.createDirectory(folder.getRoot().toPath().resolve("small"));
        assumeTrue("tmpfs cannot be mounted here",
            new ProcessBuilder("mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", small.toString()).start().waitFor() == 0);
        try {
            byte[] image = new byte[256 * 1024];
            byte[] png = {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
            System.arraycopy(png, 0, image, 0, png.length);
            Files.write(folder.getRoot().toPath().resolve("big.png"), image);
            Path input = page("a.xml", "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" "
                + "version=\"5.0\"><refnamediv><refname>a</refname><refpurpose>p</refpurpose></refnamediv><refsection>"
                + "<title>T</title><mediaobject><imageobject><imagedata fileref=\"big.png\"/></imageobject>"
                + "<textobject><phrase>big</phrase></textobject></mediaobject></refsection></refentry>");
            Path output = Files.writeString(small.resolve("a.html"), "the old page");
            try {
                Converter.standard().convert(input, output);
                fail("converted");
            } catch (ConversionException e) {
                assertTrue(e.getMessage(), e.getMessage().startsWith("The image " + input.resolveSibling("big.png")
                    + " could not be written to " + small.resolve("images")));
            }
            assertEquals("the old page", Files.readString(output));
            try (var left = Files.list(small)) {
                assertEquals(List.of("a.html"), left.map(path -> path.getFileName().toString()).toList());
            }
        } finally {
            new ProcessBuilder("umount", small.toString()).start().waitFor();
        }
    }

    /**
     * The time a page spends in the stylesheets' calls of ours counts: each
     * call asks the deadline (150,000 links to an id no page holds take
     * several seconds).
     */
    @Test
    public void aPageWhoseTimeGoesInExtensionCallsIsStoppedAtTheLimit() throws Exception {
        Converter limited = converterWith(Settings.TIME_LIMIT_PROPERTY, "1");
        Path input = page("links.xml", "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" "
            + "version=\"5.0\"><refnamediv><refname>links</refname><refpurpose>p</refpurpose></refnamediv>"
            + "<refsection><title>T</title><para>" + "<link linkend=\"nothere\">x</link> ".repeat(150000)
            + "</para></refsection></refentry>\n");
        Path output = page("links.html", "the old page");
        try {
            StandardError.of(limited, input, output);
            fail("converted");
        } catch (ConversionException e) {
            assertEquals("The conversion of " + input + " was stopped, as it took longer than 1 seconds (the Java "
                + "property quillmorph.time.limit sets the limit); the output is left as it was", e.getMessage());
        }
        assertEquals("the old page", Files.readString(output));
    }

    /** Without its schema a converter says once that pages go unchecked, not at every page. */
    @Test
    public void aMissingSchemaIsSaidOnce() throws Exception {
        Converter unchecked =
            converterWith(Settings.SCHEMA_PROPERTY, folder.getRoot().toPath().resolve("none.rng").toString());
        StringBuilder said = new StringBuilder();
        for (String name : List.of("a", "b", "c")) {
            Path input = page(name + ".xml", PageShapes.PARAGRAPHS.page(1));
            said.append(StandardError.of(unchecked, input, input.resolveSibling(name + ".html")));
        }
        assertEquals("quillmorph: warning: pages are converted without their structure check: DocBook's schema "
            + folder.getRoot().toPath().resolve("none.rng") + " does not exist (install docbook5-xml or set the Java "
            + "property quillmorph.docbook.schema)\n", said.toString());
    }

    /** A converter of this JVM's properties but one. */
    private static Converter converterWith(String property, String value) {
        Properties properties = new Properties();
        properties.putAll(System.getProperties());
        properties.setProperty(property, value);
        return new Converter(Settings.of(properties));
    }

    private List<String> names() throws Exception {
        try (var files = Files.list(folder.getRoot().toPath())) {
            return files.map(path -> path.getFileName().toString()).sorted().toList();
        }
    }

    private static List<String> concat(List<String> first, List<String> second) {
        List<String> both = new java.util.ArrayList<>(first);
        both.addAll(second);
        return both;
    }
}

package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.Properties;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.locks.LockSupport;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.Settings;

/**
 * A file that someone keeps swapping between a regular file and a FIFO,
 * between the converter's check of it and its open: every conversion that
 * reads it (as the page, as a sibling the page index reads, in a folder)
 * ends within its time limit, converted or failed with its reason.
 */
public class SwappedFilesTest {
    private static final long LIMIT_SECONDS = 8;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test(timeout = 120_000)
    public void everyConversionEndsWithinItsLimit() throws Exception {
        Path root = folder.getRoot().toPath();
        Path help = Files.createDirectory(root.resolve("help"));
        Path out = Files.createDirectory(root.resolve("out"));
        String sibling = "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">"
            + "<refnamediv><refname>x</refname><refpurpose>p</refpurpose></refnamediv><refsection xml:id=\"there\">"
            + "<title>T</title><para>x</para></refsection></refentry>\n";
        Path page = Files.writeString(help.resolve("page.xml"), sibling.replace("<refname>x", "<refname>page")
            .replace(" xml:id=\"there\"", "").replace("<para>x</para>", "<para><link linkend=\"there\">x</link></para>"));
        Path regular = Files.writeString(root.resolve("regular.data"), sibling);
        Path fifo = root.resolve("fifo.data");
        assertTrue(new ProcessBuilder("mkfifo", fifo.toString()).inheritIO().start().waitFor() == 0);
        Path swapped = help.resolve("x.xml");
        Files.copy(regular, swapped);

        AtomicBoolean swapping = new AtomicBoolean(true);
        Thread swapper = new Thread(() -> {
            Path staged = root.resolve("staged");
            try {
                while (swapping.get()) {
                    for (Path next : List.of(regular, fifo)) {
                        Files.deleteIfExists(staged);
                        Files.createLink(staged, next);
                        Files.move(staged, swapped, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
                        LockSupport.parkNanos(TimeUnit.MICROSECONDS.toNanos(500));
                    }
                }
            } catch (Exception e) {
                throw new IllegalStateException(e);
            }
        }, "swapper");
        swapper.start();

        Properties properties = new Properties();
        properties.putAll(System.getProperties());
        properties.setProperty(Settings.TIME_LIMIT_PROPERTY, String.valueOf(LIMIT_SECONDS));
        properties.setProperty(Settings.THREADS_PROPERTY, "2");
        Converter converter = new Converter(Settings.of(properties));
        List<String> slow = new ArrayList<>();
        long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(10);
        try {
            for (int round = 0; System.nanoTime() < end; ++round) {
                Path input = round % 3 == 0 ? swapped : round % 3 == 1 ? page : help;
                long start = System.nanoTime();
                try {
                    if (input == help) {
                        converter.convertFolder(help, out);
                    } else {
                        StandardError.of(converter, input, out.resolve("round.html"));
                    }
                } catch (ConversionException e) {
                    // Failed with its reason: what a swapped file may cost a page.
                }
                long seconds = TimeUnit.NANOSECONDS.toSeconds(System.nanoTime() - start);
                if (seconds > LIMIT_SECONDS + 2) {
                    slow.add(input + " took " + seconds + " s");
                }
            }
        } finally {
            swapping.set(false);
            swapper.join();
        }
        assertTrue(slow.toString(), slow.isEmpty());
    }
}

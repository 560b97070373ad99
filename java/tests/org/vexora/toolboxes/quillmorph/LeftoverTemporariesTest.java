package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assume.assumeTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.Collection;
import java.util.List;
import java.util.concurrent.TimeUnit;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/**
 * The first page written into a folder removes the temporary files that a
 * conversion ended by force left there, and nothing else: each row a file
 * in the output folder, and whether it is still there after the page.
 */
@RunWith(Parameterized.class)
public class LeftoverTemporariesTest {
    private static final boolean ROOT = "root".equals(System.getProperty("user.name"));
    private static final long HOURS_AGO_2 = TimeUnit.HOURS.toMillis(2);
    private static final long MINUTES_AGO_10 = TimeUnit.MINUTES.toMillis(10);

    /** Makes the file in folder and returns it. */
    private interface Fixture {
        Path make(Path folder) throws Exception;
    }

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() throws Exception {
        long ended = endedProcess();
        long alive = ProcessHandle.current().pid();
        return List.of(
            row("ours, its process ended, two hours old", false,
                folder -> aged(Files.writeString(folder.resolve(ours(ended)), "killed"), HOURS_AGO_2)),
            row("ours, its process ended ten minutes ago, may be a slower machine's", true,
                folder -> aged(Files.writeString(folder.resolve(ours(ended)), "killed"), MINUTES_AGO_10)),
            row("ours, its process still runs, however old", true,
                folder -> aged(Files.writeString(folder.resolve(ours(alive)), "in flight"), HOURS_AGO_2)),
            row("a user's file our pattern would match", true,
                folder -> aged(Files.writeString(folder.resolve(".quillmorph-notes.tmp"), "mine"), HOURS_AGO_2)),
            row("a user's file beside ours", true,
                folder -> aged(Files.writeString(folder.resolve(".quillmorph-notes.txt"), "mine"), HOURS_AGO_2)),
            row("a link in our form is not followed", true, folder -> {
                Path target = aged(Files.writeString(folder.resolveSibling("target.txt"), "theirs"), HOURS_AGO_2);
                return Files.createSymbolicLink(folder.resolve(ours(ended)), target);
            }),
            row("another user's is judged by its owner", true, folder -> {
                assumeTrue("files of another user need root to make", ROOT);
                Path file = aged(Files.writeString(folder.resolve(ours(ended)), "theirs"), HOURS_AGO_2);
                return Files.setOwner(file, file.getFileSystem().getUserPrincipalLookupService()
                    .lookupPrincipalByName("nobody"));
            }));
    }

    private static Object[] row(String name, boolean stays, Fixture fixture) {
        return new Object[] {name, stays, fixture};
    }

    /** A temporary file's name of the form ours take, for the process pid. */
    private static String ours(long pid) {
        return ".quillmorph-" + pid + "-4820917358841.tmp";
    }

    private static long endedProcess() throws Exception {
        Process process = new ProcessBuilder("true").start();
        process.waitFor();
        return process.pid();
    }

    private static Path aged(Path file, long millisAgo) throws Exception {
        Files.setLastModifiedTime(file, FileTime.fromMillis(System.currentTimeMillis() - millisAgo));
        return file;
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public boolean stays;
    @Parameterized.Parameter(2)
    public Fixture fixture;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void removesOnlyWhatAConversionEndedByForceLeft() throws Exception {
        Path out = Files.createDirectory(folder.getRoot().toPath().resolve("out"));
        Path file = fixture.make(out);
        Path page = Files.writeString(folder.getRoot().toPath().resolve("a.xml"), PageShapes.PARAGRAPHS.page(1));
        Converter.standard().convert(page, out.resolve("a.html"));
        assertEquals(stays, Files.exists(file, java.nio.file.LinkOption.NOFOLLOW_LINKS));
        if (Files.isSymbolicLink(file)) {
            assertEquals("theirs", Files.readString(out.resolveSibling("target.txt")));
        }
    }
}

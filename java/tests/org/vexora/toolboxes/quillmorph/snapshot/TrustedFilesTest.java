package org.vexora.toolboxes.quillmorph.snapshot;

import static org.junit.Assert.assertEquals;
import static org.junit.Assume.assumeTrue;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import java.util.Collection;
import java.util.List;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/**
 * Which files are trusted like the converter's jar: the file and every
 * folder up to the root. The rows for a user who is not root have their
 * fixture made by root in a folder of nobody's, under a folder of root's
 * own in /run (wherever the checkout is: under /tmp, which is sticky, or
 * /root, which nobody can enter), and are checked, with copies of the two
 * jars the check needs, in a virtual machine that runs as nobody.
 */
@RunWith(Parameterized.class)
public class TrustedFilesTest {
    private static final boolean ROOT = "root".equals(System.getProperty("user.name"));
    private static final Path SETPRIV = Path.of("/usr/bin/setpriv");

    /** Who makes the fixture and who checks it. */
    private enum Who {
        /** The user running the tests, in their own folder. */
        USER,
        /** Root makes files of another user; root checks. */
        ROOT,
        /** Root makes the fixture in nobody's folder; nobody checks. */
        NOBODY
    }

    /** Makes the file to check under a folder of the user's own; DIR in the reason stands for that folder. */
    private interface Fixture {
        Path make(Path folder) throws Exception;
    }

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("the user's own file in the user's own folders", Who.USER, null,
                folder -> file(folder, "rw-r--r--")),
            row("a file its group may write", Who.USER, "it is writable by its group or by others",
                folder -> file(folder, "rw-rw-r--")),
            row("a file others may write", Who.USER, "it is writable by its group or by others",
                folder -> file(folder, "rw-r--rw-")),
            row("a folder above that others may write", Who.USER, "its directory DIR/above is writable by others",
                folder -> file(mode(Files.createDirectories(folder.resolve("above/sub")).getParent(), "rwxrwxrwx")
                    .resolve("sub"), "rw-r--r--")),
            row("a folder above that its group may write", Who.USER, "its directory DIR/above is writable by others",
                folder -> file(mode(Files.createDirectories(folder.resolve("above/sub")).getParent(), "rwxrwxr-x")
                    .resolve("sub"), "rw-r--r--")),
            row("the user's own file in a sticky folder", Who.USER, null,
                folder -> file(sticky(Files.createDirectory(folder.resolve("sticky"))), "rw-r--r--")),
            row("a file of another user", Who.ROOT, "it belongs to nobody, not to root",
                folder -> owned(file(folder, "rw-r--r--"), "nobody")),
            row("another user's file in a sticky folder is refused for its owner", Who.ROOT, "it belongs to nobody, not to root",
                folder -> owned(file(sticky(Files.createDirectory(folder.resolve("sticky"))), "rw-r--r--"), "nobody")),
            row("a folder of another user above", Who.ROOT, "its directory DIR/theirs belongs to nobody, not to root",
                folder -> file(owned(Files.createDirectories(folder.resolve("theirs/sub")).getParent(), "nobody")
                    .resolve("sub"), "rw-r--r--")),
            row("root's file in the user's folder, for a user who is not root", Who.NOBODY, null,
                folder -> file(folder, "rw-r--r--")),
            row("root's folder in the user's sticky folder, for a user who is not root", Who.NOBODY,
                "its directory DIR/sticky is writable by others and DIR/sticky/roots is not nobody's",
                folder -> file(Files.createDirectory(sticky(owned(Files.createDirectory(folder.resolve("sticky")),
                    "nobody")).resolve("roots")), "rw-r--r--")),
            row("another user's file for a user who is not root", Who.NOBODY,
                "it belongs to daemon, not to root or to nobody",
                folder -> owned(file(folder, "rw-r--r--"), "daemon")));
    }

    private static Object[] row(String name, Who who, String reason, Fixture fixture) {
        return new Object[] {name, who, reason, fixture};
    }

    private static Path file(Path folder, String mode) throws Exception {
        return mode(Files.writeString(folder.resolve("trusted.snapshot"), "x"), mode);
    }

    private static Path mode(Path path, String mode) throws Exception {
        return Files.setPosixFilePermissions(path, PosixFilePermissions.fromString(mode));
    }

    private static Path sticky(Path folder) throws Exception {
        Files.setAttribute(folder, "unix:mode", 01777);
        return folder;
    }

    private static Path owned(Path path, String user) throws Exception {
        UserPrincipal owner = path.getFileSystem().getUserPrincipalLookupService().lookupPrincipalByName(user);
        return Files.setOwner(path, owner);
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public Who who;
    @Parameterized.Parameter(2)
    public String reason;
    @Parameterized.Parameter(3)
    public Fixture fixture;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder(new File(System.getProperty("quillmorph.test.scratch", ".")));

    @Test
    public void trustsOnlyWhatNobodyElseCanSwap() throws Exception {
        if (who != Who.USER && !ROOT) {
            skip("files of another user need root to make");
        }
        if (who != Who.NOBODY) {
            check(folder.getRoot().toPath().toRealPath(), TrustedFiles::refusal);
            return;
        }
        if (!Files.isExecutable(SETPRIV)) {
            skip("checking as nobody needs " + SETPRIV);
        }
        Path own = mode(Files.createTempDirectory(NOBODYS_BASE, "quillmorph-trust-"), "rwxr-xr-x");
        try {
            String classPath = copyOfJarHolding(TrustedFiles.class, own) + File.pathSeparator
                + copyOfJarHolding(TrustedFilesProbe.class, own);
            Path root = owned(Files.createDirectory(own.resolve("nobodys")), "nobody");
            String base = refusalAsNobody(root, classPath);
            if (base != null) {
                skip("nobody does not trust " + root + ": " + base);
            }
            check(root, file -> refusalAsNobody(file, classPath));
        } finally {
            try (var walk = Files.walk(own)) {
                walk.sorted(java.util.Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
            }
        }
    }

    /** Where the rows checked as nobody are made: a folder that only root may write, up to the root. */
    private static final Path NOBODYS_BASE = Path.of("/run");

    private interface Check {
        String refusal(Path file) throws Exception;
    }

    private void check(Path root, Check check) throws Exception {
        Path file = fixture.make(root).toRealPath();
        assertEquals(reason == null ? null : reason.replace("DIR", root.toString()), check.refusal(file));
    }

    /** A row that cannot run here says so where the tests' output is read, then is skipped. */
    private void skip(String why) {
        System.err.println("TrustedFilesTest: the row \"" + name + "\" did not run: " + why);
        assumeTrue(why, false);
    }

    /** A copy, in folder, of the jar that holds type, which nobody may read wherever the build is. */
    private static String copyOfJarHolding(Class<?> type, Path folder) throws Exception {
        Path jar = Path.of(type.getProtectionDomain().getCodeSource().getLocation().toURI());
        Path copy = Files.copy(jar, folder.resolve(jar.getFileName()));
        return mode(copy, "rw-r--r--").toString();
    }

    /** TrustedFiles' refusal of file in a virtual machine run as nobody. */
    private static String refusalAsNobody(Path file, String classPath) throws Exception {
        Process probe = new ProcessBuilder(SETPRIV.toString(), "--reuid=nobody", "--regid=nogroup", "--clear-groups",
            Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-XX:-UsePerfData",
            "-cp", classPath, TrustedFilesProbe.class.getName(), file.toString())
            .redirectError(ProcessBuilder.Redirect.INHERIT).start();
        String said = new String(probe.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals("the probe ran as nobody", 0, probe.waitFor());
        return said.equals(TrustedFilesProbe.TRUSTED) ? null : said;
    }
}

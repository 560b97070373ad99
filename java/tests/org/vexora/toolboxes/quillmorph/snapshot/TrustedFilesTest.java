package org.vexora.toolboxes.quillmorph.snapshot;

import static org.junit.Assert.assertEquals;
import static org.junit.Assume.assumeTrue;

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

/** Which files are trusted like the converter's jar: the file and every folder up to the root. */
@RunWith(Parameterized.class)
public class TrustedFilesTest {
    private static final boolean ROOT = "root".equals(System.getProperty("user.name"));

    /** Makes the file to check under a folder of the user's own; DIR in the reason stands for that folder. */
    private interface Fixture {
        Path make(Path folder) throws Exception;
    }

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("the user's own file in the user's own folders", false, null,
                folder -> file(folder, "rw-r--r--")),
            row("a file its group may write", false, "it is writable by its group or by others",
                folder -> file(folder, "rw-rw-r--")),
            row("a file others may write", false, "it is writable by its group or by others",
                folder -> file(folder, "rw-r--rw-")),
            row("a folder above that others may write", false, "its directory DIR/above is writable by others",
                folder -> file(mode(Files.createDirectories(folder.resolve("above/sub")).getParent(), "rwxrwxrwx")
                    .resolve("sub"), "rw-r--r--")),
            row("a folder above that its group may write", false, "its directory DIR/above is writable by others",
                folder -> file(mode(Files.createDirectories(folder.resolve("above/sub")).getParent(), "rwxrwxr-x")
                    .resolve("sub"), "rw-r--r--")),
            row("the user's own file in a sticky folder", false, null,
                folder -> file(sticky(Files.createDirectory(folder.resolve("sticky"))), "rw-r--r--")),
            row("a file of another user", true, "it belongs to nobody, not to root",
                folder -> owned(file(folder, "rw-r--r--"), "nobody")),
            row("another user's file in a sticky folder", true, "it belongs to nobody, not to root",
                folder -> owned(file(sticky(Files.createDirectory(folder.resolve("sticky"))), "rw-r--r--"), "nobody")),
            row("a folder of another user above", true, "its directory DIR/theirs belongs to nobody, not to root",
                folder -> file(owned(Files.createDirectories(folder.resolve("theirs/sub")).getParent(), "nobody")
                    .resolve("sub"), "rw-r--r--")));
    }

    private static Object[] row(String name, boolean needsRoot, String reason, Fixture fixture) {
        return new Object[] {name, needsRoot, reason, fixture};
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
    public boolean needsRoot;
    @Parameterized.Parameter(2)
    public String reason;
    @Parameterized.Parameter(3)
    public Fixture fixture;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void trustsOnlyWhatNobodyElseCanSwap() throws Exception {
        assumeTrue("files of another user need root to make", !needsRoot || ROOT);
        Path root = folder.getRoot().toPath().toRealPath();
        Path file = fixture.make(root).toRealPath();
        assertEquals(reason == null ? null : reason.replace("DIR", root.toString()), TrustedFiles.refusal(file));
    }
}

package org.vexora.toolboxes.quillmorph.snapshot;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFileAttributes;
import java.nio.file.attribute.PosixFilePermission;
import java.util.Set;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Whether a file may be trusted like the converter's own jar, as a login
 * trusts its files: what is read from it runs as code in the interpreter.
 * The file must belong to root or to the user running the interpreter and
 * be writable by neither its group nor others, and so must every directory
 * from its own, after symbolic links, up to the root, so that nobody else
 * can swap anything on the path between the check and the read. A
 * directory others may write is allowed only with the sticky bit (like
 * /tmp), and then only above what is the user's own. On a file system
 * without POSIX permissions nothing is refused.
 */
final class TrustedFiles {
    private static final int STICKY = 01000;

    private TrustedFiles() {
    }

    /**
     * Why file cannot be trusted, or null when it can; file must be a real
     * path (no symbolic link on it), and the one then read.
     */
    static String refusal(Path file) {
        String user = System.getProperty("user.name");
        try {
            PosixFileAttributes attributes;
            try {
                attributes = Files.readAttributes(file, PosixFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
            } catch (UnsupportedOperationException e) {
                return null;
            }
            String refused = ownerRefusal(attributes, user);
            if (refused != null) {
                return say("it %s", refused);
            }
            if (othersMayWrite(attributes)) {
                return say("it is writable by its group or by others");
            }
            Path below = file;
            PosixFileAttributes belowAttributes = attributes;
            for (Path directory = file.getParent(); directory != null; directory = directory.getParent()) {
                PosixFileAttributes folder = Files.readAttributes(directory, PosixFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
                refused = ownerRefusal(folder, user);
                if (refused != null) {
                    return say("its directory %s %s", directory, refused);
                }
                if (othersMayWrite(folder)) {
                    if (((Integer) Files.getAttribute(directory, "unix:mode", LinkOption.NOFOLLOW_LINKS) & STICKY) == 0) {
                        return say("its directory %s is writable by others", directory);
                    }
                    if (!belowAttributes.owner().getName().equals(user)) {
                        return say("its directory %s is writable by others and %s is not %s's", directory, below,
                            user);
                    }
                }
                below = directory;
                belowAttributes = folder;
            }
            return null;
        } catch (IOException | UnsupportedOperationException | IllegalArgumentException e) {
            return say("its owner and permissions cannot be read (%s)", e.getMessage());
        }
    }

    /** Why a file or directory of this owner cannot be trusted, or null. */
    private static String ownerRefusal(PosixFileAttributes attributes, String user) {
        String owner = attributes.owner().getName();
        if (owner.equals(user) || owner.equals("root")) {
            return null;
        }
        return user.equals("root") ? say("belongs to %s, not to root", owner) : say("belongs to %s, not to root or to %s", owner, user);
    }

    private static boolean othersMayWrite(PosixFileAttributes attributes) {
        Set<PosixFilePermission> permissions = attributes.permissions();
        return permissions.contains(PosixFilePermission.GROUP_WRITE) || permissions.contains(PosixFilePermission.OTHERS_WRITE);
    }
}

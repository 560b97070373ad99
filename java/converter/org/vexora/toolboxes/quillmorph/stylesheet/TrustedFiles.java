package org.vexora.toolboxes.quillmorph.stylesheet;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFileAttributes;
import java.nio.file.attribute.PosixFilePermission;
import java.util.Set;

/**
 * Whether a file may be trusted like the converter's own jar: what is read
 * from it runs as code in the interpreter. It must belong to root or to the
 * user running the interpreter, be writable by neither its group nor
 * others, and lie, after symbolic links, in a directory that others cannot
 * write, or in one with the sticky bit (like /tmp) when the file is the
 * user's own. On a file system without POSIX permissions nothing is refused.
 */
final class TrustedFiles {
    private static final int STICKY = 01000;

    private TrustedFiles() {
    }

    /** Why file cannot be trusted, or null when it can. */
    static String refusal(Path file) {
        try {
            Path real = file.toRealPath();
            PosixFileAttributes attributes;
            try {
                attributes = Files.readAttributes(real, PosixFileAttributes.class);
            } catch (UnsupportedOperationException e) {
                return null;
            }
            String owner = attributes.owner().getName();
            String user = System.getProperty("user.name");
            boolean users = owner.equals(user);
            if (!users && !owner.equals("root")) {
                return "it belongs to " + owner + ", not to " + (user.equals("root") ? "root" : "root or to " + user);
            }
            Set<PosixFilePermission> permissions = attributes.permissions();
            if (permissions.contains(PosixFilePermission.GROUP_WRITE)
                || permissions.contains(PosixFilePermission.OTHERS_WRITE)) {
                return "it is writable by its group or by others";
            }
            Path directory = real.getParent();
            if (directory != null
                && Files.readAttributes(directory, PosixFileAttributes.class).permissions()
                    .contains(PosixFilePermission.OTHERS_WRITE)) {
                int mode = (Integer) Files.getAttribute(directory, "unix:mode");
                if ((mode & STICKY) == 0) {
                    return "its directory " + directory + " is writable by others";
                }
                if (!users) {
                    return "its directory " + directory + " is writable by others and the file is not " + user + "'s";
                }
            }
            return null;
        } catch (IOException | UnsupportedOperationException | IllegalArgumentException e) {
            return "its owner and permissions cannot be read (" + e.getMessage() + ")";
        }
    }
}

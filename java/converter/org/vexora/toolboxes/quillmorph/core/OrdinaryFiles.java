package org.vexora.toolboxes.quillmorph.core;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Set;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Whether a regular file that a page names (an image, a page beside it) is
 * one that reading cannot hang on. The kernel's pseudo file systems have
 * "regular" files whose read waits for events (/proc/kmsg) or runs without
 * end, most of them claiming size 0; no image or page is empty, so a file
 * of size 0 or on such a file system is never read.
 */
public final class OrdinaryFiles {
    private static final Set<String> PSEUDO = Set.of("proc", "sysfs", "devtmpfs", "devpts", "debugfs",
        "tracefs", "securityfs", "configfs", "cgroup", "cgroup2", "pstore", "bpf", "efivarfs", "fusectl",
        "mqueue", "binfmt_misc", "autofs", "hugetlbfs", "rpc_pipefs", "nsfs");

    private OrdinaryFiles() {
    }

    /** Why the regular file at file, with attributes, is not read (as "is empty"), or null when it may be. */
    public static String refusal(Path file, BasicFileAttributes attributes) {
        if (attributes.size() == 0) {
            return say("is empty");
        }
        try {
            String type = kernelFileSystem(file);
            return type != null ? say("lies on the kernel's %s file system", type) : null;
        } catch (IOException | SecurityException e) {
            return say("cannot be read: its file system cannot be told (%s)", e.getMessage());
        }
    }

    /** The type of the kernel's file system that file lies on, or null for an ordinary one. */
    public static String kernelFileSystem(Path file) throws IOException {
        if (onBlockDevice(file)) {
            return null;
        }
        String type = Files.getFileStore(file).type();
        return PSEUDO.contains(type) ? type : null;
    }

    /**
     * True when file lies on a file system of a block device, which none of
     * the kernel's pseudo file systems is: each of theirs has an unnamed
     * device (major number 0), bind mounts included. Telling this takes one
     * stat, where the file store's type reads and parses the whole mount
     * table, at every page, sibling and image a folder's conversion checks.
     */
    private static boolean onBlockDevice(Path file) throws IOException {
        Object device;
        try {
            device = Files.getAttribute(file, "unix:dev");
        } catch (UnsupportedOperationException | IllegalArgumentException e) {
            return false;
        }
        // The major number as glibc's major() takes it from st_dev.
        long dev = (Long) device;
        return (((dev >>> 8) & 0xfff) | ((dev >>> 32) & ~0xfffL)) != 0;
    }
}

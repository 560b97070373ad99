package org.vexora.toolboxes.quillmorph.core;

import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.nio.channels.Channels;
import java.nio.channels.ClosedByInterruptException;
import java.nio.channels.FileChannel;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Set;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import java.util.concurrent.atomic.AtomicReference;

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

    /**
     * How long an open may take: a regular file opens at once, and a FIFO
     * put in its place after it was checked waits for a writer for ever.
     */
    private static final long OPEN_SECONDS = 5;
    /** The threads that open files; one that a FIFO holds is left to it, and others take its place. */
    private static final ExecutorService OPENERS = Executors.newCachedThreadPool(task -> {
        Thread thread = new Thread(task, "quillmorph open");
        thread.setDaemon(true);
        return thread;
    });

    private OrdinaryFiles() {
    }

    /**
     * Opens the file at file, checked before as a regular file, for reading,
     * so that what may have been put in its place since cannot hang the
     * reader: the open runs on a thread of its own and is given up after
     * OPEN_SECONDS or when the caller is interrupted; what it opened must
     * be able to seek, which neither a FIFO nor a socket can, and is read as
     * empty when it claims no size, as a device does. Nothing then waits: a
     * regular file's reads always end.
     */
    public static InputStream open(Path file) throws IOException {
        return open(file, TimeUnit.SECONDS.toNanos(OPEN_SECONDS));
    }

    /** The same, given up after waitNanos (at most OPEN_SECONDS): what a page's deadline leaves it. */
    public static InputStream open(Path file, long waitNanos) throws IOException {
        long wait = Math.max(0, Math.min(waitNanos, TimeUnit.SECONDS.toNanos(OPEN_SECONDS)));
        // Whoever comes second, the open that ends or the caller that gives up, closes what was opened.
        AtomicReference<Object> opened = new AtomicReference<>();
        Future<?> opening = OPENERS.submit(() -> {
            FileChannel channel = FileChannel.open(file, StandardOpenOption.READ);
            if (!opened.compareAndSet(null, channel)) {
                channel.close();
            }
            return null;
        });
        try {
            opening.get(wait, TimeUnit.NANOSECONDS);
        } catch (InterruptedException e) {
            abandon(opened);
            Thread.currentThread().interrupt();
            throw new InterruptedIOException(say("%s was not opened, as the conversion was interrupted", file));
        } catch (TimeoutException e) {
            abandon(opened);
            throw new IOException(say("%s was not opened within %d seconds: something that waits, such as a FIFO, "
                + "has taken the place of the file", file, TimeUnit.NANOSECONDS.toSeconds(wait)));
        } catch (ExecutionException e) {
            throw e.getCause() instanceof IOException ? (IOException) e.getCause() : new IOException(e.getCause());
        }
        FileChannel channel = (FileChannel) opened.get();
        // A channel closes itself when an interrupted thread uses it: the interruption is the conversion's.
        if (Thread.currentThread().isInterrupted()) {
            channel.close();
            throw new InterruptedIOException(say("%s was not opened, as the conversion was interrupted", file));
        }
        long size;
        try {
            channel.position(0);
            size = channel.size();
        } catch (ClosedByInterruptException e) {
            throw new InterruptedIOException(say("%s was not opened, as the conversion was interrupted", file));
        } catch (IOException e) {
            // It cannot seek: a FIFO or a socket.
            channel.close();
            throw new IOException(say("%s is no longer a regular file: something else has taken its place", file));
        }
        if (size > 0) {
            return Channels.newInputStream(channel);
        }
        // An empty file, or a device that claims to be (/dev/zero would read for ever): nothing is read.
        channel.close();
        return InputStream.nullInputStream();
    }

    private static final Object ABANDONED = new Object();

    private static void abandon(AtomicReference<Object> opened) throws IOException {
        if (!opened.compareAndSet(null, ABANDONED)) {
            ((FileChannel) opened.get()).close();
        }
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

package org.vexora.toolboxes.quillmorph.core;

import java.io.FilterOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.AccessDeniedException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.time.Duration;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Where one page is written. The page goes to a temporary file beside the
 * file that will hold it, and replaces that file in one rename only when it
 * is complete, so that a failed or interrupted conversion leaves the old page
 * as it was. Like shell redirection, a symbolic link is written through: the
 * page lands in the link's target, and the link stays.
 */
public final class PageOutput implements AutoCloseable {
    /** Temporary files of the conversions in flight, removed should the virtual machine shut down. */
    private static final Set<Path> IN_FLIGHT = ConcurrentHashMap.newKeySet();
    /** Folders whose leftover temporary files this virtual machine has removed. */
    private static final Set<Path> SWEPT = ConcurrentHashMap.newKeySet();
    /**
     * How our temporary files begin: with this process's id, which the sweep
     * of another reads to leave them alone while it runs; the JDK adds a
     * random number of digits.
     */
    private static final String TEMPORARY_PREFIX = ".quillmorph-" + ProcessHandle.current().pid() + "-";
    private static final Pattern TEMPORARY_NAME = Pattern.compile("\\.quillmorph-([0-9]{1,19})-[0-9]{1,20}\\.tmp");
    /** A leftover younger than this may be a page that a paused or slow machine still writes. */
    private static final Duration LEFTOVER_AGE = Duration.ofHours(1);

    static {
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            for (Path temporary : IN_FLIGHT) {
                deleteQuietly(temporary);
            }
        }, "quillmorph temporary files"));
    }

    private final Path output;
    private final Path target;
    private final Path temporary;
    private final String what;
    private final WatchedStream stream;
    private boolean committed;

    private PageOutput(Path output, Path target, Path temporary, String what, WatchedStream stream) {
        this.output = output;
        this.target = target;
        this.temporary = temporary;
        this.what = what;
        this.stream = stream;
    }

    /**
     * The file that output names, after following symbolic links, checked
     * so that nothing is made or touched when it cannot be replaced.
     */
    public static Path target(Path output) throws ConversionException {
        return target(output, true);
    }

    /**
     * The file that output names, checked as {@link #target(Path)} does;
     * without followLinks, for a file whose name the converter chose (a page
     * of a folder), a symbolic link there is refused, not written through:
     * the user named the folder only, and whoever could put the link there
     * would choose what the page overwrites. A link put there after this
     * check is replaced by the page, as a rename replaces a link itself.
     */
    public static Path target(Path output, boolean followLinks) throws ConversionException {
        if (output.toString().isEmpty()) {
            throw new ConversionException(say("The output path is empty"));
        }
        Path target = output;
        if (!followLinks && Files.isSymbolicLink(output)) {
            throw new ConversionException(say("The output %s is a symbolic link (to %s): the pages of a folder are "
                + "written as files of their own, never through a link", output, linkText(output)));
        }
        if (Files.isSymbolicLink(output)) {
            if (!Files.exists(output)) {
                throw new ConversionException(say("The output %s is a symbolic link to %s, which does not exist",
                    output, linkText(output)));
            }
            try {
                target = output.toRealPath();
            } catch (IOException e) {
                throw new ConversionException(say("The output %s cannot be followed: %s", output, e.getMessage()), e);
            }
        }
        Refusal refusal = refusal(target);
        if (refusal == Refusal.DIRECTORY) {
            throw new ConversionException(say("The output %s is a directory, not a file", output));
        }
        if (refusal == Refusal.NOT_REGULAR) {
            throw new ConversionException(say("The output %s is not a regular file", output));
        }
        if (refusal == Refusal.NOT_WRITABLE) {
            throw new ConversionException(say("The output file %s cannot be written", output));
        }
        Path directory = target.toAbsolutePath().getParent();
        if (directory == null || !Files.exists(directory)) {
            throw new ConversionException(say("The output directory %s does not exist", directory));
        }
        if (!Files.isDirectory(directory)) {
            throw new ConversionException(say("The output directory %s is not a directory", directory));
        }
        return target;
    }

    /** Why a rename must not replace target; null when it may, or when there is none. */
    public enum Refusal { DIRECTORY, NOT_REGULAR, NOT_WRITABLE, SYMBOLIC_LINK }

    /**
     * Whether the file at target may be replaced: it must be a regular file
     * that the caller may write, since a rename would replace one whose own
     * permissions refuse writing. With NOFOLLOW_LINKS, a link is refused.
     */
    public static Refusal refusal(Path target, LinkOption... options) {
        if (options.length > 0 && Files.isSymbolicLink(target)) {
            return Refusal.SYMBOLIC_LINK;
        }
        if (Files.isDirectory(target, options)) {
            return Refusal.DIRECTORY;
        }
        if (!Files.exists(target, options)) {
            return null;
        }
        if (!Files.isRegularFile(target, options)) {
            return Refusal.NOT_REGULAR;
        }
        return Files.isWritable(target) ? null : Refusal.NOT_WRITABLE;
    }

    /**
     * Makes the temporary file for target, the result of {@link #target}.
     * The first page a virtual machine writes into a folder also removes
     * the temporary files there that a conversion ended by force left
     * behind: see {@link #removeLeftovers}.
     */
    public static PageOutput open(Path output, Path target) throws ConversionException {
        PageOutput page = open(output, target, say("The page"), null);
        Path directory = page.temporary.getParent();
        if (SWEPT.add(directory)) {
            removeLeftovers(directory, page.temporary);
        }
        return page;
    }

    /**
     * Removes the leftovers in directory: temporary files of ours alone (by
     * the whole form of their name, {@link #TEMPORARY_PREFIX}, not a
     * pattern a user's file could match), regular files of this user,
     * whose process has ended, and older than {@link #LEFTOVER_AGE}
     * whatever this conversion's own time limit, as another process, or
     * another machine sharing the folder, may allow its pages longer.
     */
    private static void removeLeftovers(Path directory, Path own) {
        long before = System.currentTimeMillis() - LEFTOVER_AGE.toMillis();
        try (DirectoryStream<Path> leftovers = Files.newDirectoryStream(directory, ".quillmorph-*.tmp")) {
            Object user = Files.getAttribute(own, "unix:uid", LinkOption.NOFOLLOW_LINKS);
            for (Path leftover : leftovers) {
                Matcher name = TEMPORARY_NAME.matcher(leftover.getFileName().toString());
                if (!name.matches() || processAlive(name.group(1))) {
                    continue;
                }
                BasicFileAttributes attributes =
                    Files.readAttributes(leftover, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
                if (attributes.isRegularFile() && attributes.lastModifiedTime().toMillis() < before
                    && user.equals(Files.getAttribute(leftover, "unix:uid", LinkOption.NOFOLLOW_LINKS))) {
                    deleteQuietly(leftover);
                }
            }
        } catch (IOException | UnsupportedOperationException | IllegalArgumentException e) {
            // Only tidiness is at stake; the page is written all the same.
        }
    }

    /** Whether the process of that id runs; a number too long for one names none. */
    private static boolean processAlive(String id) {
        try {
            return ProcessHandle.of(Long.parseLong(id)).map(ProcessHandle::isAlive).orElse(false);
        } catch (NumberFormatException e) {
            return false;
        }
    }

    /**
     * Makes the temporary file for a file the page brings along (an image),
     * which messages name as what ("The image"); target must have passed {@link #refusal}. Like
     * cp, the copy takes the permissions of source, under the umask, so that
     * a private file stays private; with source null, those of the page
     * it replaces, or for a new page what shell redirection gives, read and
     * write for all under the umask.
     */
    public static PageOutput open(Path output, Path target, String what, Path source) throws ConversionException {
        Path directory = target.toAbsolutePath().getParent();
        Path temporary;
        Set<PosixFilePermission> mode = null;
        boolean replacing = source == null && Files.exists(target);
        try {
            if (source != null) {
                mode = Files.getPosixFilePermissions(source);
            } else if (!replacing) {
                mode = PosixFilePermissions.fromString("rw-rw-rw-");
            }
        } catch (UnsupportedOperationException | IOException e) {
            // Without POSIX permissions on the source, the copy is private to its owner.
            mode = PosixFilePermissions.fromString("rw-------");
        }
        try {
            // A short name of fixed length: the output's own name may take all a name can hold. The
            // mode a file is made with passes the umask, as any file a program makes does.
            temporary = mode == null || !posix(directory) ? Files.createTempFile(directory, TEMPORARY_PREFIX, ".tmp")
                : Files.createTempFile(directory, TEMPORARY_PREFIX, ".tmp", PosixFilePermissions.asFileAttribute(mode));
        } catch (AccessDeniedException e) {
            throw new ConversionException(say("The output directory %s cannot be written", directory));
        } catch (IOException e) {
            throw new ConversionException(say("The output directory %s cannot be written: %s", directory,
                e.getMessage()), e);
        }
        IN_FLIGHT.add(temporary);
        try {
            try {
                if (replacing) {
                    Files.setPosixFilePermissions(temporary, Files.getPosixFilePermissions(target));
                }
            } catch (UnsupportedOperationException e) {
                // Not a POSIX file system: the platform's defaults stand.
            }
            // Not truncated: the file is new and empty, and ext4 writes back at close a file that was
            // truncated to nothing (its guard for files rewritten in place), a page's cost over again.
            return new PageOutput(output, target, temporary, what,
                new WatchedStream(Files.newOutputStream(temporary, StandardOpenOption.WRITE)));
        } catch (IOException e) {
            forget(temporary);
            throw new ConversionException(say("%s could not be written to %s: %s", what, output, e.getMessage()), e);
        }
    }

    private static boolean posix(Path directory) {
        return directory.getFileSystem().supportedFileAttributeViews().contains("posix");
    }

    public OutputStream stream() {
        return stream;
    }

    /** The failure that writing met, which a transformer reports only as its own. */
    public ConversionException writeFailure() {
        IOException failure = stream.failure;
        return failure == null ? null
            : new ConversionException(say("%s could not be written to %s: %s", what, output,
                failure.getMessage()), failure);
    }

    /** Puts the complete page in place of the target. */
    public void commit() throws ConversionException {
        try {
            stream.close();
            if (stream.failure != null) {
                throw writeFailure();
            }
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            committed = true;
        } catch (IOException e) {
            throw new ConversionException(say("%s could not be written to %s: %s", what, output, e.getMessage()), e);
        } finally {
            IN_FLIGHT.remove(temporary);
        }
    }

    /** Removes the temporary file unless the page has been put in place. */
    @Override
    public void close() {
        try {
            stream.close();
        } catch (IOException e) {
            // The page is abandoned; the failure being reported is the one that matters.
        }
        if (!committed) {
            forget(temporary);
        }
    }

    private static void forget(Path temporary) {
        deleteQuietly(temporary);
        IN_FLIGHT.remove(temporary);
    }

    private static String linkText(Path link) {
        try {
            return Files.readSymbolicLink(link).toString();
        } catch (IOException e) {
            return say("an unreadable target");
        }
    }

    private static void deleteQuietly(Path path) {
        try {
            Files.deleteIfExists(path);
        } catch (IOException e) {
            // The conversion has failed already; that failure is the one to report.
        }
    }

    /** Keeps the first write failure, which the transformer would wrap as a failure of the page. */
    private static final class WatchedStream extends FilterOutputStream {
        IOException failure;
        private boolean closed;

        WatchedStream(OutputStream out) {
            super(out);
        }

        @Override
        public void write(int b) throws IOException {
            try {
                out.write(b);
            } catch (IOException e) {
                throw record(e);
            }
        }

        @Override
        public void write(byte[] bytes, int offset, int length) throws IOException {
            try {
                out.write(bytes, offset, length);
            } catch (IOException e) {
                throw record(e);
            }
        }

        @Override
        public void flush() throws IOException {
            try {
                out.flush();
            } catch (IOException e) {
                throw record(e);
            }
        }

        @Override
        public void close() throws IOException {
            if (closed) {
                return;
            }
            closed = true;
            try {
                out.close();
            } catch (IOException e) {
                throw record(e);
            }
        }

        private IOException record(IOException e) {
            if (failure == null) {
                failure = e;
            }
            return e;
        }
    }
}

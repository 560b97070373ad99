package org.vexora.toolboxes.quillmorph.page;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
import java.security.DigestInputStream;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.Arrays;
import java.util.HexFormat;

import org.vexora.toolboxes.quillmorph.core.OrdinaryFiles;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * An image that a page names, read as a browser would show it: a regular
 * file, after symbolic links, of at most a size limit, whose first bytes are
 * those of PNG, JPEG, GIF, WebP, AVIF, BMP or ICO, or an SVG document
 * that carries no script. Anything else is refused with the reason, so that
 * a page cannot make the converter copy a secret, a device or an endless
 * file into the help tree.
 */
final class ImageFile {
    /** A file that is not copied, and why. */
    static final class Refused extends Exception {
        private static final long serialVersionUID = 1L;

        Refused(String reason) {
            super(reason);
        }
    }

    final Path source;
    final ImageKind kind;
    final byte[] digest;
    /** Bytes the image had when it was read. */
    private final long size;
    /** Bytes an image may have. */
    private final long limit;

    private ImageFile(Path source, ImageKind kind, byte[] digest, long size, long limit) {
        this.source = source;
        this.kind = kind;
        this.digest = digest;
        this.size = size;
        this.limit = limit;
    }

    /** Reads source whole, once, to tell what it is and what it holds; it may have at most limit bytes. */
    static ImageFile read(Path source, long limit) throws Refused {
        Path file = regularFile(source, limit);
        try (CountedStream in = open(file, limit)) {
            ImageKind kind = ImageKind.of(in);
            in.drain();
            return new ImageFile(file, kind, in.digest(), in.count, limit);
        } catch (TooLarge e) {
            throw new Refused(say("is larger than %d bytes", limit));
        } catch (IOException e) {
            throw new Refused(say("cannot be read: %s", e.getMessage()));
        }
    }

    /**
     * Streams the image into out and checks that what was written is what
     * was read when the page was converted.
     */
    void copyTo(java.io.OutputStream out) throws Refused, IOException {
        Path file = regularFile(source, limit);
        try (CountedStream in = open(file, limit)) {
            in.transferTo(out);
            if (!Arrays.equals(in.digest(), digest)) {
                throw new Refused(say("changed while the page was converted"));
            }
        } catch (TooLarge e) {
            throw new Refused(say("is larger than %d bytes", limit));
        }
    }

    /** True when file holds exactly this image; read by streaming, never whole. */
    boolean sameAs(Path file) throws IOException {
        // A file of another size is another image, however large it claims to be.
        if (Files.size(file) != size) {
            return false;
        }
        try (CountedStream in = new CountedStream(OrdinaryFiles.open(file), size)) {
            in.drain();
            return Arrays.equals(in.digest(), digest);
        } catch (TooLarge e) {
            return false;
        }
    }

    /** Hexadecimal digits of the content's digest, enough to keep different images apart. */
    String shortDigest() {
        return HexFormat.of().formatHex(digest, 0, 6);
    }

    private static Path regularFile(Path source, long limit) throws Refused {
        BasicFileAttributes attributes;
        try {
            attributes = Files.readAttributes(source, BasicFileAttributes.class);
        } catch (NoSuchFileException e) {
            throw new Refused(Files.isSymbolicLink(source)
                ? say("is a symbolic link to a file that does not exist")
                : say("does not exist (looked for %s)", source));
        } catch (AccessDeniedException e) {
            throw new Refused(say("cannot be read (looked for %s)", source));
        } catch (FileSystemException e) {
            throw new Refused(say("cannot be read: %s", e.getReason() != null ? e.getReason() : e.getMessage()));
        } catch (IOException e) {
            throw new Refused(say("cannot be read: %s", e.getMessage()));
        }
        // Opening a FIFO, a device or a file of the kernel's could wait for ever or read without end.
        if (attributes.isDirectory()) {
            throw new Refused(say("is a directory, not an image"));
        }
        if (!attributes.isRegularFile()) {
            throw new Refused(say("is not a regular file"));
        }
        if (attributes.size() > limit) {
            throw new Refused(say("is larger than %d bytes", limit));
        }
        Path real;
        try {
            real = source.toRealPath();
        } catch (IOException e) {
            throw new Refused(say("cannot be read: %s", e.getMessage()));
        }
        String unordinary = OrdinaryFiles.refusal(real, attributes);
        if (unordinary != null) {
            throw new Refused(unordinary);
        }
        return real;
    }

    private static CountedStream open(Path file, long limit) throws Refused {
        try {
            return new CountedStream(OrdinaryFiles.open(file), limit);
        } catch (AccessDeniedException e) {
            throw new Refused(say("cannot be read (looked for %s)", file));
        } catch (IOException e) {
            throw new Refused(say("cannot be read: %s", e.getMessage()));
        }
    }

    /** A file that grew past the limit while it was read. */
    static final class TooLarge extends IOException {
        private static final long serialVersionUID = 1L;
    }

    /**
     * Digests what it reads and fails past its limit, whatever size the
     * file claims: some files of /proc say 0 and read without end.
     */
    static final class CountedStream extends DigestInputStream {
        private final long limit;
        private long count;

        CountedStream(InputStream in, long limit) {
            super(in, sha256());
            this.limit = limit;
        }

        @Override
        public int read() throws IOException {
            int value = super.read();
            if (value >= 0) {
                counted(1);
            }
            return value;
        }

        @Override
        public int read(byte[] bytes, int offset, int length) throws IOException {
            int read = super.read(bytes, offset, length);
            if (read > 0) {
                counted(read);
            }
            return read;
        }

        void drain() throws IOException {
            byte[] buffer = new byte[64 * 1024];
            while (read(buffer, 0, buffer.length) >= 0) {
                // Only the digest and the count matter.
            }
        }

        byte[] digest() {
            return getMessageDigest().digest();
        }

        private void counted(int bytes) throws IOException {
            count += bytes;
            if (count > limit) {
                throw new TooLarge();
            }
        }

        private static MessageDigest sha256() {
            try {
                return MessageDigest.getInstance("SHA-256");
            } catch (NoSuchAlgorithmException e) {
                throw new IllegalStateException("every Java platform has SHA-256", e);
            }
        }
    }
}

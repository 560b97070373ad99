package org.vexora.toolboxes.quillmorph.snapshot;

import java.io.BufferedInputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.List;
import java.util.zip.CRC32;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * A snapshot's file: a header (what it was made of, the length and
 * checksum of what follows) and the payload, Kryo's bytes; beside it
 * FILE.classes, the classes that the payload may hold. Every length is
 * held against the file before anything is allocated, and the checksum
 * against the payload before it is read: a damaged graph might still read,
 * as a different stylesheet.
 */
final class SnapshotFile {
    // One format for the stylesheet's snapshot and the schema's.
    private static final String MAGIC = "quillmorph snapshot 3";

    final String key;
    final List<Path> modules;
    final byte[] payload;

    private SnapshotFile(String key, List<Path> modules, byte[] payload) {
        this.key = key;
        this.modules = modules;
        this.payload = payload;
    }

    /** The list of classes that the snapshot at location may hold. */
    static Path classList(Path location) {
        return location.resolveSibling(location.getFileName() + ".classes");
    }

    /** The snapshot in file, whose header and checksum hold. */
    static SnapshotFile read(Path file) throws IOException, SnapshotRefused {
        long size = Files.size(file);
        try (CountedInput counted = new CountedInput(new BufferedInputStream(Files.newInputStream(file)));
             DataInputStream in = new DataInputStream(counted)) {
            if (!MAGIC.equals(in.readUTF())) {
                throw new SnapshotRefused(say("it is not a snapshot"), false);
            }
            String key = in.readUTF();
            int count = in.readInt();
            // Each module's path takes two bytes at least.
            if (count < 0 || count > size / 2) {
                throw new SnapshotRefused(say("its header claims %d modules, more than the file holds", count), false);
            }
            List<Path> modules = new ArrayList<>();
            for (; count > 0; --count) {
                modules.add(Paths.get(in.readUTF()));
            }
            int payloadLength = in.readInt();
            long checksum = in.readLong();
            long left = size - counted.count;
            if (payloadLength < 0 || payloadLength != left) {
                throw new SnapshotRefused(say("its header claims a payload of %d bytes, where the file holds %d",
                    payloadLength, left), false);
            }
            byte[] payload = new byte[payloadLength];
            in.readFully(payload);
            if (crc(payload) != checksum) {
                throw new SnapshotRefused(say("its checksum does not match"), false);
            }
            return new SnapshotFile(key, modules, payload);
        }
    }

    /** The class names of a list's lines: blank lines name none. */
    static List<String> classNames(Path list) throws IOException {
        List<String> names = new ArrayList<>();
        for (String line : Files.readAllLines(list, StandardCharsets.UTF_8)) {
            if (!line.isEmpty()) {
                names.add(line);
            }
        }
        return names;
    }

    /** Writes payload, made of modules with key, as the snapshot at location, with the classes it may hold. */
    static void write(Path location, String key, List<Path> modules, byte[] payload, List<String> classNames)
        throws IOException {
        writeAtomically(classList(location), file -> file.write(String.join("\n", classNames).concat("\n")
            .getBytes(StandardCharsets.UTF_8)));
        writeAtomically(location, file -> {
            file.writeUTF(MAGIC);
            file.writeUTF(key);
            file.writeInt(modules.size());
            for (Path module : modules) {
                file.writeUTF(module.toString());
            }
            file.writeInt(payload.length);
            file.writeLong(crc(payload));
            file.write(payload);
        });
    }

    private static long crc(byte[] bytes) {
        CRC32 checksum = new CRC32();
        checksum.update(bytes);
        return checksum.getValue();
    }

    private interface Content {
        void writeTo(DataOutputStream file) throws IOException;
    }

    private static void writeAtomically(Path location, Content content) throws IOException {
        Path temporary = Files.createTempFile(location.toAbsolutePath().getParent(), ".snapshot-", ".tmp");
        try {
            try (DataOutputStream file = new DataOutputStream(Files.newOutputStream(temporary))) {
                content.writeTo(file);
            }
            Files.setPosixFilePermissions(temporary, PosixFilePermissions.fromString("rw-r--r--"));
            Files.move(temporary, location, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(temporary);
        }
    }

    /** Counts the bytes read through it, so that a length can be held against what is left. */
    private static final class CountedInput extends FilterInputStream {
        long count;

        CountedInput(InputStream in) {
            super(in);
        }

        @Override
        public int read() throws IOException {
            int value = super.read();
            count += value >= 0 ? 1 : 0;
            return value;
        }

        @Override
        public int read(byte[] bytes, int offset, int length) throws IOException {
            int read = super.read(bytes, offset, length);
            count += Math.max(read, 0);
            return read;
        }
    }
}

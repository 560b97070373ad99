package org.vexora.toolboxes.quillmorph.snapshot;

import com.esotericsoftware.kryo.Kryo;
import com.icl.saxon.PreparedStyleSheet;

import java.io.IOException;
import java.net.URISyntaxException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.Arrays;
import java.util.HexFormat;
import java.util.List;

/**
 * What a snapshot was made of: every input of the compilation (the
 * stylesheet modules, our jars, Kryo, Java and the DocBook setting), so
 * that a snapshot made of anything else is known to be stale.
 */
final class SnapshotKey {
    /** The jars' part of every key, read once: each snapshot's key holds it, and the jars are a megabyte. */
    private static String jars;

    private SnapshotKey() {
    }

    /** The key of a compilation of modules, the DocBook stylesheets at docbook, in this converter. */
    static String of(List<Path> modules, Path docbook) throws IOException {
        StringBuilder key = new StringBuilder();
        key.append(System.getProperty("java.vm.version")).append('\n');
        key.append(docbook).append('\n');
        key.append(jars());
        for (Path module : modules) {
            key.append(identity(module));
        }
        return key.toString();
    }

    /**
     * Our jars (the converter, the Saxon we build) by their content, so that
     * an installed tree may move; Kryo's by where it is. As this virtual
     * machine first found them: the classes it runs are those.
     */
    private static synchronized String jars() throws IOException {
        if (jars == null) {
            StringBuilder part = new StringBuilder();
            for (Class<?> type : Arrays.asList(SnapshotKey.class, PreparedStyleSheet.class)) {
                part.append(digest(jarOf(type))).append('\n');
            }
            jars = part.append(identity(jarOf(Kryo.class))).toString();
        }
        return jars;
    }

    static Path jarOf(Class<?> type) {
        try {
            return Paths.get(type.getProtectionDomain().getCodeSource().getLocation().toURI());
        } catch (URISyntaxException e) {
            throw new IllegalStateException(e);
        }
    }

    private static String digest(Path file) throws IOException {
        try {
            byte[] hash = MessageDigest.getInstance("SHA-256").digest(Files.readAllBytes(file));
            return HexFormat.of().formatHex(hash);
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException(e);
        }
    }

    private static String identity(Path file) throws IOException {
        if (!Files.exists(file)) {
            return file + " missing\n";
        }
        // By content: a same-size edit that keeps the file's time (touch -r) is a change, and a file touched
        // or copied anew with the same bytes is none. DocBook's modules digest in a few milliseconds.
        return file + " " + Files.size(file) + " " + digest(file) + "\n";
    }
}

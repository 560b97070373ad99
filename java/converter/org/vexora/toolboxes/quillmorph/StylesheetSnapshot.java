package org.vexora.toolboxes.quillmorph;

import com.esotericsoftware.kryo.Kryo;
import com.esotericsoftware.kryo.io.Input;
import com.esotericsoftware.kryo.io.Output;
import com.icl.saxon.PreparedStyleSheet;
import com.icl.saxon.om.NamePool;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.lang.reflect.Field;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HexFormat;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;
import java.util.zip.CRC32;

import javax.xml.transform.Templates;

/**
 * The compiled DocBook stylesheet, written at build time and read back by
 * the first page of a virtual machine, which then need not compile it (a
 * second and more). Purely an optimisation: the file starts with a key over
 * every input of the compilation, and a stale key, a missing or damaged file
 * or any failure while reading leaves the converter to compile, as it would
 * without the file.
 */
final class StylesheetSnapshot {
    /** Java system property that gives the snapshot's file. */
    static final String LOCATION_PROPERTY = "quillmorph.snapshot";
    /** With this property true, standard error says whether the snapshot was used, and if not, why. */
    static final String REPORT_PROPERTY = "quillmorph.snapshot.report";
    private static final String MAGIC = "quillmorph stylesheet snapshot 1";
    /** Saxon's node trees are deep: reading and writing them recurses far. */
    private static final long STACK_BYTES = 512L << 20;

    private StylesheetSnapshot() {
    }

    /** Builds the snapshot: java ... StylesheetSnapshot FILE, with the converter's own settings. */
    public static void main(String[] arguments) throws Exception {
        if (arguments.length != 1) {
            System.err.println("usage: StylesheetSnapshot FILE");
            System.exit(2);
        }
        List<Path> modules = new ArrayList<>();
        Templates templates = DocBookStylesheet.compile(modules);
        write(Paths.get(arguments[0]), (PreparedStyleSheet) templates, modules);
    }

    /** The compiled stylesheet from the configured file, or null when it cannot be used. */
    static Templates load(Path location) {
        String refused;
        long start = System.nanoTime();
        try {
            refused = refusal(location);
            if (refused == null) {
                try (DataInputStream in = new DataInputStream(Files.newInputStream(location))) {
                    refused = staleness(in);
                    if (refused == null) {
                        Templates templates = read(in);
                        report("compiled stylesheets read from " + location + " in "
                            + (System.nanoTime() - start) / 1_000_000 + " ms");
                        return templates;
                    }
                }
            }
        } catch (Throwable e) {
            // Whatever went wrong, compiling gives the same stylesheet.
            refused = "it could not be read (" + e + ")";
        }
        report("compiling the stylesheets: the snapshot " + location + " is not used, as " + refused);
        return null;
    }

    private static void report(String text) {
        if (Boolean.getBoolean(REPORT_PROPERTY)) {
            System.err.println("quillmorph: " + text);
        }
    }

    /** Why the snapshot cannot be used whatever it holds, or null. */
    private static String refusal(Path location) {
        if (!Files.isRegularFile(location)) {
            return "it does not exist";
        }
        if (!untouched(NamePool.getDefaultNamePool())) {
            // The restored stylesheet must bring its own default pool, which
            // would strand the names that others have put in the present one.
            return "Saxon's default name pool is already in use";
        }
        return null;
    }

    /** Reads the file's header: why it does not fit this converter, or null, leaving in at the payload. */
    private static String staleness(DataInputStream in) throws IOException {
        if (!MAGIC.equals(in.readUTF())) {
            return "it is not a snapshot";
        }
        String key = in.readUTF();
        List<Path> modules = new ArrayList<>();
        for (int count = in.readInt(); count > 0; --count) {
            modules.add(Paths.get(in.readUTF()));
        }
        return key.equals(key(modules)) ? null : "its stylesheets, jars or Java have changed since it was made";
    }

    /** Every input of the compilation: the modules, our jar, Saxon, Kryo, Java and the setting. */
    private static String key(List<Path> modules) throws IOException {
        StringBuilder key = new StringBuilder();
        key.append(System.getProperty("java.vm.version")).append('\n');
        key.append(DocBookStylesheet.location()).append('\n');
        // Our jar by its content, so that an installed tree may move; the
        // system's jars by where they are.
        key.append(digest(jarOf(StylesheetSnapshot.class))).append('\n');
        for (Class<?> type : Arrays.asList(PreparedStyleSheet.class, Kryo.class)) {
            key.append(identity(jarOf(type)));
        }
        for (Path module : modules) {
            key.append(identity(module));
        }
        return key.toString();
    }

    private static Path jarOf(Class<?> type) {
        try {
            return Paths.get(type.getProtectionDomain().getCodeSource().getLocation().toURI());
        } catch (java.net.URISyntaxException e) {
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
        return file + " " + Files.size(file) + " " + Files.getLastModifiedTime(file).toMillis() + "\n";
    }

    /** True when nothing has put a name in the pool since the virtual machine started. */
    private static boolean untouched(NamePool pool) {
        // Saxon's default pool starts with the standard names in it.
        NamePool fresh = new NamePool();
        fresh.loadStandardNames();
        return Arrays.equals(bytesOf(pool), bytesOf(fresh));
    }

    private static byte[] bytesOf(NamePool pool) {
        Output output = new Output(4096, -1);
        new SnapshotKryo().writeObject(output, pool);
        return output.toBytes();
    }

    private static void write(Path location, PreparedStyleSheet templates, List<Path> modules) throws Exception {
        byte[] payload = onLargeStack(() -> {
            Output output = new Output(1 << 20, -1);
            new SnapshotKryo().writeObject(output, templates);
            return output.toBytes();
        });
        CRC32 checksum = new CRC32();
        checksum.update(payload);
        Path temporary = Files.createTempFile(location.toAbsolutePath().getParent(), ".snapshot-", ".tmp");
        try {
            try (DataOutputStream file = new DataOutputStream(Files.newOutputStream(temporary))) {
                file.writeUTF(MAGIC);
                file.writeUTF(key(modules));
                file.writeInt(modules.size());
                for (Path module : modules) {
                    file.writeUTF(module.toString());
                }
                file.writeInt(payload.length);
                file.writeLong(checksum.getValue());
                file.write(payload);
            }
            Files.setPosixFilePermissions(temporary, PosixFilePermissions.fromString("rw-r--r--"));
            Files.move(temporary, location, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(temporary);
        }
    }

    /** The stylesheet from the payload that in is at. */
    private static Templates read(DataInputStream in) throws Exception {
        byte[] payload = new byte[in.readInt()];
        long expected = in.readLong();
        in.readFully(payload);
        CRC32 checksum = new CRC32();
        checksum.update(payload);
        // A damaged graph might still read, as a different stylesheet.
        if (checksum.getValue() != expected) {
            throw new IOException("its checksum does not match");
        }
        PreparedStyleSheet templates = onLargeStack(
            () -> new SnapshotKryo().readObject(new Input(payload), PreparedStyleSheet.class));
        useAsDefault(templates.getNamePool());
        return templates;
    }

    /** A Controller takes Saxon's default pool: it must be the one the stylesheet's names are in. */
    private static void useAsDefault(NamePool pool) throws ReflectiveOperationException {
        Field defaultPool = NamePool.class.getDeclaredField("defaultNamePool");
        defaultPool.setAccessible(true);
        defaultPool.set(null, pool);
    }

    private interface Work<T> {
        T run() throws Exception;
    }

    private static <T> T onLargeStack(Work<T> work) throws Exception {
        AtomicReference<T> result = new AtomicReference<>();
        AtomicReference<Throwable> failure = new AtomicReference<>();
        Thread thread = new Thread(null, () -> {
            try {
                result.set(work.run());
            } catch (Throwable e) {
                failure.set(e);
            }
        }, "quillmorph stylesheet snapshot", STACK_BYTES);
        thread.start();
        thread.join();
        if (failure.get() instanceof Exception) {
            throw (Exception) failure.get();
        }
        if (failure.get() != null) {
            throw new IllegalStateException(failure.get());
        }
        return result.get();
    }
}

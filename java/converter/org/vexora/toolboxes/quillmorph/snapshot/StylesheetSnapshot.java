package org.vexora.toolboxes.quillmorph.snapshot;

import com.esotericsoftware.kryo.Kryo;
import com.esotericsoftware.kryo.io.Input;
import com.esotericsoftware.kryo.io.Output;
import com.icl.saxon.PreparedStyleSheet;
import com.icl.saxon.om.NamePool;

import java.io.BufferedInputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Field;
import java.nio.charset.StandardCharsets;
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
import java.util.concurrent.Callable;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CompletionException;
import java.util.function.Consumer;
import java.util.zip.CRC32;

import javax.xml.transform.Templates;

import org.vexora.toolboxes.quillmorph.core.Background;
import org.vexora.toolboxes.quillmorph.core.Settings;
import org.vexora.toolboxes.quillmorph.page.PageWarnings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * The compiled DocBook stylesheet, written at build time and read back by
 * the first page of a virtual machine, which then need not compile it (a
 * second and more). Purely an optimisation: the file starts with a key over
 * every input of the compilation, and a stale key, a missing or damaged file
 * or any failure while reading leaves the converter to compile, as it would
 * without the file.
 *
 * What it holds runs as code, and the key and checksum only detect
 * staleness and damage: the file and the list of classes beside it
 * (FILE.classes, the only classes it may hold) are read only when they are
 * trusted like the converter's jar, every length is checked against the
 * file before anything is allocated, and nothing is looked up by a name
 * from the payload.
 */
public final class StylesheetSnapshot {
    private static final String MAGIC = "quillmorph stylesheet snapshot 2";
    /** Saxon's node trees are deep: reading and writing them recurses far. */
    private static final long STACK_BYTES = 512L << 20;
    private static final String THREAD_NAME = "quillmorph stylesheet snapshot";

    private StylesheetSnapshot() {
    }

    /** A snapshot that is not read, and why. */
    public static final class Refused extends Exception {
        private static final long serialVersionUID = 1L;
        /** Said whether or not reports were asked for: someone else may have put the file there. */
        final boolean untrusted;

        Refused(String reason, boolean untrusted) {
            super(reason);
            this.untrusted = untrusted;
        }
    }

    /**
     * The compiled stylesheet from the snapshot that settings name, or null
     * when it cannot be used; names hears of its name pool as soon as that is
     * read.
     */
    public static Templates load(Settings settings, Consumer<NamePool> names) {
        Path location = settings.snapshot;
        long start = System.nanoTime();
        try {
            Templates templates = read(location, settings.docbook, names);
            report(settings, say("compiled stylesheets read from %s in %d ms", location,
                (System.nanoTime() - start) / 1_000_000));
            return templates;
        } catch (Refused e) {
            String text = say("compiling the stylesheets: the snapshot %s is not used, as %s", location, e.getMessage());
            // Someone else may have put an untrusted file there; a snapshot the user named was meant to be used.
            if (e.untrusted || settings.snapshotNamed) {
                System.err.println(PageWarnings.printable("quillmorph: warning: " + text));
            } else {
                report(settings, text);
            }
        }
        return null;
    }

    private static void report(Settings settings, String text) {
        if (settings.snapshotReport) {
            System.err.println(PageWarnings.printable("quillmorph: " + text));
        }
    }

    /** The list of classes that the snapshot at location may hold. */
    static Path classList(Path location) {
        return location.resolveSibling(location.getFileName() + ".classes");
    }

    /** The stylesheet in the snapshot at location, made of the DocBook stylesheets at docbook. */
    public static Templates read(Path location, Path docbook) throws Refused {
        return read(location, docbook, names -> { });
    }

    /**
     * The same, telling names of the stylesheet's name pool before the rest
     * is read; never after this returns, when the pool may be thrown away.
     */
    public static Templates read(Path location, Path docbook, Consumer<NamePool> names) throws Refused {
        Announcement announcement = new Announcement(names);
        try {
            return read(location, docbook, announcement);
        } finally {
            announcement.close();
        }
    }

    /** Passes a name pool on until closed; the graph may still be read in the background after that. */
    private static final class Announcement implements Consumer<NamePool> {
        private final Consumer<NamePool> names;
        private boolean closed;

        Announcement(Consumer<NamePool> names) {
            this.names = names;
        }

        @Override
        public synchronized void accept(NamePool pool) {
            if (!closed) {
                names.accept(pool);
            }
        }

        synchronized void close() {
            closed = true;
        }
    }

    private static Templates read(Path location, Path docbook, Announcement names) throws Refused {
        String refused = refusal(location);
        if (refused != null) {
            throw new Refused(refused, false);
        }
        if (!Files.isRegularFile(classList(location))) {
            throw new Refused(say("its list of classes %s does not exist", classList(location)), false);
        }
        // Kryo's own start takes as long as loading the listed classes: the two run side by side.
        CompletableFuture<SnapshotKryo> kryo = Background.start(THREAD_NAME, STACK_BYTES, SnapshotKryo::strict);
        // What is checked is what is read: the files' real paths, whose every directory is then trusted.
        Path snapshot = trusted(location, "");
        Path classes = trusted(classList(location), say("its list of classes %s is not trusted: ", classList(location)));
        try (CountedInput counted = new CountedInput(new BufferedInputStream(Files.newInputStream(snapshot)));
             DataInputStream in = new DataInputStream(counted)) {
            Header header = new Header(in, counted, Files.size(snapshot));
            if (!header.snapshot) {
                throw new Refused(say("it is not a snapshot"), false);
            }
            // The graph is read while the key is checked, and thrown away if the key is stale.
            List<String> listed = listed(Files.readAllLines(classes, StandardCharsets.UTF_8));
            List<CompletableFuture<Class<?>>> loaded = new ArrayList<>();
            for (int index = 0; index < listed.size(); ++index) {
                loaded.add(new CompletableFuture<>());
            }
            CompletableFuture<Object> graph = readPayload(in, header, kryo, loaded, names);
            // Each class is registered as soon as it is loaded here.
            load(listed, loaded);
            String stale = header.staleness(docbook);
            if (stale != null) {
                throw new Refused(stale, false);
            }
            Object joined = joined(graph);
            Object[] read = joined instanceof Object[] ? (Object[]) joined : new Object[0];
            if (read.length != 2 || !(read[1] instanceof PreparedStyleSheet)
                || ((PreparedStyleSheet) read[1]).getNamePool() != read[0]) {
                throw new Refused(say("it holds no compiled stylesheet"), false);
            }
            PreparedStyleSheet templates = (PreparedStyleSheet) read[1];
            useAsDefault(templates.getNamePool());
            return templates;
        } catch (Refused e) {
            throw e;
        } catch (Throwable e) {
            // Whatever went wrong, compiling gives the same stylesheet.
            throw new Refused(say("it could not be read (%s)", e), false);
        }
    }

    /** The real path of file once it is trusted; refused, with prefix before the reason, when it is not. */
    private static Path trusted(Path file, String prefix) throws Refused {
        Path real;
        try {
            real = file.toRealPath();
        } catch (IOException e) {
            throw new Refused(prefix + say("it cannot be followed (%s)", e.getMessage()), true);
        }
        String untrusted = TrustedFiles.refusal(real);
        if (untrusted != null) {
            throw new Refused(prefix + untrusted, true);
        }
        return real;
    }

    /** Why the snapshot cannot be used whatever it holds, or null. */
    private static String refusal(Path location) {
        if (!Files.isRegularFile(location)) {
            return say("it does not exist");
        }
        if (!untouched(NamePool.getDefaultNamePool())) {
            // The restored stylesheet must bring its own default pool, which
            // would strand the names that others have put in the present one.
            return say("Saxon's default name pool is already in use");
        }
        return null;
    }

    /** The file's header, each length checked against what the file holds. */
    private static final class Header {
        final String key;
        final List<Path> modules = new ArrayList<>();
        final int payloadLength;
        final long checksum;
        final boolean snapshot;

        Header(DataInputStream in, CountedInput counted, long size) throws IOException, Refused {
            snapshot = MAGIC.equals(in.readUTF());
            if (!snapshot) {
                key = null;
                payloadLength = 0;
                checksum = 0;
                return;
            }
            key = in.readUTF();
            int count = in.readInt();
            // Each module's path takes two bytes at least.
            if (count < 0 || count > size / 2) {
                throw new Refused(say("its header claims %d modules, more than the file holds", count), false);
            }
            for (; count > 0; --count) {
                modules.add(Paths.get(in.readUTF()));
            }
            payloadLength = in.readInt();
            checksum = in.readLong();
            long left = size - counted.count;
            if (payloadLength < 0 || payloadLength != left) {
                throw new Refused(say("its header claims a payload of %d bytes, where the file holds %d", payloadLength,
                    left), false);
            }
        }

        /** Why the snapshot does not fit this converter, or null. */
        String staleness(Path docbook) throws IOException {
            return key.equals(key(modules, docbook)) ? null
                : say("its stylesheets, jars or Java have changed since it was made");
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

    /** Every input of the compilation: the modules, our jars, Kryo, Java and the setting. */
    private static String key(List<Path> modules, Path docbook) throws IOException {
        StringBuilder key = new StringBuilder();
        key.append(System.getProperty("java.vm.version")).append('\n');
        key.append(docbook).append('\n');
        // Our jars (the converter, the Saxon we build) by their content, so
        // that an installed tree may move; the system's by where they are.
        for (Class<?> type : Arrays.asList(StylesheetSnapshot.class, PreparedStyleSheet.class)) {
            key.append(digest(jarOf(type))).append('\n');
        }
        key.append(identity(jarOf(Kryo.class)));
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
        // By content: a same-size edit that keeps the file's time (touch -r) is a change, and a file touched
        // or copied anew with the same bytes is none. DocBook's modules digest in a few milliseconds.
        return file + " " + Files.size(file) + " " + digest(file) + "\n";
    }

    /**
     * True when nothing has put a name in the pool since the virtual machine
     * started. A pool only grows: one that holds as many names, prefixes, URIs
     * and signatures as a fresh pool with Saxon's standard names holds no other.
     */
    private static boolean untouched(NamePool pool) {
        NamePool fresh = new NamePool();
        fresh.loadStandardNames();
        try {
            return Arrays.equals(sizes(pool), sizes(fresh));
        } catch (ReflectiveOperationException e) {
            return false;
        }
    }

    private static long[] sizes(NamePool pool) throws ReflectiveOperationException {
        Object[] slots = (Object[]) field(NamePool.class, "hashslots").get(pool);
        Field next = field(Class.forName(NamePool.class.getName() + "$NameEntry"), "nextEntry");
        long names = 0;
        for (Object entry : slots) {
            for (; entry != null; entry = next.get(entry)) {
                ++names;
            }
        }
        return new long[] {names, (Short) field(NamePool.class, "prefixesUsed").get(pool),
            (Short) field(NamePool.class, "urisUsed").get(pool),
            ((java.util.Vector<?>) field(NamePool.class, "signatures").get(pool)).size()};
    }

    private static Field field(Class<?> type, String name) throws NoSuchFieldException {
        Field field = type.getDeclaredField(name);
        field.setAccessible(true);
        return field;
    }

    /**
     * Writes the snapshot of templates at location, and the list of its
     * classes beside it. The name pool comes first, so that documents can be
     * built into it while the rest is read.
     */
    public static void write(Path location, PreparedStyleSheet templates, List<Path> modules, Path docbook)
        throws Exception {
        write(location, new Object[] {templates.getNamePool(), templates}, modules, docbook);
    }

    /** Writes graph as the snapshot at location, and the list of its classes beside it. */
    static void write(Path location, Object graph, List<Path> modules, Path docbook) throws Exception {
        // A first pass learns the classes the graph holds; the second writes them by number.
        List<String> names = onLargeStack(() -> {
            SnapshotKryo recording = SnapshotKryo.recording();
            recording.writeClassAndObject(new Output(1 << 20, -1), graph);
            return recording.recordedClasses();
        });
        List<Class<?>> classes = classes(names);
        byte[] payload = onLargeStack(() -> {
            Output output = new Output(1 << 20, -1);
            SnapshotKryo.registering(classes).writeClassAndObject(output, graph);
            return output.toBytes();
        });
        write(location, modules, payload, names, docbook);
    }

    /** Writes payload as the snapshot at location, with the list of the classes it may hold. */
    static void write(Path location, List<Path> modules, byte[] payload, List<String> names, Path docbook)
        throws IOException {
        CRC32 checksum = new CRC32();
        checksum.update(payload);
        writeAtomically(classList(location), file -> file.write(String.join("\n", names).concat("\n")
            .getBytes(StandardCharsets.UTF_8)));
        writeAtomically(location, file -> {
            file.writeUTF(MAGIC);
            file.writeUTF(key(modules, docbook));
            file.writeInt(modules.size());
            for (Path module : modules) {
                file.writeUTF(module.toString());
            }
            file.writeInt(payload.length);
            file.writeLong(checksum.getValue());
            file.write(payload);
        });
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

    /** The class names of a list's lines: blank lines name none. */
    private static List<String> listed(List<String> lines) {
        List<String> names = new ArrayList<>();
        for (String line : lines) {
            if (!line.isEmpty()) {
                names.add(line);
            }
        }
        return names;
    }

    /** The listed class of that name, loaded and not initialised. */
    private static Class<?> listedClass(String name) throws ClassNotFoundException {
        return Class.forName(name, false, StylesheetSnapshot.class.getClassLoader());
    }

    /** The classes of names, in their order. */
    private static List<Class<?>> classes(List<String> names) throws ClassNotFoundException {
        List<Class<?>> classes = new ArrayList<>();
        for (String name : names) {
            classes.add(listedClass(name));
        }
        return classes;
    }

    /** Loads the classes of names, each into its future in turn; the first that fails stops it. */
    private static void load(List<String> names, List<CompletableFuture<Class<?>>> loaded)
        throws ClassNotFoundException {
        for (int index = 0; index < names.size(); ++index) {
            CompletableFuture<Class<?>> type = loaded.get(index);
            try {
                type.complete(listedClass(names.get(index)));
            } catch (ClassNotFoundException | LinkageError e) {
                type.completeExceptionally(e);
                throw e;
            }
        }
    }

    /**
     * Starts reading the graph of the payload that in is at, once its
     * checksum holds: with kryo, once it is made, and the classes, each
     * registered in its turn once it is loaded.
     */
    private static CompletableFuture<Object> readPayload(DataInputStream in, Header header,
        CompletableFuture<SnapshotKryo> kryo,
        List<CompletableFuture<Class<?>>> classes, Consumer<NamePool> names) throws IOException, Refused {
        byte[] payload = new byte[header.payloadLength];
        in.readFully(payload);
        CRC32 checksum = new CRC32();
        checksum.update(payload);
        // A damaged graph might still read, as a different stylesheet.
        if (checksum.getValue() != header.checksum) {
            throw new Refused(say("its checksum does not match"), false);
        }
        return Background.start(THREAD_NAME, STACK_BYTES, () -> {
            SnapshotKryo reader = joined(kryo);
            for (CompletableFuture<Class<?>> type : classes) {
                reader.register(type.join());
            }
            return reader.announcingNames(names).readClassAndObject(new Input(payload));
        });
    }

    /** A Controller takes Saxon's default pool: it must be the one the stylesheet's names are in. */
    private static void useAsDefault(NamePool pool) throws ReflectiveOperationException {
        Field defaultPool = NamePool.class.getDeclaredField("defaultNamePool");
        defaultPool.setAccessible(true);
        defaultPool.set(null, pool);
    }

    private static <T> T onLargeStack(Callable<T> work) throws Exception {
        return joined(Background.start(THREAD_NAME, STACK_BYTES, work));
    }

    /** What work gave, or what it threw, as it threw it. */
    private static <T> T joined(CompletableFuture<T> work) throws Exception {
        try {
            return work.join();
        } catch (CompletionException e) {
            if (e.getCause() instanceof Exception) {
                throw (Exception) e.getCause();
            }
            throw new IllegalStateException(e.getCause());
        }
    }
}

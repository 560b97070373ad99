package org.vexora.toolboxes.quillmorph.snapshot;

import com.esotericsoftware.kryo.io.Input;
import com.icl.saxon.PreparedStyleSheet;
import com.icl.saxon.om.NamePool;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.function.Consumer;

import javax.xml.transform.Templates;

import org.vexora.toolboxes.quillmorph.core.Settings;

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
 * trusted like the converter's jar, and nothing is looked up by a name from
 * the payload. Here the reading is driven: the file's format is
 * SnapshotFile's, the key SnapshotKey's, the graph SnapshotKryo's.
 */
public final class StylesheetSnapshot {

    private StylesheetSnapshot() {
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
            SnapshotGraph.report(settings, say("compiled stylesheets read from %s in %d ms", location,
                (System.nanoTime() - start) / 1_000_000));
            return templates;
        } catch (SnapshotRefused e) {
            SnapshotGraph.notUsed(settings, say("compiling the stylesheets: the snapshot %s is not used, as %s", location,
                e.getMessage()), e);
        }
        return null;
    }

    /** The stylesheet in the snapshot at location, made of the DocBook stylesheets at docbook. */
    public static Templates read(Path location, Path docbook) throws SnapshotRefused {
        return read(location, docbook, names -> { });
    }

    /**
     * The same, telling names of the stylesheet's name pool before the rest
     * is read; never after this returns, when the pool may be thrown away.
     */
    public static Templates read(Path location, Path docbook, Consumer<NamePool> names) throws SnapshotRefused {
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

    private static Templates read(Path location, Path docbook, Announcement names) throws SnapshotRefused {
        String refused = refusal(location);
        if (refused != null) {
            throw new SnapshotRefused(refused, false);
        }
        SnapshotGraph.Trusted files = SnapshotGraph.trustedFiles(location);
        // Kryo's own start takes as long as loading the listed classes: the two run side by side.
        CompletableFuture<SnapshotKryo> kryo = SnapshotGraph.onLargeStackLater(SnapshotKryo::strict);
        try {
            SnapshotFile file = SnapshotFile.read(files.snapshot());
            // The graph is read while the key is checked, and thrown away if the key is stale.
            List<String> listed = SnapshotFile.classNames(files.classes());
            List<CompletableFuture<Class<?>>> loaded = new ArrayList<>();
            for (int index = 0; index < listed.size(); ++index) {
                loaded.add(new CompletableFuture<>());
            }
            CompletableFuture<Object> graph = readGraph(file.payload, kryo, loaded, names);
            // Each class is registered as soon as it is loaded here.
            load(listed, loaded);
            if (!file.key.equals(SnapshotKey.of(file.modules, docbook))) {
                throw new SnapshotRefused(say("its stylesheets, jars or Java have changed since it was made"), false);
            }
            Object joined = SnapshotGraph.joined(graph);
            Object[] read = joined instanceof Object[] ? (Object[]) joined : new Object[0];
            if (read.length != 2 || !(read[1] instanceof PreparedStyleSheet)
                || ((PreparedStyleSheet) read[1]).getNamePool() != read[0]) {
                throw new SnapshotRefused(say("it holds no compiled stylesheet"), false);
            }
            PreparedStyleSheet templates = (PreparedStyleSheet) read[1];
            NamePoolState.useAsDefault(templates.getNamePool());
            return templates;
        } catch (SnapshotRefused e) {
            throw e;
        } catch (Throwable e) {
            // Whatever went wrong, compiling gives the same stylesheet.
            throw new SnapshotRefused(say("it could not be read (%s)", e), false);
        }
    }

    /** Why the snapshot cannot be used whatever it holds, or null. */
    private static String refusal(Path location) {
        if (!Files.isRegularFile(location)) {
            return say("it does not exist");
        }
        if (!NamePoolState.defaultUntouched()) {
            // The restored stylesheet must bring its own default pool, which
            // would strand the names that others have put in the present one.
            return say("Saxon's default name pool is already in use");
        }
        return null;
    }

    /**
     * Writes the snapshot of templates at location, and the list of its
     * classes beside it. The name pool comes first, so that documents can be
     * built into it while the rest is read.
     */
    public static void write(Path location, PreparedStyleSheet templates, List<Path> modules, Path docbook)
        throws Exception {
        SnapshotGraph.write(location, new Object[] {templates.getNamePool(), templates}, modules, docbook);
    }

    /** Loads the classes of names, each into its future in turn; the first that fails stops it. */
    private static void load(List<String> names, List<CompletableFuture<Class<?>>> loaded)
        throws ClassNotFoundException {
        for (int index = 0; index < names.size(); ++index) {
            CompletableFuture<Class<?>> type = loaded.get(index);
            try {
                type.complete(SnapshotGraph.listedClass(names.get(index)));
            } catch (ClassNotFoundException | LinkageError e) {
                type.completeExceptionally(e);
                throw e;
            }
        }
    }

    /**
     * Starts reading the graph of payload: with kryo, once it is made, and
     * the classes, each registered in its turn once it is loaded.
     */
    private static CompletableFuture<Object> readGraph(byte[] payload, CompletableFuture<SnapshotKryo> kryo,
        List<CompletableFuture<Class<?>>> classes, Consumer<NamePool> names) {
        return SnapshotGraph.onLargeStackLater(() -> {
            SnapshotKryo reader = SnapshotGraph.joined(kryo);
            for (CompletableFuture<Class<?>> type : classes) {
                reader.register(type.join());
            }
            return reader.announcingNames(names).readClassAndObject(new Input(payload));
        });
    }
}

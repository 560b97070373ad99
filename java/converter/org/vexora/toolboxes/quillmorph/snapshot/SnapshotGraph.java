package org.vexora.toolboxes.quillmorph.snapshot;

import com.esotericsoftware.kryo.io.Output;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CompletionException;

import org.vexora.toolboxes.quillmorph.core.Background;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;
import org.vexora.toolboxes.quillmorph.core.Settings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/** What every snapshot does alike: its files trusted, its classes listed, its graph written and said. */
final class SnapshotGraph {
    /** The graphs are deep: reading and writing them recurses far. */
    static final long STACK_BYTES = 512L << 20;
    private static final String THREAD_NAME = "quillmorph snapshot";

    private SnapshotGraph() {
    }

    /** A snapshot's file and its list of classes, each by its real path: what is checked is what is read. */
    record Trusted(Path snapshot, Path classes) {
    }

    /** The snapshot at location and its list of classes once both exist and are trusted; refused otherwise. */
    static Trusted trustedFiles(Path location) throws SnapshotRefused {
        if (!Files.isRegularFile(location)) {
            throw new SnapshotRefused(say("it does not exist"), false);
        }
        Path classList = SnapshotFile.classList(location);
        if (!Files.isRegularFile(classList)) {
            throw new SnapshotRefused(say("its list of classes %s does not exist", classList), false);
        }
        return new Trusted(trusted(location, ""), trusted(classList,
            say("its list of classes %s is not trusted: ", classList)));
    }

    /** The real path of file once it is trusted; refused, with prefix before the reason, when it is not. */
    private static Path trusted(Path file, String prefix) throws SnapshotRefused {
        Path real;
        try {
            real = file.toRealPath();
        } catch (IOException e) {
            throw new SnapshotRefused(prefix + say("it cannot be followed (%s)", e.getMessage()), true);
        }
        String untrusted = TrustedFiles.refusal(real);
        if (untrusted != null) {
            throw new SnapshotRefused(prefix + untrusted, true);
        }
        return real;
    }

    /** The listed class of that name, loaded and not initialised. */
    static Class<?> listedClass(String name) throws ClassNotFoundException {
        return Class.forName(name, false, SnapshotGraph.class.getClassLoader());
    }

    /** The classes of names, in their order. */
    static List<Class<?>> classes(List<String> names) throws ClassNotFoundException {
        List<Class<?>> classes = new ArrayList<>();
        for (String name : names) {
            classes.add(listedClass(name));
        }
        return classes;
    }

    /** Writes graph, made of modules, as the snapshot at location keyed to keyed, and its classes beside it. */
    static void write(Path location, Object graph, List<Path> modules, Path keyed) throws Exception {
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
        SnapshotFile.write(location, SnapshotKey.of(modules, keyed), modules, payload, names);
    }

    /** Says that a snapshot is not used: as a warning when someone else may have put it there or the user named it. */
    static void notUsed(Settings settings, String text, SnapshotRefused refused) {
        if (refused.untrusted || settings.snapshotNamed) {
            System.err.println(PageWarnings.printable("quillmorph: warning: " + text));
        } else {
            report(settings, text);
        }
    }

    /** Says text when reports on the snapshot were asked for. */
    static void report(Settings settings, String text) {
        if (settings.snapshotReport) {
            System.err.println(PageWarnings.printable("quillmorph: " + text));
        }
    }

    static <T> CompletableFuture<T> onLargeStackLater(Callable<T> work) {
        return Background.start(THREAD_NAME, STACK_BYTES, work);
    }

    static <T> T onLargeStack(Callable<T> work) throws Exception {
        return joined(onLargeStackLater(work));
    }

    /** What work gave, or what it threw, as it threw it. */
    static <T> T joined(CompletableFuture<T> work) throws Exception {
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

package org.vexora.toolboxes.quillmorph.snapshot;

import com.esotericsoftware.kryo.io.Input;
import com.thaiopensource.validate.Schema;
import com.thaiopensource.validate.rng.SAXSchemaReader;

import java.nio.file.Path;
import java.util.List;

import org.vexora.toolboxes.quillmorph.core.Settings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * DocBook's compiled schema, written beside the stylesheet's snapshot
 * (FILE.schema) and read once the stylesheet is: Kryo's code is then
 * compiled, and reading the schema takes a sixth of compiling it in a
 * fresh virtual machine. Like the stylesheet's, an optimisation only, read
 * only when it and its list of classes are trusted, and keyed to the
 * schema's file, Jing's jar and ours: anything else leaves the converter to
 * compile the schema.
 */
public final class SchemaSnapshot {
    private SchemaSnapshot() {
    }

    /** Where the schema's snapshot sits beside the stylesheet's at stylesheet. */
    public static Path location(Path stylesheet) {
        return stylesheet.resolveSibling(stylesheet.getFileName() + ".schema");
    }

    /** The schema from the snapshot beside the stylesheet's that settings name, or null when it cannot be used. */
    public static Schema load(Settings settings) {
        if (settings.snapshot == null) {
            return null;
        }
        Path location = location(settings.snapshot);
        long start = System.nanoTime();
        try {
            Schema schema = read(location, settings.schema);
            SnapshotGraph.report(settings, say("DocBook's schema read from %s in %d ms", location,
                (System.nanoTime() - start) / 1_000_000));
            return schema;
        } catch (SnapshotRefused e) {
            SnapshotGraph.notUsed(settings, say("compiling DocBook's schema: the snapshot %s is not used, as %s",
                location, e.getMessage()), e);
            return null;
        }
    }

    /** The schema in the snapshot at location, compiled from the schema file schemaFile. */
    public static Schema read(Path location, Path schemaFile) throws SnapshotRefused {
        SnapshotGraph.Trusted files = SnapshotGraph.trustedFiles(location);
        try {
            SnapshotFile file = SnapshotFile.read(files.snapshot());
            if (!file.key.equals(SnapshotKey.of(file.modules, schemaFile))) {
                throw new SnapshotRefused(say("its schema, jars or Java have changed since it was made"), false);
            }
            List<Class<?>> listed = SnapshotGraph.classes(SnapshotFile.classNames(files.classes()));
            Object read = SnapshotGraph.onLargeStack(
                () -> SnapshotKryo.registering(listed).readClassAndObject(new Input(file.payload)));
            if (!(read instanceof Schema)) {
                throw new SnapshotRefused(say("it holds no schema"), false);
            }
            return (Schema) read;
        } catch (SnapshotRefused e) {
            throw e;
        } catch (Throwable e) {
            // Whatever went wrong, compiling gives the same schema.
            throw new SnapshotRefused(say("it could not be read (%s)", e), false);
        }
    }

    /** Writes schema, compiled from schemaFile, as the snapshot beside the stylesheet's at stylesheet. */
    public static void write(Path stylesheet, Schema schema, Path schemaFile) throws Exception {
        SnapshotGraph.write(location(stylesheet), schema, List.of(schemaFile, SnapshotKey.jarOf(SAXSchemaReader.class)),
            schemaFile);
    }
}

package org.vexora.toolboxes.quillmorph;

import com.icl.saxon.PreparedStyleSheet;

import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

import org.vexora.toolboxes.quillmorph.check.DocBookSchema;
import org.vexora.toolboxes.quillmorph.core.Settings;
import org.vexora.toolboxes.quillmorph.snapshot.SchemaSnapshot;
import org.vexora.toolboxes.quillmorph.snapshot.StylesheetSnapshot;
import org.vexora.toolboxes.quillmorph.stylesheet.DocBookStylesheet;

/**
 * Compiles the stylesheets and DocBook's schema and writes their snapshots,
 * at build and install time: java ... SnapshotMaker FILE, with the
 * converter's own settings (the schema's goes to FILE.schema).
 */
public final class SnapshotMaker {
    private SnapshotMaker() {
    }

    public static void main(String[] arguments) throws Exception {
        if (arguments.length != 1) {
            System.err.println("usage: SnapshotMaker FILE");
            System.exit(2);
        }
        Settings settings = Settings.system();
        Path location = Paths.get(arguments[0]);
        List<Path> modules = new ArrayList<>();
        PreparedStyleSheet templates = (PreparedStyleSheet) DocBookStylesheet.compile(settings.docbook, modules);
        StylesheetSnapshot.write(location, templates, modules, settings.docbook);
        SchemaSnapshot.write(location, DocBookSchema.compile(settings.schema), settings.schema);
    }
}

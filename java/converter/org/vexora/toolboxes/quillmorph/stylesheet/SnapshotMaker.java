package org.vexora.toolboxes.quillmorph.stylesheet;

import com.icl.saxon.PreparedStyleSheet;

import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

import org.vexora.toolboxes.quillmorph.core.Settings;
import org.vexora.toolboxes.quillmorph.snapshot.StylesheetSnapshot;

/**
 * Compiles the stylesheets and writes their snapshot, at build and install
 * time: java ... SnapshotMaker FILE, with the converter's own settings.
 */
public final class SnapshotMaker {
    private SnapshotMaker() {
    }

    public static void main(String[] arguments) throws Exception {
        if (arguments.length != 1) {
            System.err.println("usage: SnapshotMaker FILE");
            System.exit(2);
        }
        Path docbook = Settings.system().docbook;
        List<Path> modules = new ArrayList<>();
        PreparedStyleSheet templates = (PreparedStyleSheet) DocBookStylesheet.compile(docbook, modules);
        StylesheetSnapshot.write(Paths.get(arguments[0]), templates, modules, docbook);
    }
}

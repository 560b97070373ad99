package org.vexora.toolboxes.quillmorph.core;

import java.nio.file.InvalidPathException;
import java.nio.file.Path;

/**
 * File names as the converter handles them: as text, in the character set
 * of the locale the virtual machine started in. A listed name whose bytes
 * are not text there (not UTF-8; not ASCII in the C locale) is read with
 * U+FFFD in their place, and as text names another file, or none.
 */
public final class FileNames {
    private FileNames() {
    }

    /** Whether the listed file's name, as text, names that file again. */
    public static boolean asText(Path listed) {
        try {
            return listed.resolveSibling(listed.getFileName().toString()).equals(listed);
        } catch (InvalidPathException e) {
            return false;
        }
    }
}

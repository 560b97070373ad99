package org.vexora.toolboxes.quillmorph;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.OrdinaryFiles;

/**
 * The page to be converted: checked before anything is made, so that a
 * file that is missing, a directory, a FIFO, a device or a file of the
 * kernel's is never opened.
 */
final class PageInput {
    private PageInput() {
    }

    static void check(Path input) throws ConversionException {
        if (input.toString().isEmpty()) {
            throw new ConversionException("The input path is empty");
        }
        if (!Files.exists(input)) {
            throw new ConversionException("The input file " + input + " does not exist");
        }
        if (Files.isDirectory(input)) {
            throw new ConversionException("The input " + input + " is a directory, not a file");
        }
        // Reading a FIFO or a device could wait for ever.
        if (!Files.isRegularFile(input)) {
            throw new ConversionException("The input " + input + " is not a regular file");
        }
        String kernel;
        try {
            kernel = OrdinaryFiles.kernelFileSystem(input);
        } catch (IOException e) {
            throw new ConversionException("The input file " + input + " cannot be read: " + e.getMessage(), e);
        }
        if (kernel != null) {
            throw new ConversionException("The input " + input + " lies on the kernel's " + kernel
                + " file system, whose files can wait for ever or never end");
        }
        if (!Files.isReadable(input)) {
            throw new ConversionException("The input file " + input + " cannot be read");
        }
    }

    /** Writing a page over its own source would lose the source. */
    static void checkDistinct(Path input, Path target, Path output) throws ConversionException {
        try {
            if (Files.exists(target) && Files.isSameFile(input, target)) {
                throw new ConversionException("The output " + output + " is the input file itself");
            }
        } catch (IOException e) {
            throw new ConversionException("The output " + output + " cannot be checked: " + e.getMessage(), e);
        }
    }

    static InputStream open(Path input) throws ConversionException {
        try {
            return Files.newInputStream(input);
        } catch (IOException e) {
            throw new ConversionException("The input file " + input + " cannot be read: " + e.getMessage(), e);
        }
    }
}

package org.vexora.toolboxes.quillmorph.core;

import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.nio.file.Files;
import java.nio.file.Path;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * The page to be converted: checked before anything is made, so that a
 * file that is missing, a directory, a FIFO, a device or a file of the
 * kernel's is never opened.
 */
public final class PageInput {
    private PageInput() {
    }

    public static void check(Path input) throws ConversionException {
        if (input.toString().isEmpty()) {
            throw new ConversionException(say("The input path is empty"));
        }
        if (!Files.exists(input)) {
            throw new ConversionException(say("The input file %s does not exist", input));
        }
        if (Files.isDirectory(input)) {
            throw new ConversionException(say("The input %s is a directory, not a file", input));
        }
        // Reading a FIFO or a device could wait for ever.
        if (!Files.isRegularFile(input)) {
            throw new ConversionException(say("The input %s is not a regular file", input));
        }
        String kernel;
        try {
            kernel = OrdinaryFiles.kernelFileSystem(input);
        } catch (IOException e) {
            throw new ConversionException(say("The input file %s cannot be read: %s", input, e.getMessage()), e);
        }
        if (kernel != null) {
            throw new ConversionException(say("The input %s lies on the kernel's %s file system, whose files can "
                + "wait for ever or never end", input, kernel));
        }
        if (!Files.isReadable(input)) {
            throw new ConversionException(say("The input file %s cannot be read", input));
        }
    }

    /** Writing a page over its own source would lose the source. */
    public static void checkDistinct(Path input, Path target, Path output) throws ConversionException {
        try {
            if (Files.exists(target) && Files.isSameFile(input, target)) {
                throw new ConversionException(say("The output %s is the input file itself", output));
            }
        } catch (IOException e) {
            throw new ConversionException(say("The output %s cannot be checked: %s", output, e.getMessage()), e);
        }
    }

    /** The page, opened; an interruption meanwhile stops its conversion, and is taken. */
    public static InputStream open(Path input) throws ConversionException {
        try {
            return OrdinaryFiles.open(input);
        } catch (InterruptedIOException e) {
            Thread.interrupted();
            throw PageDeadline.interrupted();
        } catch (IOException e) {
            throw new ConversionException(say("The input file %s cannot be read: %s", input, e.getMessage()), e);
        }
    }
}

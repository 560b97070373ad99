package org.vexora.toolboxes.quillmorph;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;

import org.vexora.toolboxes.quillmorph.core.ConversionException;

/** Conversions whose warnings the tests read: what goes to standard error meanwhile. */
public final class StandardError {
    private StandardError() {
    }

    /** Converts input into output as the interpreter does and returns what was printed on standard error. */
    public static String of(Path input, Path output) throws ConversionException {
        return of(Converter.standard(), input, output);
    }

    /** Converts input into output with converter and returns what was printed on standard error. */
    public static String of(Converter converter, Path input, Path output) throws ConversionException {
        PrintStream err = System.err;
        ByteArrayOutputStream printed = new ByteArrayOutputStream();
        System.setErr(new PrintStream(printed, true, StandardCharsets.UTF_8));
        try {
            converter.convert(input, output);
        } finally {
            System.setErr(err);
        }
        return printed.toString(StandardCharsets.UTF_8);
    }
}

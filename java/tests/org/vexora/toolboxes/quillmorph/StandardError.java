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

    /**
     * What was said but the structure check's warnings, the only ones with a
     * column (PAGE:LINE:COL:), for the tests of what the stylesheets and the
     * page writer say about pages that are not valid DocBook on purpose.
     */
    public static String withoutStructure(String said) {
        return said.replaceAll("(?m)^.*:[0-9]+:[0-9]+: warning: .*\n", "");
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

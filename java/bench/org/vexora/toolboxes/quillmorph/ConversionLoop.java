package org.vexora.toolboxes.quillmorph;

import org.vexora.toolboxes.quillmorph.core.ConversionException;

/** Converts pages from Java alone: the limit of the converter without native glue. */
public final class ConversionLoop {
    private ConversionLoop() {
    }

    /** Converts the page count times, a new converter each time as the bridge does; returns nanoseconds. */
    public static long run(String inputPath, String outputPath, int count) throws ConversionException {
        long start = System.nanoTime();
        for (int index = 0; index < count; ++index) {
            new XMLConvert5().process(inputPath, outputPath);
        }
        return System.nanoTime() - start;
    }
}

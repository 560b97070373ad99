package org.vexora.toolboxes.quillmorph;

/**
 * Test converter: records what it receives and fails on request. An input
 * path containing "throw-message" makes process throw with a message and a
 * stack of several frames, "throw-null" without a message, "throw-odd" with
 * a U+0000 and a lone surrogate in its message. With the system
 * property quillmorph.test.echo set, each call is also printed.
 */
public class XMLConvert5 {
    public static int constructed;
    public static int processCalls;
    public static String lastInput;
    public static String lastOutput;
    /** The name of the Java thread the last call ran on. */
    public static String lastThread;

    public XMLConvert5() {
        LiveInstances.register(this);
        synchronized (XMLConvert5.class) {
            constructed++;
        }
    }

    public void process(String inputPath, String outputPath) {
        // Conversions may run on several threads at once.
        synchronized (XMLConvert5.class) {
            processCalls++;
            lastInput = inputPath;
            lastOutput = outputPath;
            lastThread = Thread.currentThread().getName();
        }
        if (System.getProperty("quillmorph.test.echo") != null) {
            System.out.println("process(" + inputPath + ", " + outputPath + ")");
            System.out.flush();
        }
        if (inputPath.contains("throw-message")) {
            refuse(inputPath);
        }
        if (inputPath.contains("throw-odd")) {
            throw new IllegalStateException("nul \0 lone " + (char) 0xD83D + " end");
        }
        if (inputPath.contains("throw-null")) {
            throw new UnsupportedOperationException();
        }
    }

    private static void refuse(String inputPath) {
        throw new IllegalStateException("the page " + inputPath + " was refused");
    }
}

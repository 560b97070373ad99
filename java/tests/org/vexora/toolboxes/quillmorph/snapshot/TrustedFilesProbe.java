package org.vexora.toolboxes.quillmorph.snapshot;

/** Prints why the file named is not trusted, or TRUSTED: run as another user by TrustedFilesTest. */
public final class TrustedFilesProbe {
    static final String TRUSTED = "(trusted)";

    private TrustedFilesProbe() {
    }

    public static void main(String[] arguments) {
        String refused = TrustedFiles.refusal(java.nio.file.Path.of(arguments[0]));
        System.out.print(refused == null ? TRUSTED : refused);
    }
}

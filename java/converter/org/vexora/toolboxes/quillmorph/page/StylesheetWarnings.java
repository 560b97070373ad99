package org.vexora.toolboxes.quillmorph.page;

/** Warnings that the stylesheet layer gives about the page being converted. */
public final class StylesheetWarnings {
    private StylesheetWarnings() {
    }

    /** One PAGE:LINE: warning: TEXT for the current page; returns the empty string. */
    public static String warn(String text, double line) {
        PageContext.current().warnings.add((int) line, text);
        return "";
    }
}

package org.vexora.toolboxes.quillmorph.page;

import com.icl.saxon.Context;

/** Warnings that the stylesheet layer gives about the page being converted. */
public final class StylesheetWarnings {
    private StylesheetWarnings() {
    }

    /** One PAGE:LINE: warning: TEXT, of the context node's line; returns the empty string. */
    public static String warn(Context context, String text) {
        PageContext.of(context).warn(context, text);
        return "";
    }
}

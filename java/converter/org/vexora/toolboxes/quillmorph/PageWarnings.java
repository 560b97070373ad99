package org.vexora.toolboxes.quillmorph;

import java.io.PrintStream;
import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;

/**
 * The problems of one page that do not stop its conversion: an element no
 * stylesheet handles, a missing image, a link to an id that no page holds.
 * Each is reported once, as PAGE:LINE: warning: TEXT.
 */
final class PageWarnings {
    private final Set<String> texts = new LinkedHashSet<>();
    private final String page;

    PageWarnings(String page) {
        this.page = page;
    }

    /** A warning about the source's line; a line below 1 is one nobody could tell. */
    void add(int line, String text) {
        texts.add((line > 0 ? page + ":" + line : page) + ": warning: " + XMLConvert5.withoutFullStop(text));
    }

    List<String> lines() {
        return new ArrayList<>(texts);
    }

    void print(PrintStream err) {
        for (String line : texts) {
            err.println(line);
        }
        err.flush();
    }
}

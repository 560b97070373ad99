package org.vexora.toolboxes.quillmorph.writer;

import java.util.LinkedHashSet;
import java.util.Locale;
import java.util.Set;
import java.util.function.Consumer;

/**
 * The style attributes DocBook writes (CALS table rules, its marker for an
 * element it cannot render, cell alignment, a table's full width) as classes of the page's CSS,
 * so that a page carries no style attribute: the CSS draws the rules in
 * the scheme's colours and on the right sides in a right-to-left page, and
 * no page can bring styles of its own. Any other declaration is dropped,
 * the page's writer says so.
 */
final class InlineStyles {
    private InlineStyles() {
    }

    /**
     * The classes that stand for the declarations of style, in order; each
     * declaration no class stands for goes to dropped.
     */
    static Set<String> classes(String style, Consumer<String> dropped) {
        Set<String> classes = new LinkedHashSet<>();
        for (String declaration : style.split(";")) {
            if (declaration.isBlank()) {
                continue;
            }
            int colon = declaration.indexOf(':');
            String name = colon < 0 ? null : className(declaration.substring(0, colon).trim().toLowerCase(Locale.ROOT),
                declaration.substring(colon + 1).trim().toLowerCase(Locale.ROOT));
            if (name == null) {
                dropped.accept(declaration.trim());
            } else if (!name.isEmpty()) {
                classes.add(name);
            }
        }
        return classes;
    }

    /** The class for a declaration, the empty string for one that needs none (no rule), null for none we know. */
    private static String className(String property, String value) {
        boolean none = value.isEmpty() || value.equals("0") || value.startsWith("none") || value.startsWith("0 ");
        switch (property) {
            case "border":
                return none ? "borderless" : "ruled";
            case "border-top":
                return none ? "" : "rule-top";
            case "border-bottom":
                return none ? "" : "rule-bottom";
            // DocBook's left and right are those of a left-to-right page: the line's start and end.
            case "border-left":
                return none ? "" : "rule-start";
            case "border-right":
                return none ? "" : "rule-end";
            // Every table of the page's CSS collapses its borders already.
            case "border-collapse":
                return value.equals("collapse") ? "" : null;
            case "color":
                return value.equals("red") ? "unmatched" : null;
            case "text-align":
                return value.matches("left|right|center|justify") ? "align-" + value : null;
            // A table inside a cell (entrytbl) or across the page (pgwide) fills its width.
            case "width":
                return value.equals("100%") ? "full-width" : null;
            case "vertical-align":
                return value.matches("top|middle|bottom") ? "valign-" + value : null;
            default:
                return null;
        }
    }
}

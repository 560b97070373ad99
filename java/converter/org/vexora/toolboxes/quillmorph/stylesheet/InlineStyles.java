package org.vexora.toolboxes.quillmorph.stylesheet;

import java.util.LinkedHashSet;
import java.util.Locale;
import java.util.Set;

/**
 * The style attributes DocBook writes (CALS table rules, its marker for an
 * element it cannot render, cell alignment) as classes of the page's CSS,
 * so that a page carries no style attribute: the CSS draws the rules in
 * the scheme's colours and on the right sides in a right-to-left page, and
 * no page can bring styles of its own. Other declarations are dropped.
 */
final class InlineStyles {
    private InlineStyles() {
    }

    /** The classes that stand for the declarations of style, in order. */
    static Set<String> classes(String style) {
        Set<String> classes = new LinkedHashSet<>();
        for (String declaration : style.split(";")) {
            int colon = declaration.indexOf(':');
            if (colon < 0) {
                continue;
            }
            String property = declaration.substring(0, colon).trim().toLowerCase(Locale.ROOT);
            String value = declaration.substring(colon + 1).trim().toLowerCase(Locale.ROOT);
            String name = className(property, value);
            if (name != null) {
                classes.add(name);
            }
        }
        return classes;
    }

    private static String className(String property, String value) {
        boolean none = value.isEmpty() || value.equals("0") || value.startsWith("none") || value.startsWith("0 ");
        switch (property) {
            case "border":
                return none ? "borderless" : "ruled";
            case "border-top":
                return none ? null : "rule-top";
            case "border-bottom":
                return none ? null : "rule-bottom";
            // DocBook's left and right are those of a left-to-right page: the line's start and end.
            case "border-left":
                return none ? null : "rule-start";
            case "border-right":
                return none ? null : "rule-end";
            case "color":
                return value.equals("red") ? "unmatched" : null;
            case "text-align":
                return value.matches("left|right|center|justify") ? "align-" + value : null;
            case "vertical-align":
                return value.matches("top|middle|bottom") ? "valign-" + value : null;
            default:
                return null;
        }
    }
}

package org.vexora.toolboxes.quillmorph.check;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import org.vexora.toolboxes.quillmorph.core.Translations;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Every entity a page uses without declaring it, each at its place with
 * its mend, told at once: the parser stops at the first, and an author who
 * pasted HTML has several (&nbsp;, &copy;, &mdash;). HTML's names become the
 * characters they stand for; an invisible one its character reference.
 */
final class UndeclaredEntities {
    private static final Pattern REFERENCE = Pattern.compile("&([A-Za-z_][\\w.-]*);");
    private static final Pattern DECLARATION = Pattern.compile("<!ENTITY\\s+([A-Za-z_][\\w.-]*)");
    /** What markup holds that is not text: comments, CDATA sections, processing instructions. */
    private static final Pattern NOT_TEXT = Pattern.compile("(?s)<!--.*?-->|<!\\[CDATA\\[.*?]]>|<\\?.*?\\?>");
    private static final Set<String> PREDEFINED = Set.of("amp", "lt", "gt", "quot", "apos");
    /** HTML's entities that pages are written with most, and what to write instead. */
    private static final Map<String, String> HTML = Map.ofEntries(
        Map.entry("nbsp", "&#160;"), Map.entry("shy", "&#173;"), Map.entry("ensp", "&#8194;"),
        Map.entry("emsp", "&#8195;"), Map.entry("thinsp", "&#8201;"), Map.entry("zwsp", "&#8203;"),
        Map.entry("copy", "\u00a9"), Map.entry("reg", "\u00ae"), Map.entry("trade", "\u2122"),
        Map.entry("mdash", "\u2014"), Map.entry("ndash", "\u2013"), Map.entry("hellip", "\u2026"),
        Map.entry("laquo", "\u00ab"), Map.entry("raquo", "\u00bb"), Map.entry("ldquo", "\u201c"),
        Map.entry("rdquo", "\u201d"), Map.entry("lsquo", "\u2018"), Map.entry("rsquo", "\u2019"),
        Map.entry("bull", "\u2022"), Map.entry("middot", "\u00b7"), Map.entry("times", "\u00d7"),
        Map.entry("divide", "\u00f7"), Map.entry("plusmn", "\u00b1"), Map.entry("deg", "\u00b0"),
        Map.entry("micro", "\u00b5"), Map.entry("para", "\u00b6"), Map.entry("sect", "\u00a7"),
        Map.entry("euro", "\u20ac"), Map.entry("pound", "\u00a3"), Map.entry("yen", "\u00a5"),
        Map.entry("larr", "\u2190"), Map.entry("rarr", "\u2192"), Map.entry("uarr", "\u2191"),
        Map.entry("darr", "\u2193"), Map.entry("le", "\u2264"), Map.entry("ge", "\u2265"),
        Map.entry("ne", "\u2260"), Map.entry("infin", "\u221e"), Map.entry("minus", "\u2212"),
        Map.entry("eacute", "\u00e9"), Map.entry("egrave", "\u00e8"), Map.entry("agrave", "\u00e0"),
        Map.entry("ccedil", "\u00e7"), Map.entry("auml", "\u00e4"), Map.entry("ouml", "\u00f6"),
        Map.entry("uuml", "\u00fc"), Map.entry("szlig", "\u00df"), Map.entry("alpha", "\u03b1"),
        Map.entry("beta", "\u03b2"), Map.entry("pi", "\u03c0"), Map.entry("mu", "\u03bc"));

    private UndeclaredEntities() {
    }

    /** All of text's undeclared entities, with first, the one the parser met, among them. */
    static String of(String text, String first) {
        Set<String> declared = declared(text);
        Map<String, int[]> used = new LinkedHashMap<>();
        Matcher reference = REFERENCE.matcher(blanked(text));
        while (reference.find()) {
            String name = reference.group(1);
            if (!PREDEFINED.contains(name) && !declared.contains(name)) {
                used.putIfAbsent(name, place(text, reference.start()));
            }
        }
        if (used.size() < 2) {
            return say("the entity &%s; is not declared: %s", first, mendOf(first));
        }
        List<String> each = new ArrayList<>();
        for (Map.Entry<String, int[]> entity : used.entrySet()) {
            int[] at = entity.getValue();
            each.add(say("&%s; at %d:%d (%s)", entity.getKey(), at[0], at[1], mendOf(entity.getKey())));
        }
        return say("the page uses %d entities it does not declare: %s", used.size(), Translations.list(each));
    }

    private static String mendOf(String name) {
        String instead = HTML.get(name);
        return instead != null ? say("write %s", instead)
            : say("write the character itself, or &amp;%s; for the text", name);
    }

    /** The names the page's own document type declares. */
    private static Set<String> declared(String text) {
        Set<String> names = new java.util.HashSet<>();
        Matcher declaration = DECLARATION.matcher(text);
        while (declaration.find()) {
            names.add(declaration.group(1));
        }
        return names;
    }

    /** text with what is not text blanked out, each character kept in its place. */
    private static String blanked(String text) {
        StringBuilder kept = new StringBuilder(text);
        Matcher markup = NOT_TEXT.matcher(text);
        while (markup.find()) {
            for (int index = markup.start(); index < markup.end(); ++index) {
                if (kept.charAt(index) != '\n') {
                    kept.setCharAt(index, ' ');
                }
            }
        }
        return kept.toString();
    }

    /** The line and column, from 1, of the character at index of text. */
    static int[] place(String text, int index) {
        int line = 1;
        int lineStart = 0;
        for (int at = 0; at < index; ++at) {
            if (text.charAt(at) == '\n') {
                ++line;
                lineStart = at + 1;
            }
        }
        return new int[] {line, index - lineStart + 1};
    }
}

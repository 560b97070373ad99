package org.vexora.toolboxes.quillmorph.core;

import java.io.PrintStream;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

import org.vexora.toolboxes.quillmorph.core.MessageText;

/**
 * The problems of one page that do not stop its conversion: an element no
 * stylesheet handles, a missing image, a link to an id that no page holds.
 * Each is reported once, as PAGE:LINE: warning: TEXT, in the order of
 * their places in the page (those of the whole page first), whichever part
 * of the converter found them.
 */
public final class PageWarnings {
    /** A warning's line as printed, and the place it is sorted by. */
    private static final class Warning {
        final int line;
        final int column;
        final String text;

        Warning(int line, int column, String text) {
            this.line = line;
            this.column = column;
            this.text = text;
        }
    }

    private static final Comparator<Warning> PAGE_ORDER =
        Comparator.<Warning>comparingInt(warning -> warning.line).thenComparingInt(warning -> warning.column);

    private final List<Warning> warnings = new ArrayList<>();
    private final Set<String> texts = new HashSet<>();
    private final String page;

    public PageWarnings(String page) {
        this.page = page;
    }

    /** A warning about the page as a whole, or about a place in it that nobody could tell. */
    public void add(String text) {
        add(0, 0, text);
    }

    /** A warning about the source's line; a line below 1 is one nobody could tell. */
    public void add(int line, String text) {
        add(line, 0, text);
    }

    /** A warning about the source's line and column, as PAGE:LINE:COL: when both are known. */
    public void add(int line, int column, String text) {
        String place = line > 0 ? page + ":" + line + (column > 0 ? ":" + column : "") : page;
        String shown = printable(place + ": warning: " + MessageText.withoutFullStop(text));
        if (texts.add(shown)) {
            warnings.add(new Warning(Math.max(line, 0), line > 0 ? Math.max(column, 0) : 0, shown));
        }
    }

    /**
     * The line as it may reach a terminal, by the rule of the bridge's
     * messages: a page's text could otherwise drive it or reorder the line.
     * C0 and C1 controls, DEL, bidirectional controls and marks and line
     * separators appear as the \xHH of their UTF-8 bytes, and a backslash
     * before x or X and two hex digits as \x5c, so that no text passes for
     * another while a Windows path reads as it is.
     */
    public static String printable(String text) {
        StringBuilder shown = new StringBuilder(text.length());
        int[] characters = text.codePoints().toArray();
        for (int index = 0; index < characters.length; ++index) {
            int character = characters[index];
            boolean control = character < 0x20 || (character >= 0x7F && character <= 0x9F) || character == 0x061C
                || character == 0x200E || character == 0x200F
                || (character >= 0x2028 && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069)
                || (character == '\\' && readsAsEscape(characters, index));
            boolean loneSurrogate = character >= 0xD800 && character <= 0xDFFF;
            if (!control && !loneSurrogate) {
                shown.appendCodePoint(character);
                continue;
            }
            // All of them lie below U+10000: one, two or three bytes.
            int[] bytes = character < 0x80 ? new int[] {character}
                : character < 0x800 ? new int[] {0xC0 | character >> 6, 0x80 | (character & 0x3F)}
                : new int[] {0xE0 | character >> 12, 0x80 | ((character >> 6) & 0x3F), 0x80 | (character & 0x3F)};
            for (int value : bytes) {
                shown.append(String.format("\\x%02x", value));
            }
        }
        return shown.toString();
    }

    /** A backslash before x and two hex digits would read as one of the escapes above. */
    private static boolean readsAsEscape(int[] characters, int index) {
        return index + 3 < characters.length && (characters[index + 1] == 'x' || characters[index + 1] == 'X')
            && hexDigit(characters[index + 2]) && hexDigit(characters[index + 3]);
    }

    private static boolean hexDigit(int character) {
        return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f')
            || (character >= 'A' && character <= 'F');
    }

    /** Takes first's warnings among these; at one place, first's come first. */
    public void merge(PageWarnings first) {
        List<Warning> later = new ArrayList<>(warnings);
        warnings.clear();
        texts.clear();
        for (List<Warning> part : List.of(first.warnings, later)) {
            for (Warning warning : part) {
                if (texts.add(warning.text)) {
                    warnings.add(warning);
                }
            }
        }
    }

    /** How many warnings the page has. */
    public int count() {
        return warnings.size();
    }

    /** The lines in page order; the sort is stable, so one place keeps the order they were found in. */
    List<String> lines() {
        List<Warning> sorted = new ArrayList<>(warnings);
        sorted.sort(PAGE_ORDER);
        List<String> lines = new ArrayList<>(sorted.size());
        for (Warning warning : sorted) {
            lines.add(warning.text);
        }
        return lines;
    }

    public void print(PrintStream err) {
        for (String line : lines()) {
            err.println(line);
        }
        err.flush();
    }
}

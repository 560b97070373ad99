package org.vexora.toolboxes.quillmorph.check;

import java.io.ByteArrayOutputStream;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.Locale;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * The page's bytes as the parser reads them, watched on the way: the first
 * ones (to tell what a file that is not XML is), the encoding the page
 * declares, and whether its bytes read as UTF-8 with characters beyond
 * ASCII, so that a file saved as UTF-8 that declares ISO-8859-1 is told.
 * The page is read once, through this.
 */
public final class PageBytes extends FilterInputStream {
    private static final int KEPT = 512;
    /** How much of a page that fails to parse is read to say all that is wrong with it. */
    private static final long TEXT_LIMIT = 16L << 20;
    private static final Pattern DECLARED = Pattern.compile("^(?:\\xEF\\xBB\\xBF)?<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']");

    private final byte[] first = new byte[KEPT];
    private int kept;
    private long total;
    /** Continuation bytes still expected by the UTF-8 sequence under way. */
    private int pending;
    private boolean invalid;
    /** The line of the first character beyond ASCII, 0 while none was read. */
    private int multibyteLine;
    private int multibyteColumn;
    private int line = 1;
    /** Characters read on the current line: bytes but UTF-8's continuation bytes. */
    private int column;

    /**
     * Every byte read, so that a page that fails to parse can be told all of
     * what is wrong with it (the parser stops at the first), from the one
     * reading of its file.
     */
    private final ByteArrayOutputStream copy = new ByteArrayOutputStream();

    /** Watches what in gives. */
    public PageBytes(InputStream in) {
        super(in);
    }

    @Override
    public int read() throws IOException {
        int value = super.read();
        if (value >= 0) {
            watch((byte) value);
            copy.write(value);
        }
        return value;
    }

    @Override
    public int read(byte[] bytes, int offset, int length) throws IOException {
        int read = super.read(bytes, offset, length);
        for (int index = offset; index < offset + Math.max(read, 0); ++index) {
            watch(bytes[index]);
        }
        if (read > 0) {
            copy.write(bytes, offset, read);
        }
        return read;
    }

    private void watch(byte value) {
        if (kept < KEPT) {
            first[kept++] = value;
        }
        ++total;
        int unsigned = value & 0xFF;
        if (unsigned == '\n') {
            ++line;
            column = 0;
        } else if ((unsigned & 0xC0) != 0x80) {
            ++column;
        }
        if (pending > 0) {
            if ((unsigned & 0xC0) == 0x80) {
                --pending;
            } else {
                invalid = true;
                pending = 0;
            }
            return;
        }
        if (unsigned >= 0x80) {
            pending = unsigned >= 0xC2 && unsigned <= 0xDF ? 1 : unsigned >= 0xE0 && unsigned <= 0xEF ? 2
                : unsigned >= 0xF0 && unsigned <= 0xF4 ? 3 : -1;
            if (pending < 0) {
                invalid = true;
                pending = 0;
            } else if (multibyteLine == 0) {
                multibyteLine = line;
                multibyteColumn = column;
            }
        }
    }

    /** True when nothing was read: an empty file. */
    public boolean empty() {
        return total == 0;
    }

    /**
     * The whole page as text, once its parse has failed: what was read, and
     * the rest of the same open file, up to TEXT_LIMIT bytes in all.
     */
    String text() {
        try {
            byte[] rest = in.readNBytes((int) Math.max(0, TEXT_LIMIT - copy.size()));
            copy.write(rest, 0, rest.length);
        } catch (IOException e) {
            // What was read stands.
        }
        String declared = declared();
        return copy.toString(declared != null && (declared.equals("ISO-8859-1") || declared.equals("LATIN1"))
            ? StandardCharsets.ISO_8859_1 : StandardCharsets.UTF_8);
    }

    /** The first bytes read, at most 512. */
    byte[] first() {
        return Arrays.copyOf(first, kept);
    }

    /** The encoding the XML declaration names, in upper case, or null. */
    String declared() {
        Matcher match = DECLARED.matcher(new String(first, 0, kept, StandardCharsets.ISO_8859_1));
        return match.find() ? match.group(1).toUpperCase(Locale.ROOT) : null;
    }

    /**
     * A warning for a page whose bytes contradict the encoding it declares
     * (UTF-8 text, "après", in a file that says ISO-8859-1 or windows-1252,
     * which the page would show as "aprÃ¨s"); null if they agree. Its place
     * is that of the first character beyond ASCII.
     */
    public String contradiction() {
        String declared = declared();
        boolean latin = declared != null && (declared.equals("ISO-8859-1") || declared.equals("LATIN1")
            || declared.equals("ISO_8859-1") || declared.equals("WINDOWS-1252") || declared.equals("CP1252"));
        if (!latin || invalid || pending != 0 || multibyteLine == 0) {
            return null;
        }
        return say("the page declares its encoding as %1$s, but its bytes are UTF-8, so its accented letters "
            + "would show as two characters each (après as aprÃ¨s): declare encoding=\"UTF-8\" or save the file as %1$s",
            declared);
    }

    /** The line of the first character beyond ASCII, 0 if there is none. */
    public int firstNonAsciiLine() {
        return multibyteLine;
    }

    /** Its column. */
    public int firstNonAsciiColumn() {
        return multibyteColumn;
    }
}

package org.vexora.toolboxes.quillmorph.page;

import java.util.Locale;
import java.util.Set;
import java.util.regex.Pattern;

/**
 * Addresses a page may write into an href or a src. A browser strips
 * leading and trailing controls and spaces, drops every tab and line break
 * and ignores case before it reads a scheme, so "JaVa&#9;ScRiPt:" is
 * javascript: to it; the scheme is read here the same way.
 */
public final class SafeUrls {
    private static final Set<String> ALLOWED = Set.of("http", "https", "mailto", "ftp", "file");
    // Every href and src of a page passes here: the patterns are compiled once.
    private static final Pattern TABS_AND_BREAKS = Pattern.compile("[\\t\\n\\r]");
    private static final Pattern LEADING_CONTROLS = Pattern.compile("^[\\x00-\\x20]+");

    private SafeUrls() {
    }

    /** The scheme as a browser reads it, in lower case, or null for a relative reference. */
    static String scheme(String url) {
        String read = LEADING_CONTROLS.matcher(TABS_AND_BREAKS.matcher(url).replaceAll("")).replaceAll("");
        int colon = read.indexOf(':');
        if (colon < 1 || !isAsciiLetter(read.charAt(0))) {
            return null;
        }
        for (int index = 1; index < colon; ++index) {
            char character = read.charAt(index);
            if (!isAsciiLetter(character) && !(character >= '0' && character <= '9')
                && character != '+' && character != '-' && character != '.') {
                return null;
            }
        }
        return read.substring(0, colon).toLowerCase(Locale.ROOT);
    }

    /** True for a relative reference or one of the schemes that run nothing. */
    public static boolean allowed(String url) {
        String scheme = scheme(url);
        return scheme == null || ALLOWED.contains(scheme);
    }

    /**
     * A relative reference to path that no browser can read as a scheme: a
     * colon before the first slash, which would make "a:b.html" the scheme
     * a:, is percent-encoded, and so is anything that is not a plain URL
     * character.
     */
    static String relative(String path) {
        StringBuilder url = new StringBuilder();
        byte[] bytes = path.getBytes(java.nio.charset.StandardCharsets.UTF_8);
        for (byte value : bytes) {
            int character = value & 0xFF;
            if (character < 0x80 && (isAsciiLetter((char) character) || (character >= '0' && character <= '9')
                || "-._~/!$&'()*+,;=@".indexOf(character) >= 0)) {
                url.append((char) character);
            } else {
                url.append('%').append(String.format("%02X", character));
            }
        }
        return url.toString();
    }

    private static boolean isAsciiLetter(char character) {
        return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
    }
}

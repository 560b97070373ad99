package org.vexora.toolboxes.quillmorph.writer;

import java.util.Locale;
import java.util.regex.Pattern;


import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Addresses a page may write into an href or a src. A browser strips
 * leading and trailing controls and spaces, drops every tab and line break
 * and ignores case before it reads a scheme, so "JaVa&#9;ScRiPt:" is
 * javascript: to it; the scheme is read here the same way. It also reads a
 * backslash as a slash, so "\\host\share" and "//host/x" name a host: from a
 * help page opened as a local file that is file://host/, on Windows a
 * connection to another machine's share that hands it the user's login.
 */
public final class SafeUrls {
    // Every href and src of a page passes here: the patterns are compiled once.
    private static final Pattern TABS_AND_BREAKS = Pattern.compile("[\\t\\n\\r]");
    private static final Pattern LEADING_CONTROLS = Pattern.compile("^[\\x00-\\x20]+");
    /** Two slashes, either way round, begin an authority: a host. */
    private static final Pattern HOST = Pattern.compile("^[/\\\\]{2}");
    /** After file:, exactly two slashes name a host, and four or more a Windows share. */
    private static final Pattern FILE_HOST = Pattern.compile("^(?:[/\\\\]{2}(?![/\\\\])|[/\\\\]{4})");

    private SafeUrls() {
    }

    /** url as a browser reads it before it looks for a scheme. */
    private static String read(String url) {
        return LEADING_CONTROLS.matcher(TABS_AND_BREAKS.matcher(url).replaceAll("")).replaceAll("");
    }

    /** The scheme as a browser reads it, in lower case, or null for a relative reference. */
    public static String scheme(String url) {
        return schemeOfRead(read(url));
    }

    /** The scheme of a url already read as a browser reads it, or null. */
    private static String schemeOfRead(String read) {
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

    /** True for an address on another server, which a browser would fetch as the page is read. */
    public static boolean remote(String url) {
        String scheme = scheme(url);
        return "http".equals(scheme) || "https".equals(scheme) || "ftp".equals(scheme);
    }

    /** True for a relative reference without a host or one of the schemes that run nothing. */
    public static boolean allowed(String url) {
        return refusal(url).isEmpty();
    }

    /**
     * Why url is not written, as the end of a sentence ("as its scheme could
     * run script"), or the empty string when it may be.
     */
    public static String refusal(String url) {
        String read = read(url);
        String scheme = schemeOfRead(read);
        if (scheme == null) {
            return HOST.matcher(read).lookingAt() ? say("as it names a host without a scheme") : "";
        }
        if (!Safelist.PAGE.scheme(scheme)) {
            return say("as its scheme could run script");
        }
        String rest = read.substring(scheme.length() + 1);
        return scheme.equals("file") && FILE_HOST.matcher(rest).lookingAt()
            ? say("as a file: address may name no host (file:///path)") : "";
    }

    /**
     * A relative reference to a file beside the page, named name, that no
     * browser can read as a scheme, a host or another folder: a colon, which
     * would make "a:b.html" the scheme a:, a slash and a backslash are
     * percent-encoded, and so is anything that is not a plain URL character.
     */
    public static String relative(String name) {
        StringBuilder url = new StringBuilder();
        byte[] bytes = name.getBytes(java.nio.charset.StandardCharsets.UTF_8);
        for (byte value : bytes) {
            int character = value & 0xFF;
            if (character < 0x80 && (isAsciiLetter((char) character) || (character >= '0' && character <= '9')
                || "-._~!$&'()*+,;=@".indexOf(character) >= 0)) {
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

package org.vexora.toolboxes.quillmorph.check;

import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.Locale;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import org.xml.sax.SAXParseException;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Why a page is not well-formed XML, at its line and column, in a help
 * page author's words and with the mend: the parser's own sentences name
 * the rule, not the fix.
 */
public final class ParseErrors {
    private static final Map<String, String> NAMESPACES = Map.of(
        "mml", "http://www.w3.org/1998/Math/MathML", "xlink", "http://www.w3.org/1999/xlink",
        "xi", "http://www.w3.org/2001/XInclude", "svg", "http://www.w3.org/2000/svg");
    private static final Pattern UNBOUND = Pattern.compile("The prefix \"([^\"]+)\" for (?:element|attribute) \"([^\"]+)\".* is not bound\\.?");
    private static final Pattern UNCLOSED = Pattern.compile("The element type \"([^\"]+)\" must be terminated by the matching end-tag.*");
    private static final Pattern UNDECLARED = Pattern.compile("The entity \"([^\"]+)\" was referenced, but not declared\\.?");

    private ParseErrors() {
    }

    /** "PAGE:LINE:COL: error: what is wrong: the mend", of failure on the page input that bytes read. */
    public static String explain(Path input, SAXParseException failure, PageBytes bytes) {
        // What the whole file is has no place in it.
        if (bytes.empty()) {
            return say("the file is empty");
        }
        String kind = notXml(bytes.first());
        if (kind != null) {
            return say("the file is %s, not a DocBook page, which is XML that begins with <refentry", kind);
        }
        return located(input, failure, mend(String.valueOf(failure.getMessage()), bytes));
    }

    /**
     * "PAGE:LINE:COL: error: text" at failure's place in the page input, as
     * far as the parser knows it: the form of the page's warnings, which
     * editors jump to, the page named as the user named it.
     */
    public static String located(Path input, SAXParseException failure, String text) {
        String where = failure.getLineNumber() > 0
            ? ":" + failure.getLineNumber() + (failure.getColumnNumber() > 0 ? ":" + failure.getColumnNumber() : "")
            : "";
        return input + where + ": error: " + text;
    }

    private static String mend(String message, PageBytes bytes) {
        Matcher match;
        if (message.startsWith("The entity name must immediately follow the '&'")) {
            return say("a bare & begins no entity: write &amp; for an ampersand");
        }
        if ((match = UNDECLARED.matcher(message)).matches()) {
            return UndeclaredEntities.of(bytes.text(), match.group(1));
        }
        if (message.startsWith("The content of elements must consist of well-formed character data or markup")) {
            return say("a < begins no element here: write &lt; for a less-than sign");
        }
        if (message.startsWith("Invalid byte") && message.contains("UTF-8")) {
            String declared = bytes.declared();
            return declared != null
                ? say("its bytes are not UTF-8, which it declares: save the file as UTF-8 or declare its encoding "
                    + "(<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>)")
                : say("its bytes are not UTF-8, which XML reads by default: save the file as UTF-8 or declare its "
                    + "encoding (<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>)");
        }
        if ((match = UNBOUND.matcher(message)).matches()) {
            String prefix = match.group(1);
            String uri = NAMESPACES.get(prefix);
            return say("the prefix %1$s of %2$s is not declared: declare xmlns:%1$s=\"%3$s\" on the page's root or "
                + "on the element", prefix, match.group(2), uri != null ? uri : "…");
        }
        if ((match = UNCLOSED.matcher(message)).matches()) {
            return say("the element %1$s is not closed: write </%1$s> where it ends", match.group(1));
        }
        if (message.startsWith("XML document structures must start and end within the same entity")
            || message.startsWith("Premature end of file")) {
            int[] comment = unclosedComment(bytes.text());
            return comment != null
                ? say("the comment opened at %d:%d is not closed: end it with -->", comment[0], comment[1])
                : say("the file ends before its elements are closed");
        }
        if (message.startsWith("The markup in the document following the root element must be well-formed")) {
            return say("something follows the end of the page's root element: a page holds one refentry");
        }
        return say("the page is not well-formed XML: %s", message.replaceAll("\\.$", ""));
    }

    /** The line and column of a comment the text opens and never closes, or null. */
    private static int[] unclosedComment(String text) {
        int at = 0;
        while ((at = text.indexOf("<!--", at)) >= 0) {
            int end = text.indexOf("-->", at + 4);
            if (end < 0) {
                return UndeclaredEntities.place(text, at);
            }
            at = end + 3;
        }
        return null;
    }

    /** What a file that is not XML at all is, from its first bytes; null when it may be XML. */
    private static String notXml(byte[] first) {
        if (startsWith(first, 0x89, 'P', 'N', 'G') || startsWith(first, 0xFF, 0xD8, 0xFF)
            || startsWith(first, 'G', 'I', 'F', '8')) {
            return say("an image");
        }
        if (startsWith(first, '%', 'P', 'D', 'F')) {
            return say("a PDF document");
        }
        String text = new String(first, StandardCharsets.UTF_8).stripLeading().replace("\uFEFF", "")
            .toLowerCase(Locale.ROOT);
        if (text.startsWith("<!doctype html") || text.startsWith("<html")) {
            return say("an HTML page");
        }
        if (!text.startsWith("<")) {
            return text.startsWith("#") || text.contains("\n#") || text.contains("\n- ") ? say("Markdown or plain text")
                : say("plain text");
        }
        return null;
    }

    private static boolean startsWith(byte[] bytes, int... prefix) {
        if (bytes.length < prefix.length) {
            return false;
        }
        for (int index = 0; index < prefix.length; ++index) {
            if ((bytes[index] & 0xFF) != prefix[index]) {
                return false;
            }
        }
        return true;
    }
}

package org.vexora.toolboxes.quillmorph.writer;

import com.icl.saxon.output.ProxyEmitter;
import com.icl.saxon.tree.AttributeCollection;

import java.util.LinkedHashSet;
import java.util.Set;

import javax.xml.transform.TransformerException;

import org.xml.sax.Attributes;

import org.vexora.toolboxes.quillmorph.core.PageDeadline;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Where every element and attribute the stylesheets make passes the page's
 * {@link Safelist} on its way to the page's {@link HtmlSyntax}: what is not
 * on it is not written, an element with its content, each with a warning;
 * event handlers and addresses that would run script go, style attributes
 * become classes of the page's CSS, and control characters U+FFFD. The page's
 * deadline is asked at every element and text, so that a conversion stops
 * within moments.
 */
public final class PageSanitizer extends ProxyEmitter {
    private static final String XHTML_NAMESPACE = "http://www.w3.org/1999/xhtml";
    private static final String MATHML_NAMESPACE = "http://www.w3.org/1998/Math/MathML";
    private static final Safelist SAFELIST = Safelist.PAGE;

    private final PageWarnings warnings;
    private final PageDeadline deadline;
    private boolean controlsSaid;
    /** Elements open inside one that is not written; while above 0 nothing is. */
    private int dropped;
    private boolean inHead;

    /** Hands what passes on to page; warnings say what does not. */
    public PageSanitizer(HtmlSyntax page, PageWarnings warnings, PageDeadline deadline) {
        setUnderlyingEmitter(page);
        this.warnings = warnings;
        this.deadline = deadline;
    }

    @Override
    public void startElement(int nameCode, Attributes attributes, int[] namespaces, int namespaceCount)
            throws TransformerException {
        deadline.check();
        if (dropped > 0 || !allowed(nameCode)) {
            if (dropped++ == 0) {
                warnings.add(say("the element %s is not written with its content: it is not on the page's allowlist",
                    namePool.getDisplayName(nameCode)));
            }
            return;
        }
        if (isHead(nameCode)) {
            inHead = true;
        }
        super.startElement(nameCode, cleaned(nameCode, attributes), namespaces, namespaceCount);
    }

    private boolean isHtml(int nameCode) {
        String uri = namePool.getURI(nameCode);
        return uri.isEmpty() || uri.equals(XHTML_NAMESPACE);
    }

    private boolean isHead(int nameCode) {
        return isHtml(nameCode) && namePool.getLocalName(nameCode).equals("head");
    }

    private boolean allowed(int nameCode) {
        String name = namePool.getLocalName(nameCode);
        if (isHtml(nameCode)) {
            return SAFELIST.htmlElement(name, inHead);
        }
        return MATHML_NAMESPACE.equals(namePool.getURI(nameCode)) && SAFELIST.mathElement(name);
    }

    /** Whether the attribute at index may be written on the element named element, HTML when html. */
    private boolean allowedAttribute(String element, boolean html, Attributes attributes, int index) {
        if (!attributes.getURI(index).isEmpty()) {
            return false;
        }
        String name = attributes.getLocalName(index);
        return html ? SAFELIST.htmlAttribute(element, name, inHead) : SAFELIST.mathAttribute(element, name);
    }

    /**
     * The attributes without event handlers and without addresses whose
     * scheme would run script (a link that loses its address loses its
     * target too), and with a style attribute turned into classes: whatever
     * the stylesheets let through, the page runs nothing and styles only
     * through its own CSS.
     */
    private Attributes cleaned(int nameCode, Attributes attributes) {
        int length = attributes.getLength();
        String element = namePool.getLocalName(nameCode);
        boolean html = isHtml(nameCode);
        boolean unsafe = false;
        boolean styled = false;
        boolean unlisted = false;
        boolean controlled = false;
        for (int index = 0; index < length; ++index) {
            unsafe |= !harmless(attributes, index);
            styled |= attributes.getLocalName(index).equals("style");
            unlisted |= !allowedAttribute(element, html, attributes, index);
            controlled |= firstControl(attributes.getValue(index)) >= 0;
        }
        if (!unsafe && !styled && !unlisted && !controlled) {
            return attributes;
        }
        Set<String> classes = new LinkedHashSet<>();
        AttributeCollection kept = new AttributeCollection(namePool);
        for (int index = 0; index < length; ++index) {
            String name = attributes.getLocalName(index);
            if (name.equals("style")) {
                classes.addAll(InlineStyles.classes(attributes.getValue(index), declaration -> warnings.add(
                    say("the style %s of the element %s is not written: a page is styled only by its own CSS",
                        declaration, element))));
            } else if (name.equals("class")) {
                for (String given : attributes.getValue(index).trim().split("\\s+")) {
                    if (!given.isEmpty()) {
                        classes.add(given);
                    }
                }
            } else if (!allowedAttribute(element, html, attributes, index)) {
                // Handlers are dropped quietly: the stylesheets never write one, and a page's is refused before.
                if (!SAFELIST.handler(name)) {
                    warnings.add(say("the attribute %s of the element %s is not written: it is not on the page's "
                        + "allowlist", attributes.getQName(index), element));
                }
            } else if (harmless(attributes, index) && !(unsafe && name.equals("target"))) {
                kept.addAttribute(attributes.getURI(index), name, attributes.getQName(index),
                    attributes.getType(index), withoutControls(attributes.getValue(index)));
            }
        }
        if (!classes.isEmpty()) {
            kept.addAttribute("", "class", "class", "CDATA", withoutControls(String.join(" ", classes)));
        }
        return kept;
    }

    private static boolean harmless(Attributes attributes, int index) {
        String name = attributes.getLocalName(index);
        if (SAFELIST.handler(name)) {
            return false;
        }
        return !SAFELIST.address(name) || SafeUrls.allowed(attributes.getValue(index));
    }

    @Override
    public void endElement(int nameCode) throws TransformerException {
        if (dropped > 0) {
            --dropped;
            return;
        }
        if (isHead(nameCode)) {
            inHead = false;
        }
        super.endElement(nameCode);
    }

    @Override
    public void characters(char[] characters, int start, int length) throws TransformerException {
        deadline.check();
        if (dropped > 0) {
            return;
        }
        if (firstControl(characters, start, length) >= 0) {
            char[] replaced = withoutControls(new String(characters, start, length)).toCharArray();
            super.characters(replaced, 0, replaced.length);
            return;
        }
        super.characters(characters, start, length);
    }

    @Override
    public void processingInstruction(String target, String data) throws TransformerException {
        if (dropped == 0) {
            super.processingInstruction(target, data);
        }
    }

    @Override
    public void comment(char[] characters, int start, int length) throws TransformerException {
        if (dropped == 0) {
            super.comment(characters, start, length);
        }
    }

    /**
     * C0 controls other than tab and line breaks, and C1 controls, which an
     * XML 1.1 page may hold as character references: HTML has no place for
     * them, and in a title, a heading or an id they would reach a terminal
     * or a help viewer as they are.
     */
    private static boolean isControl(char character) {
        return (character < 0x20 && character != '\t' && character != '\n' && character != '\r')
            || (character >= 0x7F && character <= 0x9F);
    }

    private static int firstControl(char[] characters, int start, int length) {
        for (int index = start; index < start + length; ++index) {
            if (isControl(characters[index])) {
                return index;
            }
        }
        return -1;
    }

    private static int firstControl(String text) {
        for (int index = 0; index < text.length(); ++index) {
            if (isControl(text.charAt(index))) {
                return index;
            }
        }
        return -1;
    }

    /** text with each control as U+FFFD, said once per page. */
    private String withoutControls(String text) {
        int first = firstControl(text);
        if (first < 0) {
            return text;
        }
        if (!controlsSaid) {
            controlsSaid = true;
            warnings.add(say("the page holds the control character U+%04X (and perhaps others), which HTML "
                + "cannot hold: each is written as U+FFFD", (int) text.charAt(first)));
        }
        StringBuilder written = new StringBuilder(text);
        for (int index = first; index < written.length(); ++index) {
            if (isControl(written.charAt(index))) {
                written.setCharAt(index, '\uFFFD');
            }
        }
        return written.toString();
    }
}

package org.vexora.toolboxes.quillmorph.writer;

import com.icl.saxon.om.NamePool;
import com.icl.saxon.output.HTMLEmitter;
import com.icl.saxon.output.ProxyEmitter;
import com.icl.saxon.tree.AttributeCollection;

import java.io.BufferedWriter;
import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.LinkedHashSet;
import java.util.Map;
import java.util.Properties;
import java.util.Set;

import javax.xml.transform.TransformerException;

import org.xml.sax.Attributes;

import org.vexora.toolboxes.quillmorph.core.PageDeadline;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * DocBook's HTML5 stylesheets build XHTML elements, and Saxon's HTML output
 * writes only elements in no namespace in HTML syntax (void elements without
 * an end tag). Browsers read a .html file as HTML, so the XHTML elements are
 * handed on as HTML elements; MathML keeps its namespace. This is where
 * every element and attribute passes the page's allowlist: what is not on
 * it is not written, the element with its content, each with a warning.
 * Blanks that end a line are not written: the source's trailing blanks
 * mean nothing in a page, in a pre neither.
 */
public final class HtmlSyntax extends ProxyEmitter {
    private static final String XHTML_NAMESPACE = "http://www.w3.org/1999/xhtml";
    private static final String MATHML_NAMESPACE = "http://www.w3.org/1998/Math/MathML";
    private static final Safelist SAFELIST = Safelist.PAGE;

    private final Map<Integer, Integer> htmlNames = new HashMap<>();
    private final Writer page;
    private final PageWarnings warnings;
    private final PageDeadline deadline;
    private boolean controlsSaid;
    /** Elements open inside one that is not written; while above 0 nothing is. */
    private int dropped;
    /** Blanks held back until what follows them shows whether they end a line, where they are dropped. */
    private final StringBuilder blanks = new StringBuilder();
    private boolean inHead;

    /** Writes the page into out as UTF-8, with the stylesheet's output properties; warnings say what is dropped. */
    public HtmlSyntax(OutputStream out, Properties outputProperties, PageWarnings warnings, PageDeadline deadline) {
        page = new BufferedWriter(new OutputStreamWriter(out, StandardCharsets.UTF_8));
        HTMLEmitter html = new HTMLEmitter();
        html.setOutputProperties(outputProperties);
        html.setWriter(page);
        setUnderlyingEmitter(html);
        this.outputProperties = outputProperties;
        this.warnings = warnings;
        this.deadline = deadline;
    }

    @Override
    public void endDocument() throws TransformerException {
        releaseBlanks();
        super.endDocument();
        try {
            page.flush();
        } catch (IOException e) {
            throw new TransformerException(e);
        }
    }

    @Override
    public void startElement(int nameCode, Attributes attributes, int[] namespaces, int namespaceCount)
            throws TransformerException {
        deadline.check();
        releaseBlanks();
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
        int kept = 0;
        int[] declared = new int[namespaceCount];
        for (int index = 0; index < namespaceCount; ++index) {
            if (!XHTML_NAMESPACE.equals(namePool.getURIFromNamespaceCode(namespaces[index]))) {
                declared[kept++] = namespaces[index];
            }
        }
        super.startElement(html(nameCode), cleaned(nameCode, attributes), declared, kept);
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
        releaseBlanks();
        if (dropped > 0) {
            --dropped;
            return;
        }
        if (isHead(nameCode)) {
            inHead = false;
        }
        super.endElement(html(nameCode));
    }

    @Override
    public void characters(char[] characters, int start, int length) throws TransformerException {
        deadline.check();
        if (dropped > 0) {
            return;
        }
        if (firstControl(characters, start, length) >= 0) {
            char[] replaced = withoutControls(new String(characters, start, length)).toCharArray();
            characters = replaced;
            start = 0;
            length = replaced.length;
        }
        // Most text holds no blank at a line's end nor at its own: it goes through as it is.
        if (blanks.length() == 0 && !blankAtAnEnd(characters, start, length)) {
            super.characters(characters, start, length);
            return;
        }
        StringBuilder text = new StringBuilder(blanks.length() + length).append(blanks);
        blanks.setLength(0);
        for (int index = start; index < start + length; ++index) {
            char character = characters[index];
            if (character == '\n') {
                text.setLength(withoutClosingBlanks(text));
            }
            text.append(character);
        }
        int kept = withoutClosingBlanks(text);
        blanks.append(text, kept, text.length());
        if (kept > 0) {
            char[] written = new char[kept];
            text.getChars(0, kept, written, 0);
            super.characters(written, 0, kept);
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

    private static boolean isBlank(char character) {
        return character == ' ' || character == '\t';
    }

    /** True when a blank ends a line of the text or the text itself. */
    private static boolean blankAtAnEnd(char[] characters, int start, int length) {
        int end = start + length;
        if (length > 0 && isBlank(characters[end - 1])) {
            return true;
        }
        for (int index = start + 1; index < end; ++index) {
            if (characters[index] == '\n' && isBlank(characters[index - 1])) {
                return true;
            }
        }
        return false;
    }

    /** The length of text without the blanks it ends with. */
    private static int withoutClosingBlanks(CharSequence text) {
        int end = text.length();
        while (end > 0 && isBlank(text.charAt(end - 1))) {
            --end;
        }
        return end;
    }

    /** Blanks held back that a tag or the end follows: they end no line, and are written. */
    private void releaseBlanks() throws TransformerException {
        if (blanks.length() > 0) {
            char[] held = blanks.toString().toCharArray();
            blanks.setLength(0);
            super.characters(held, 0, held.length);
        }
    }

    @Override
    public void processingInstruction(String target, String data) throws TransformerException {
        releaseBlanks();
        if (dropped == 0) {
            super.processingInstruction(target, data);
        }
    }

    @Override
    public void comment(char[] characters, int start, int length) throws TransformerException {
        releaseBlanks();
        if (dropped == 0) {
            super.comment(characters, start, length);
        }
    }

    private int html(int nameCode) {
        Integer known = htmlNames.get(nameCode);
        if (known != null) {
            return known;
        }
        NamePool pool = namePool;
        int name = XHTML_NAMESPACE.equals(pool.getURI(nameCode))
            ? pool.allocate("", "", pool.getLocalName(nameCode))
            : nameCode;
        htmlNames.put(nameCode, name);
        return name;
    }
}

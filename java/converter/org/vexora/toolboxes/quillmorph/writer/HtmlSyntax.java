package org.vexora.toolboxes.quillmorph.writer;

import com.icl.saxon.om.NamePool;
import com.icl.saxon.output.HTMLEmitter;
import com.icl.saxon.output.ProxyEmitter;

import java.io.BufferedWriter;
import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.Map;
import java.util.Properties;

import javax.xml.transform.TransformerException;

import org.xml.sax.Attributes;

/**
 * DocBook's HTML5 stylesheets build XHTML elements, and Saxon's HTML output
 * writes only elements in no namespace in HTML syntax (void elements without
 * an end tag). Browsers read a .html file as HTML, so the XHTML elements are
 * handed on as HTML elements; MathML keeps its namespace. Blanks that end a
 * line are not written: the source's trailing blanks mean nothing in a page,
 * in a pre neither. What reaches it has passed the {@link PageSanitizer}.
 */
public final class HtmlSyntax extends ProxyEmitter {
    private static final String XHTML_NAMESPACE = "http://www.w3.org/1999/xhtml";

    private final Map<Integer, Integer> htmlNames = new HashMap<>();
    private final Writer page;
    /** Blanks held back until what follows them shows whether they end a line, where they are dropped. */
    private final StringBuilder blanks = new StringBuilder();

    /** Writes the page into out as UTF-8, with the stylesheet's output properties. */
    public HtmlSyntax(OutputStream out, Properties outputProperties) {
        page = new BufferedWriter(new OutputStreamWriter(out, StandardCharsets.UTF_8));
        HTMLEmitter html = new HTMLEmitter();
        html.setOutputProperties(outputProperties);
        html.setWriter(page);
        setUnderlyingEmitter(html);
        this.outputProperties = outputProperties;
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
        releaseBlanks();
        int kept = 0;
        int[] declared = new int[namespaceCount];
        for (int index = 0; index < namespaceCount; ++index) {
            if (!XHTML_NAMESPACE.equals(namePool.getURIFromNamespaceCode(namespaces[index]))) {
                declared[kept++] = namespaces[index];
            }
        }
        super.startElement(html(nameCode), attributes, declared, kept);
    }

    @Override
    public void endElement(int nameCode) throws TransformerException {
        releaseBlanks();
        super.endElement(html(nameCode));
    }

    @Override
    public void characters(char[] characters, int start, int length) throws TransformerException {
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
        super.processingInstruction(target, data);
    }

    @Override
    public void comment(char[] characters, int start, int length) throws TransformerException {
        releaseBlanks();
        super.comment(characters, start, length);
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

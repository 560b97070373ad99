package org.vexora.toolboxes.quillmorph;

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
 * handed on as HTML elements; MathML keeps its namespace.
 */
final class HtmlSyntax extends ProxyEmitter {
    private static final String XHTML_NAMESPACE = "http://www.w3.org/1999/xhtml";

    private final Map<Integer, Integer> htmlNames = new HashMap<>();
    private final Writer page;

    /** Writes the page into out as UTF-8, with the stylesheet's output properties. */
    HtmlSyntax(OutputStream out, Properties outputProperties) {
        page = new BufferedWriter(new OutputStreamWriter(out, StandardCharsets.UTF_8));
        HTMLEmitter html = new HTMLEmitter();
        html.setOutputProperties(outputProperties);
        html.setWriter(page);
        setUnderlyingEmitter(html);
        this.outputProperties = outputProperties;
    }

    @Override
    public void endDocument() throws TransformerException {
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
        super.endElement(html(nameCode));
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

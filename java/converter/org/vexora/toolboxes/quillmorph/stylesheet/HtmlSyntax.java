package org.vexora.toolboxes.quillmorph.stylesheet;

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
import java.util.Locale;
import java.util.Map;
import java.util.Properties;
import java.util.Set;

import javax.xml.transform.TransformerException;

import org.xml.sax.Attributes;

import org.vexora.toolboxes.quillmorph.page.SafeUrls;

/**
 * DocBook's HTML5 stylesheets build XHTML elements, and Saxon's HTML output
 * writes only elements in no namespace in HTML syntax (void elements without
 * an end tag). Browsers read a .html file as HTML, so the XHTML elements are
 * handed on as HTML elements; MathML keeps its namespace.
 */
public final class HtmlSyntax extends ProxyEmitter {
    private static final String XHTML_NAMESPACE = "http://www.w3.org/1999/xhtml";
    private static final Set<String> ADDRESS_ATTRIBUTES =
        Set.of("href", "src", "action", "formaction", "poster", "data", "cite", "background", "srcdoc");

    private final Map<Integer, Integer> htmlNames = new HashMap<>();
    private final Writer page;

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
        super.startElement(html(nameCode), cleaned(attributes), declared, kept);
    }

    /**
     * The attributes without event handlers and without addresses whose
     * scheme would run script (a link that loses its address loses its
     * target too), and with a style attribute turned into classes: whatever
     * the stylesheets let through, the page runs nothing and styles only
     * through its own CSS.
     */
    private Attributes cleaned(Attributes attributes) {
        int length = attributes.getLength();
        boolean unsafe = false;
        boolean styled = false;
        for (int index = 0; index < length; ++index) {
            unsafe |= !harmless(attributes, index);
            styled |= attributes.getLocalName(index).equals("style");
        }
        if (!unsafe && !styled) {
            return attributes;
        }
        Set<String> classes = new LinkedHashSet<>();
        AttributeCollection kept = new AttributeCollection(namePool);
        for (int index = 0; index < length; ++index) {
            String name = attributes.getLocalName(index);
            if (name.equals("style")) {
                classes.addAll(InlineStyles.classes(attributes.getValue(index)));
            } else if (name.equals("class")) {
                for (String given : attributes.getValue(index).trim().split("\\s+")) {
                    if (!given.isEmpty()) {
                        classes.add(given);
                    }
                }
            } else if (harmless(attributes, index) && !(unsafe && name.equals("target"))) {
                kept.addAttribute(attributes.getURI(index), name, attributes.getQName(index),
                    attributes.getType(index), attributes.getValue(index));
            }
        }
        if (!classes.isEmpty()) {
            kept.addAttribute("", "class", "class", "CDATA", String.join(" ", classes));
        }
        return kept;
    }

    private static boolean harmless(Attributes attributes, int index) {
        String name = attributes.getLocalName(index).toLowerCase(Locale.ROOT);
        if (name.startsWith("on")) {
            return false;
        }
        return !ADDRESS_ATTRIBUTES.contains(name) || SafeUrls.allowed(attributes.getValue(index));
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

package org.vexora.toolboxes.quillmorph.page;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Deque;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

import javax.xml.XMLConstants;

import org.xml.sax.Attributes;
import org.xml.sax.Locator;
import org.xml.sax.SAXException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.XMLFilterImpl;

/**
 * What the page's one parse tells beyond its tree: each element's line, by
 * its name and its parent's (for the stylesheets' messages, which name no
 * line), and the ids the page holds. Kept as the page is read, so that
 * nothing reads the input a second time, when it may have been swapped.
 */
public final class SourceRecord extends XMLFilterImpl {
    private final List<String> namespaces = new ArrayList<>();
    private final List<String> names = new ArrayList<>();
    private final List<String> parents = new ArrayList<>();
    private int[] lines = new int[256];
    private final Deque<String> open = new ArrayDeque<>();
    private final Set<String> ids = new HashSet<>();
    private Locator locator;

    /** Records what reader reads; hand the record to the transformation as its reader. */
    public SourceRecord(XMLReader reader) {
        super(reader);
    }

    @Override
    public void setDocumentLocator(Locator locator) {
        this.locator = locator;
        super.setDocumentLocator(locator);
    }

    @Override
    public void startElement(String uri, String local, String qualified, Attributes attributes) throws SAXException {
        int index = names.size();
        if (index == lines.length) {
            lines = Arrays.copyOf(lines, index * 2);
        }
        namespaces.add(uri);
        names.add(local);
        parents.add(open.peek());
        lines[index] = locator != null ? locator.getLineNumber() : 0;
        open.push(qualified);
        String id = attributes.getValue(XMLConstants.XML_NS_URI, "id");
        if (id != null) {
            ids.add(id);
        }
        super.startElement(uri, local, qualified, attributes);
    }

    @Override
    public void endElement(String uri, String local, String qualified) throws SAXException {
        open.pop();
        super.endElement(uri, local, qualified);
    }

    /** True when an element of the page holds id as its xml:id. */
    public boolean holdsId(String id) {
        return ids.contains(id);
    }

    /** Line numbers of every element, in document order, by the key of {@link UnmatchedElements}. */
    Map<String, List<Integer>> linesByKey() {
        Map<String, List<Integer>> byKey = new HashMap<>();
        for (int index = 0; index < names.size(); ++index) {
            byKey.computeIfAbsent(UnmatchedElements.key(namespaces.get(index), names.get(index), parents.get(index)),
                key -> new ArrayList<>()).add(lines[index]);
        }
        return byKey;
    }
}

package org.vexora.toolboxes.quillmorph.page;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Deque;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.Set;

import javax.xml.XMLConstants;

import org.xml.sax.Attributes;
import org.xml.sax.ContentHandler;
import org.xml.sax.Locator;
import org.xml.sax.SAXException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.XMLFilterImpl;

import org.vexora.toolboxes.quillmorph.core.SecureParsers;

/**
 * What the page's one parse tells beyond its tree: each element's line, by
 * its name and its parent's (for the stylesheets' messages, which name no
 * line), and the ids the page holds. Kept as the page is read, so that
 * nothing reads the input a second time, when it may have been swapped.
 * The structure check reads the same events.
 */
public final class SourceRecord extends XMLFilterImpl {
    private final List<String> namespaces = new ArrayList<>();
    private final List<String> names = new ArrayList<>();
    private final List<String> parents = new ArrayList<>();
    private int[] lines = new int[256];
    private final Deque<String> open = new ArrayDeque<>();
    /** Each id the page holds, with the line and column of its first holder. */
    private final Map<String, int[]> ids = new LinkedHashMap<>();
    private Locator locator;
    /** The distinct local names, namespace URIs and prefixes the page has used so far, held to their bounds. */
    private final Set<String> localNames = new HashSet<>();
    private final Set<String> uris = new HashSet<>();
    private final Set<String> prefixes = new HashSet<>();

    /** Handed every event as well: the page's checks. */
    private final List<ContentHandler> also;

    /** Records what reader reads, handing it to also too; give the record to the transformation as its reader. */
    public SourceRecord(XMLReader reader, List<ContentHandler> also) {
        super(reader);
        this.also = List.copyOf(also);
    }

    /** One event of the parse, for a check. */
    private interface Event {
        void to(ContentHandler check) throws SAXException;
    }

    private void tell(Event event) throws SAXException {
        for (ContentHandler check : also) {
            event.to(check);
        }
    }

    @Override
    public void startDocument() throws SAXException {
        tell(ContentHandler::startDocument);
        super.startDocument();
    }

    @Override
    public void endDocument() throws SAXException {
        tell(ContentHandler::endDocument);
        super.endDocument();
    }

    @Override
    public void startPrefixMapping(String prefix, String uri) throws SAXException {
        if ((uris.add(uri) | prefixes.add(prefix))
            && Math.max(uris.size(), prefixes.size()) > SecureParsers.PAGE_NAMESPACES) {
            throw SecureParsers.tooManyNamespaces(locator);
        }
        tell(check -> check.startPrefixMapping(prefix, uri));
        super.startPrefixMapping(prefix, uri);
    }

    @Override
    public void endPrefixMapping(String prefix) throws SAXException {
        tell(check -> check.endPrefixMapping(prefix));
        super.endPrefixMapping(prefix);
    }

    @Override
    public void characters(char[] characters, int start, int length) throws SAXException {
        tell(check -> check.characters(characters, start, length));
        super.characters(characters, start, length);
    }

    @Override
    public void ignorableWhitespace(char[] characters, int start, int length) throws SAXException {
        tell(check -> check.ignorableWhitespace(characters, start, length));
        super.ignorableWhitespace(characters, start, length);
    }

    @Override
    public void processingInstruction(String target, String data) throws SAXException {
        tell(check -> check.processingInstruction(target, data));
        super.processingInstruction(target, data);
    }

    @Override
    public void setDocumentLocator(Locator locator) {
        this.locator = locator;
        for (ContentHandler check : also) {
            check.setDocumentLocator(locator);
        }
        super.setDocumentLocator(locator);
    }

    @Override
    public void startElement(String uri, String local, String qualified, Attributes attributes) throws SAXException {
        int index = names.size();
        if (index == lines.length) {
            lines = Arrays.copyOf(lines, index * 2);
        }
        localNames.add(local);
        for (int attribute = 0; attribute < attributes.getLength(); ++attribute) {
            localNames.add(attributes.getLocalName(attribute));
        }
        if (localNames.size() > SecureParsers.PAGE_NAMES) {
            throw SecureParsers.tooManyNames(locator);
        }
        namespaces.add(uri);
        names.add(local);
        parents.add(open.peek());
        lines[index] = locator != null ? locator.getLineNumber() : 0;
        open.push(qualified);
        String id = attributes.getValue(XMLConstants.XML_NS_URI, "id");
        if (id != null) {
            ids.putIfAbsent(id, new int[] {lines[index], locator != null ? locator.getColumnNumber() : 0});
        }
        tell(check -> check.startElement(uri, local, qualified, attributes));
        super.startElement(uri, local, qualified, attributes);
    }

    @Override
    public void endElement(String uri, String local, String qualified) throws SAXException {
        open.pop();
        tell(check -> check.endElement(uri, local, qualified));
        super.endElement(uri, local, qualified);
    }

    /** True when an element of the page holds id as its xml:id. */
    public boolean holdsId(String id) {
        return ids.containsKey(id);
    }

    /** The page's ids, in document order, each with the line and column of its first holder. */
    public Map<String, int[]> ids() {
        return Collections.unmodifiableMap(ids);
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

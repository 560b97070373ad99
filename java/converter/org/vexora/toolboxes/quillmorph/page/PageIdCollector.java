package org.vexora.toolboxes.quillmorph.page;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.Set;

import javax.xml.XMLConstants;

import org.xml.sax.Attributes;
import org.xml.sax.helpers.DefaultHandler;

import org.vexora.toolboxes.quillmorph.core.DocBook;

/**
 * Collects each id with the title of its element, the page's refnames (the
 * first names its ids), its volume, and the ids its option terms are given
 * (#opt-v), which other pages' links may name too.
 */
final class PageIdCollector extends DefaultHandler {
    private static final class Element {
        final String id;
        final boolean info;
        final boolean varlistentry;
        String title;

        Element(String id, boolean info, boolean varlistentry) {
            this.id = id;
            this.info = info;
            this.varlistentry = varlistentry;
        }
    }

    final Map<String, PageIndex.Target> ids = new HashMap<>();
    final List<String> refnames = new ArrayList<>();
    /** The ids of the page's option terms, by their first and second names. */
    final Set<String> anchors = new HashSet<>();
    String volume;
    private final String page;
    private final Deque<Element> open = new ArrayDeque<>();
    private String textOf;
    private StringBuilder text;
    private Element titled;
    private int textDepth;

    PageIdCollector(String page) {
        this.page = page;
    }

    @Override
    public void startElement(String uri, String local, String qualified, Attributes attributes) {
        boolean docbook = DocBook.NAMESPACE.equals(uri);
        boolean volumeHere = local.equals("manvolnum") && volume == null;
        boolean term = docbook && local.equals("term") && !open.isEmpty() && open.peek().varlistentry;
        if (text == null && docbook && (local.equals("title") || local.equals("refname") || volumeHere || term)) {
            text = new StringBuilder();
            textOf = local;
            titled = local.equals("title") ? titledBy(open) : null;
            textDepth = open.size();
        }
        open.push(new Element(attributes.getValue(XMLConstants.XML_NS_URI, "id"), docbook && local.equals("info"),
            docbook && local.equals("varlistentry")));
    }

    /** The element a title names: its parent, or the parent's parent for a title inside info. */
    private static Element titledBy(Deque<Element> open) {
        Iterator<Element> outward = open.iterator();
        Element parent = outward.hasNext() ? outward.next() : null;
        return parent != null && parent.info && outward.hasNext() ? outward.next() : parent;
    }

    @Override
    public void characters(char[] characters, int start, int length) {
        if (text != null) {
            text.append(characters, start, length);
        }
    }

    @Override
    public void endElement(String uri, String local, String qualified) {
        Element element = open.pop();
        if (text != null && open.size() == textDepth) {
            String collected = text.toString().trim().replaceAll("\\s+", " ");
            if (textOf.equals("title")) {
                if (titled != null && titled.title == null) {
                    titled.title = collected;
                }
            } else if (textOf.equals("manvolnum")) {
                volume = collected;
            } else if (textOf.equals("term")) {
                anchors.add(PageIds.anchor(collected));
                String[] names = collected.split(",\\s+", 3);
                if (names.length > 1) {
                    anchors.add(PageIds.anchor(names[1]));
                }
            } else {
                refnames.add(collected);
            }
            text = null;
        }
        if (element.id != null) {
            // The page's first name, as far as the page has been read.
            String refname = refnames.isEmpty() ? null : refnames.get(0);
            ids.put(element.id, new PageIndex.Target(page, refname, element.title, open.isEmpty(), null));
        }
    }
}

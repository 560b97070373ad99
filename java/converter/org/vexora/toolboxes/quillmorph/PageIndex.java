package org.vexora.toolboxes.quillmorph;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

import javax.xml.XMLConstants;

import org.xml.sax.Attributes;
import org.xml.sax.helpers.DefaultHandler;

/**
 * Every xml:id of the help pages in a directory: which page holds it, the
 * page's name and the element's title, so that pages can link to each
 * other. Built once per virtual machine and directory; a page is read again
 * only when its modification time or size has changed.
 */
final class PageIndex {
    private static final Map<Path, PageIndex> DIRECTORIES = new ConcurrentHashMap<>();

    /** What an id names. */
    static final class Target {
        final String page;
        final String refname;
        final String title;
        final boolean pageItself;

        Target(String page, String refname, String title, boolean pageItself) {
            this.page = page;
            this.refname = refname;
            this.title = title;
            this.pageItself = pageItself;
        }
    }

    private static final class Page {
        final long modified;
        final long size;
        final Map<String, Target> ids;

        Page(long modified, long size, Map<String, Target> ids) {
            this.modified = modified;
            this.size = size;
            this.ids = ids;
        }
    }

    private final Path directory;
    private final Map<Path, Page> pages = new HashMap<>();

    private PageIndex(Path directory) {
        this.directory = directory;
    }

    /**
     * The target of id among the pages of directory, or null when none holds
     * it. The directory is looked at again once per converted page.
     */
    static Target find(Path directory, String id, PageContext page) {
        return DIRECTORIES.computeIfAbsent(directory, PageIndex::new).lookUp(id, page.indexed.add(directory));
    }

    private synchronized Target lookUp(String id, boolean refresh) {
        if (refresh) {
            refresh();
        }
        for (Page page : pages.values()) {
            Target target = page.ids.get(id);
            if (target != null) {
                return target;
            }
        }
        return null;
    }

    private void refresh() {
        Set<Path> present = new HashSet<>();
        try (DirectoryStream<Path> files = Files.newDirectoryStream(directory, "*.xml")) {
            for (Path file : files) {
                BasicFileAttributes attributes = Files.readAttributes(file, BasicFileAttributes.class);
                if (!attributes.isRegularFile()) {
                    continue;
                }
                present.add(file);
                long modified = attributes.lastModifiedTime().toMillis();
                Page known = pages.get(file);
                if (known == null || known.modified != modified || known.size != attributes.size()) {
                    pages.put(file, new Page(modified, attributes.size(), read(file)));
                }
            }
        } catch (IOException e) {
            // An unreadable directory holds no pages to link to; the links then warn.
        }
        pages.keySet().retainAll(present);
    }

    private static Map<String, Target> read(Path file) {
        String name = file.getFileName().toString();
        IdCollector collector = new IdCollector(name.substring(0, name.length() - ".xml".length()));
        SecureParsers.readQuietly(file, collector);
        return collector.ids;
    }

    /** Collects each id with the title of its element, and the page's first refname. */
    private static final class IdCollector extends DefaultHandler {
        private static final class Element {
            final String id;
            String title;

            Element(String id) {
                this.id = id;
            }
        }

        final Map<String, Target> ids = new HashMap<>();
        private final String page;
        private final Deque<Element> open = new ArrayDeque<>();
        private String refname;
        private StringBuilder text;
        private Element titled;
        private int textDepth;

        IdCollector(String page) {
            this.page = page;
        }

        @Override
        public void startElement(String uri, String local, String qualified, Attributes attributes) {
            boolean docbook = XMLConvert5.DOCBOOK_NAMESPACE.equals(uri);
            if (text == null && docbook && (local.equals("title") || (local.equals("refname") && refname == null))) {
                text = new StringBuilder();
                titled = local.equals("title") ? open.peek() : null;
                textDepth = open.size();
            }
            open.push(new Element(attributes.getValue(XMLConstants.XML_NS_URI, "id")));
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
                if (titled != null && titled.title == null) {
                    titled.title = collected;
                } else if (titled == null && refname == null) {
                    refname = collected;
                }
                text = null;
            }
            if (element.id != null) {
                ids.put(element.id, new Target(page, refname, element.title, open.isEmpty()));
            }
        }
    }
}

package org.vexora.toolboxes.quillmorph.check;

import java.io.IOException;
import java.nio.file.Path;
import java.util.Collections;
import java.util.Set;
import java.util.TreeSet;

import org.xml.sax.Attributes;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.DefaultHandler;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;

/**
 * The names of the schema's elements and attributes, in order, for the
 * name an author meant: read from the schema's file the first time a page
 * needs one, since most pages never do.
 */
final class SchemaNames {
    private final Path schema;
    private Set<String> elements;
    private Set<String> attributes;

    SchemaNames(Path schema) {
        this.schema = schema;
    }

    synchronized Set<String> elements() {
        read();
        return elements;
    }

    /** The element names if they have been read, else null: a page that needs none does not wait for them. */
    synchronized Set<String> elementsIfRead() {
        return elements;
    }

    synchronized Set<String> attributes() {
        read();
        return attributes;
    }

    private void read() {
        if (elements != null) {
            return;
        }
        Set<String> elementNames = new TreeSet<>();
        Set<String> attributeNames = new TreeSet<>();
        try {
            XMLReader names = SecureParsers.reader();
            names.setContentHandler(new DefaultHandler() {
                @Override
                public void startElement(String uri, String local, String qualified, Attributes given) {
                    String name = given.getValue("name");
                    if (name != null && name.indexOf(':') < 0 && local.equals("element")) {
                        elementNames.add(name);
                    } else if (name != null && name.indexOf(':') < 0 && local.equals("attribute")) {
                        attributeNames.add(name);
                    }
                }
            });
            names.parse(new InputSource(schema.toUri().toString()));
        } catch (IOException | SAXException | ConversionException e) {
            // Without names there are no suggestions; the problems are said all the same.
        }
        elements = Collections.unmodifiableSet(elementNames);
        attributes = Collections.unmodifiableSet(attributeNames);
    }
}

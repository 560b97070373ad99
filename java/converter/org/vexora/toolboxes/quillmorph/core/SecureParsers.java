package org.vexora.toolboxes.quillmorph.core;

import java.io.IOException;
import java.io.StringReader;
import java.nio.file.Path;

import javax.xml.XMLConstants;
import javax.xml.parsers.ParserConfigurationException;
import javax.xml.parsers.SAXParserFactory;

import org.xml.sax.ContentHandler;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.SAXParseException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.DefaultHandler;

/**
 * Readers for help pages that resolve no external entity, DTD or XInclude: a
 * page must not pull in local files or reach the network. The factory is
 * configured once; each page gets a reader of its own.
 */
public final class SecureParsers {
    private static final SAXParserFactory FACTORY = configuredFactory();

    private SecureParsers() {
    }

    private static SAXParserFactory configuredFactory() {
        SAXParserFactory factory = SAXParserFactory.newInstance();
        factory.setNamespaceAware(true);
        factory.setXIncludeAware(false);
        factory.setValidating(false);
        try {
            factory.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
            factory.setFeature("http://apache.org/xml/features/nonvalidating/load-external-dtd", false);
            factory.setFeature("http://xml.org/sax/features/external-general-entities", false);
            factory.setFeature("http://xml.org/sax/features/external-parameter-entities", false);
        } catch (ParserConfigurationException | SAXException e) {
            // Checked again, with a message, when a reader is asked for.
            return null;
        }
        return factory;
    }

    public static XMLReader reader() throws ConversionException {
        if (FACTORY == null) {
            throw new ConversionException("No safe XML parser is available");
        }
        try {
            XMLReader reader;
            // A factory promises nothing about use from several threads at once.
            synchronized (FACTORY) {
                reader = FACTORY.newSAXParser().getXMLReader();
            }
            reader.setEntityResolver((publicId, systemId) -> new InputSource(new StringReader("")));
            return reader;
        } catch (ParserConfigurationException | SAXException e) {
            throw new ConversionException("No safe XML parser is available: " + e.getMessage(), e);
        }
    }

    /**
     * Reads file into handler for what a page tells about itself (its ids,
     * its elements' lines). What was read before a failure stands; the
     * failure is returned, null if none, and never printed: the page's own
     * conversion says why it cannot be read.
     */
    public static String readQuietly(Path file, ContentHandler handler) {
        try {
            XMLReader reader = reader();
            reader.setContentHandler(handler);
            reader.setErrorHandler(new DefaultHandler() {
                @Override
                public void fatalError(SAXParseException e) throws SAXException {
                    throw e;
                }
            });
            reader.parse(new InputSource(file.toUri().toString()));
            return null;
        } catch (SAXParseException e) {
            return "line " + e.getLineNumber() + ": " + MessageText.withoutFullStop(e.getMessage());
        } catch (ConversionException | IOException | SAXException e) {
            return MessageText.withoutFullStop(e.getMessage());
        }
    }
}

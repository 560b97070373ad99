package org.vexora.toolboxes.quillmorph.core;

import java.io.IOException;
import java.io.InputStream;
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

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Readers for help pages that resolve no external entity, DTD or XInclude: a
 * page must not pull in local files or reach the network. Every page,
 * sibling, image and stylesheet document is read by the JDK's own parser,
 * whatever another jar on the class path offers, with bounds on what its
 * internal entities may expand to (in size as well as in number) and on how
 * deep its elements nest, so that no document multiplies itself. Each
 * thread configures a factory of its own once, and each document gets a
 * reader of its own.
 */
public final class SecureParsers {
    /** The most entity references one document may expand. */
    public static final int ENTITY_EXPANSIONS = 64_000;
    /** The most characters all of a document's entities may expand to together. */
    public static final int ENTITY_CHARACTERS = 1_000_000;
    /**
     * The deepest a document's elements may nest: Saxon's tree keeps an
     * element's depth in 16 bits, and no help page comes near this.
     */
    public static final int ELEMENT_DEPTH = 10_000;
    /**
     * The most distinct local names of elements and attributes, and
     * namespace URIs and prefixes, one page may use (a help page uses a
     * hundred names and a handful of namespaces):
     * every name a page uses stays in the name pool its stylesheet shares with
     * every later page, which holds some thousands of namespaces and a
     * million names at most.
     */
    public static final int PAGE_NAMES = 10_000;
    public static final int PAGE_NAMESPACES = 500;
    /** How a page's reader says it has gone past one of those bounds (its message begins so). */
    private static final String NAMES_BOUND = "quillmorph-names-bound:";
    private static final String NAMESPACES_BOUND = "quillmorph-namespaces-bound:";

    /** The failure of a page that uses more than PAGE_NAMES names, at locator's place. */
    public static SAXParseException tooManyNames(org.xml.sax.Locator locator) {
        return new SAXParseException(NAMES_BOUND, locator);
    }

    /** The failure of a page that declares more than PAGE_NAMESPACES namespaces or prefixes. */
    public static SAXParseException tooManyNamespaces(org.xml.sax.Locator locator) {
        return new SAXParseException(NAMESPACES_BOUND, locator);
    }

    private static final String LIMITS = "http://www.oracle.com/xml/jaxp/properties/";
    /**
     * A factory promises nothing about use from several threads at once, and
     * one lock around it had the threads of a folder's conversion, which read
     * every page ahead, waiting for each other at every document.
     */
    private static final ThreadLocal<SAXParserFactory> FACTORY =
        ThreadLocal.withInitial(SecureParsers::configuredFactory);

    private SecureParsers() {
    }

    private static SAXParserFactory configuredFactory() {
        SAXParserFactory factory = SAXParserFactory.newDefaultInstance();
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

    /** Which of the bounds above a parse failed on, in words; null for a failure of another kind. */
    public static String boundExceeded(SAXParseException failure) {
        String message = String.valueOf(failure.getMessage());
        if (message.startsWith("JAXP00010001")) {
            return say("its entities are expanded more than %d times", ENTITY_EXPANSIONS);
        }
        if (message.startsWith("JAXP00010003") || message.startsWith("JAXP00010004")) {
            return say("its entities expand to more than %d characters", ENTITY_CHARACTERS);
        }
        if (message.startsWith("JAXP00010006")) {
            return say("its elements nest deeper than %d levels", ELEMENT_DEPTH);
        }
        if (message.startsWith(NAMES_BOUND)) {
            return say("it uses more than %d distinct names of elements and attributes", PAGE_NAMES);
        }
        if (message.startsWith(NAMESPACES_BOUND)) {
            return say("it declares more than %d distinct namespace URIs or prefixes", PAGE_NAMESPACES);
        }
        return null;
    }

    public static XMLReader reader() throws ConversionException {
        SAXParserFactory factory = FACTORY.get();
        if (factory == null) {
            throw new ConversionException(say("No safe XML parser is available"));
        }
        try {
            XMLReader reader = factory.newSAXParser().getXMLReader();
            reader.setEntityResolver((publicId, systemId) -> new InputSource(new StringReader("")));
            reader.setProperty(LIMITS + "entityExpansionLimit", ENTITY_EXPANSIONS);
            reader.setProperty(LIMITS + "totalEntitySizeLimit", ENTITY_CHARACTERS);
            reader.setProperty(LIMITS + "maxGeneralEntitySizeLimit", ENTITY_CHARACTERS);
            reader.setProperty(LIMITS + "maxElementDepth", ELEMENT_DEPTH);
            // The parser's sentences in English, whatever the locale: the converter reads them to say what to
            // mend. Its English is its root bundle: English itself has none, and would fall back to the locale's.
            reader.setProperty("http://apache.org/xml/properties/locale", java.util.Locale.ROOT);
            return reader;
        } catch (ParserConfigurationException | SAXException e) {
            throw new ConversionException(say("No safe XML parser is available: %s", e.getMessage()), e);
        }
    }

    /**
     * Reads file into handler for what a page tells about itself (its ids,
     * its elements' lines). What was read before a failure stands; the
     * failure is returned, null if none, and never printed: the page's own
     * conversion says why it cannot be read.
     */
    public static String readQuietly(Path file, ContentHandler handler) {
        return readQuietly(file, handler, Long.MAX_VALUE);
    }

    /** The same, the file's open given up after waitNanos. */
    public static String readQuietly(Path file, ContentHandler handler, long waitNanos) {
        try (InputStream in = OrdinaryFiles.open(file, waitNanos)) {
            XMLReader reader = reader();
            reader.setContentHandler(handler);
            reader.setErrorHandler(new DefaultHandler() {
                @Override
                public void fatalError(SAXParseException e) throws SAXException {
                    throw e;
                }
            });
            InputSource source = new InputSource(in);
            source.setSystemId(file.toUri().toString());
            reader.parse(source);
            return null;
        } catch (SAXParseException e) {
            return say("line %d: %s", e.getLineNumber(), MessageText.withoutFullStop(e.getMessage()));
        } catch (ConversionException | IOException | SAXException e) {
            return MessageText.withoutFullStop(e.getMessage());
        }
    }
}

package org.vexora.toolboxes.quillmorph;

import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

import javax.xml.transform.Source;
import javax.xml.transform.Templates;
import javax.xml.transform.TransformerConfigurationException;
import javax.xml.transform.TransformerException;
import javax.xml.transform.TransformerFactory;
import javax.xml.transform.URIResolver;
import javax.xml.transform.stream.StreamSource;

/**
 * Our customization layer over the DocBook XSL stylesheets, compiled once per
 * virtual machine: compiling takes about a second, a page a few milliseconds.
 */
final class DocBookStylesheet {
    /** Java system property that gives the DocBook XSL (namespaced) directory. */
    static final String LOCATION_PROPERTY = "quillmorph.docbook.xsl";
    static final String DEFAULT_LOCATION = "/usr/share/xml/docbook/stylesheet/docbook-xsl-ns";

    private static final String SAXON_FACTORY = "com.icl.saxon.TransformerFactoryImpl";
    private static final String LAYER = "quillmorph.xsl";
    /** The layer imports the stylesheets through this prefix, resolved to the setting. */
    private static final String DOCBOOK_PREFIX = "quillmorph-docbook:";

    /** The XSLT Highlighter's configuration: the languages we highlight, inside the jar. */
    static final String HIGHLIGHTER_CONFIGURATION =
        String.valueOf(DocBookStylesheet.class.getResource("xslthl-config.xml"));

    private static volatile Templates templates;

    private DocBookStylesheet() {
    }

    /** The compiled stylesheet; a failed compilation is tried again by the next page. */
    static Templates templates() throws ConversionException {
        Templates compiled = templates;
        if (compiled == null) {
            synchronized (DocBookStylesheet.class) {
                compiled = templates;
                if (compiled == null) {
                    compiled = compile();
                    templates = compiled;
                }
            }
        }
        return compiled;
    }

    private static Templates compile() throws ConversionException {
        Path location = Paths.get(System.getProperty(LOCATION_PROPERTY, DEFAULT_LOCATION));
        Path main = location.resolve("html").resolve("docbook.xsl");
        if (!Files.isRegularFile(main)) {
            throw new ConversionException("The DocBook XSL stylesheets were not found: " + main
                + " does not exist (install docbook-xsl-ns or set the Java property "
                + LOCATION_PROPERTY + ")");
        }
        TransformerFactory factory =
            TransformerFactory.newInstance(SAXON_FACTORY, DocBookStylesheet.class.getClassLoader());
        factory.setURIResolver(new DocBookResolver(location));
        factory.setErrorListener(new SilentErrorListener());
        java.net.URL layer = DocBookStylesheet.class.getResource(LAYER);
        if (layer == null) {
            throw new ConversionException("The converter's stylesheet " + LAYER + " is missing from its jar");
        }
        try (InputStream in = layer.openStream()) {
            return factory.newTemplates(new StreamSource(in, layer.toString()));
        } catch (TransformerConfigurationException e) {
            throw new ConversionException("The DocBook XSL stylesheets in " + location
                + " could not be compiled: " + XMLConvert5.withoutFullStop(e.getMessage()), e);
        } catch (java.io.IOException e) {
            throw new ConversionException("The converter's stylesheet could not be read: " + e.getMessage(), e);
        }
    }

    /** Maps the layer's import prefix onto the stylesheets' directory. */
    private static final class DocBookResolver implements URIResolver {
        private final Path location;

        DocBookResolver(Path location) {
            this.location = location;
        }

        @Override
        public Source resolve(String href, String base) throws TransformerException {
            if (href.startsWith(DOCBOOK_PREFIX)) {
                Path target = location.resolve(href.substring(DOCBOOK_PREFIX.length()));
                return new StreamSource(target.toUri().toString());
            }
            return null;
        }
    }
}

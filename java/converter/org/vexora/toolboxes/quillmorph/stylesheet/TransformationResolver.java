package org.vexora.toolboxes.quillmorph.stylesheet;

import com.icl.saxon.om.DocumentInfo;

import java.io.InputStream;
import java.net.URI;
import java.nio.file.Path;
import java.nio.file.Paths;

import javax.xml.transform.Source;
import javax.xml.transform.TransformerException;
import javax.xml.transform.URIResolver;
import javax.xml.transform.sax.SAXSource;

import org.xml.sax.InputSource;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Every URI a transformation asks for passes here (document(), and with it
 * DocBook's includes, olink databases, bibliography and glossary
 * collections, whatever xml:base a page sets). Only the stylesheets' own
 * files are read: DocBook's, its localisation among them, and our layer's,
 * each through the secure parser. Anything else is refused with a warning:
 * Saxon takes a refusal as an empty node-set and keeps nothing of it, so a
 * page reads no file and no address through the stylesheets, and the next
 * page that asks is told again.
 */
final class TransformationResolver implements URIResolver {
    private final Path docbook;
    private final PageWarnings warnings;
    private final PrebuiltDocuments prebuilt;

    /** Resolves for one page, whose warnings say what was refused, taking what prebuilt (or null) holds. */
    TransformationResolver(Path docbook, PageWarnings warnings, PrebuiltDocuments prebuilt) {
        this.docbook = docbook.toAbsolutePath().normalize();
        this.warnings = warnings;
        this.prebuilt = prebuilt;
    }

    @Override
    public Source resolve(String href, String base) throws TransformerException {
        String uri = absolute(href, base);
        String name = uri != null ? documentName(uri) : null;
        try {
            if (name != null) {
                DocumentInfo built = prebuilt != null ? prebuilt.take(name) : null;
                if (built != null) {
                    return built;
                }
                Source source = source(name, uri);
                if (source != null) {
                    return source;
                }
            }
        } catch (ConversionException e) {
            throw new TransformerException(e.getMessage(), e);
        }
        String named = uri != null ? uri : href;
        warnings.add(say("the stylesheets asked to read %s, which is not read: a conversion reads only the "
            + "page, its images and the pages beside it", named));
        throw new TransformerException("refused: " + named);
    }

    /**
     * The stylesheet document that an absolute uri names, however it is
     * spelt: one of the layer's modules by its URI, a file inside DocBook's
     * directory by its path; null for anything else.
     */
    String documentName(String uri) {
        if (uri.startsWith(DocBookStylesheet.LAYER_PREFIX)) {
            return uri.contains("/") ? null : uri;
        }
        Path file = stylesheetFile(uri);
        return file != null ? file.toString() : null;
    }

    /** The document of that name at uri, through the secure parser; null when the layer has no such module. */
    private static Source source(String name, String uri) throws ConversionException {
        if (name.startsWith(DocBookStylesheet.LAYER_PREFIX)) {
            InputStream in = DocBookStylesheet.class.getResourceAsStream(name.substring(
                DocBookStylesheet.LAYER_PREFIX.length()));
            if (in == null) {
                return null;
            }
            InputSource source = new InputSource(in);
            source.setSystemId(uri);
            return new SAXSource(SecureParsers.reader(), source);
        }
        return new SAXSource(SecureParsers.reader(), new InputSource(uri));
    }

    /** href against base as an absolute URI, or null when it is none. */
    private static String absolute(String href, String base) {
        // The layer's modules name each other within the jar, where URI resolution does not reach.
        if (base != null && base.startsWith(DocBookStylesheet.LAYER_PREFIX) && !href.isEmpty() && !href.contains(":")) {
            return DocBookStylesheet.LAYER_PREFIX + href;
        }
        try {
            // document('') is the module itself, which URI.resolve would take for its directory.
            URI reference = new URI(href.isEmpty() && base != null ? base : href);
            URI resolved = reference.isAbsolute() || base == null ? reference : new URI(base).resolve(reference);
            return resolved.isAbsolute() ? resolved.normalize().toString() : null;
        } catch (java.net.URISyntaxException | IllegalArgumentException e) {
            return null;
        }
    }

    /** The file a file: URI without host names inside DocBook's directory, or null. */
    private Path stylesheetFile(String uri) {
        try {
            URI parsed = new URI(uri);
            if (!"file".equals(parsed.getScheme()) || (parsed.getAuthority() != null && !parsed.getAuthority().isEmpty())) {
                return null;
            }
            Path file = Paths.get(parsed).normalize();
            return file.startsWith(docbook) && !file.equals(docbook) ? file : null;
        } catch (java.net.URISyntaxException | IllegalArgumentException | java.nio.file.FileSystemNotFoundException e) {
            return null;
        }
    }
}

package org.vexora.toolboxes.quillmorph.page;

import java.io.ByteArrayInputStream;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.SequenceInputStream;
import java.util.Locale;
import java.util.regex.Pattern;

import org.xml.sax.Attributes;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.DefaultHandler;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.writer.SafeUrls;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * The kinds of image a browser shows, told by their first bytes, never by
 * a file's name; each is copied under its own extension.
 */
enum ImageKind {
    PNG("png"), JPEG("jpg"), GIF("gif"), WEBP("webp"), AVIF("avif"), BMP("bmp"), ICO("ico"), SVG("svg");

    private static final int HEADER = 32;
    private static final String SVG_NAMESPACE = "http://www.w3.org/2000/svg";
    private static final String XHTML_NAMESPACE = "http://www.w3.org/1999/xhtml";

    final String extension;

    ImageKind(String extension) {
        this.extension = extension;
    }

    /** The kind of the image that in starts; an SVG document is read to its end. */
    static ImageKind of(InputStream in) throws ImageFile.Refused, IOException {
        byte[] header = in.readNBytes(HEADER);
        ImageKind raster = raster(header);
        if (raster != null) {
            return raster;
        }
        if (mayBeXml(header)) {
            // The parser closes what it reads; the caller still digests the rest.
            checkSvg(new SequenceInputStream(new ByteArrayInputStream(header), new FilterInputStream(in) {
                @Override
                public void close() {
                }
            }));
            return SVG;
        }
        throw new ImageFile.Refused(say("is not an image a browser shows (PNG, JPEG, GIF, WebP, AVIF, BMP, ICO or SVG)"));
    }

    private static ImageKind raster(byte[] header) {
        if (startsWith(header, 0, 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A)) {
            return PNG;
        }
        if (startsWith(header, 0, 0xFF, 0xD8, 0xFF)) {
            return JPEG;
        }
        if (startsWith(header, 0, 'G', 'I', 'F', '8', '7', 'a') || startsWith(header, 0, 'G', 'I', 'F', '8', '9', 'a')) {
            return GIF;
        }
        if (startsWith(header, 0, 'R', 'I', 'F', 'F') && startsWith(header, 8, 'W', 'E', 'B', 'P')) {
            return WEBP;
        }
        if (startsWith(header, 4, 'f', 't', 'y', 'p')
            && (startsWith(header, 8, 'a', 'v', 'i', 'f') || startsWith(header, 8, 'a', 'v', 'i', 's'))) {
            return AVIF;
        }
        if (startsWith(header, 0, 'B', 'M') && header.length >= 26) {
            return BMP;
        }
        if (startsWith(header, 0, 0, 0, 1, 0) && header.length >= 22) {
            return ICO;
        }
        return null;
    }

    private static boolean startsWith(byte[] bytes, int offset, int... expected) {
        if (bytes.length < offset + expected.length) {
            return false;
        }
        for (int index = 0; index < expected.length; ++index) {
            if ((bytes[offset + index] & 0xFF) != expected[index]) {
                return false;
            }
        }
        return true;
    }

    /** Text that opens with markup, after an optional byte order mark and blanks. */
    private static boolean mayBeXml(byte[] header) {
        int start = startsWith(header, 0, 0xEF, 0xBB, 0xBF) ? 3 : 0;
        while (start < header.length && (header[start] == ' ' || header[start] == '\t' || header[start] == '\n'
            || header[start] == '\r')) {
            ++start;
        }
        return start < header.length && header[start] == '<';
    }

    /**
     * An SVG document is a program as well as a picture: opened on its own
     * from the help folder it runs its scripts. Only one with none is an image.
     */
    private static void checkSvg(InputStream in) throws ImageFile.Refused, IOException {
        SvgCheck check = new SvgCheck();
        try {
            XMLReader reader = SecureParsers.reader();
            reader.setContentHandler(check);
            reader.setErrorHandler(check);
            reader.parse(new InputSource(in));
        } catch (ConversionException e) {
            throw new ImageFile.Refused(say("cannot be checked: %s", e.getMessage()));
        } catch (SAXException e) {
            if (e.getException() instanceof IOException) {
                throw (IOException) e.getException();
            }
            throw new ImageFile.Refused(check.refusal != null ? check.refusal
                : say("is not an image a browser shows: it is not well-formed XML"));
        }
    }

    private static final class SvgCheck extends DefaultHandler {
        private static final Pattern CONTROLS_AND_BLANKS = Pattern.compile("[\\x00-\\x20]");

        String refusal;
        private boolean root = true;

        @Override
        public void startElement(String uri, String local, String qualified, Attributes attributes)
            throws SAXException {
            if (root && !(SVG_NAMESPACE.equals(uri) && local.equals("svg"))) {
                refuse(say("is not an image a browser shows: its root element is not svg in the SVG namespace"));
            }
            root = false;
            if (local.equals("script") || local.equals("foreignObject") || local.equals("handler")
                || XHTML_NAMESPACE.equals(uri)) {
                refuse(say("is an SVG document with script in it (the element %s)", local));
            }
            boolean animation = local.equals("animate") || local.equals("set");
            for (int index = 0; index < attributes.getLength(); ++index) {
                String name = attributes.getLocalName(index).isEmpty() ? attributes.getQName(index)
                    : attributes.getLocalName(index);
                String value = attributes.getValue(index);
                if (name.toLowerCase(Locale.ROOT).startsWith("on")) {
                    refuse(say("is an SVG document with script in it (the attribute %s)", name));
                }
                if (name.equals("href") && !SafeUrls.allowed(value) && !embeddedImage(local, value)) {
                    refuse(say("is an SVG document with script in it (a link to %s:)", SafeUrls.scheme(value)));
                }
                if (animation && name.equals("attributeName") && value.endsWith("href")) {
                    refuse(say("is an SVG document with script in it (an animated link)"));
                }
                if (runsScript(value)) {
                    refuse(say("is an SVG document with script in it (a javascript: address)"));
                }
            }
        }

        /** Pictures inlined as data: in an image or a pattern, which run nothing. */
        private static boolean embeddedImage(String element, String value) {
            return !element.equals("a") && "data".equals(SafeUrls.scheme(value))
                && compact(value).startsWith("data:image/");
        }

        private static boolean runsScript(String value) {
            String read = compact(value);
            return read.contains("javascript:") || read.contains("vbscript:");
        }

        /** The value without controls and blanks, in lower case, as a browser's scheme reading ignores them. */
        private static String compact(String value) {
            return CONTROLS_AND_BLANKS.matcher(value).replaceAll("").toLowerCase(Locale.ROOT);
        }

        @Override
        public void processingInstruction(String target, String data) throws SAXException {
            // A style sheet processing instruction could pull in another document.
            if (target.equals("xml-stylesheet")) {
                refuse(say("is an SVG document that loads a style sheet"));
            }
        }

        @Override
        public void fatalError(org.xml.sax.SAXParseException e) throws SAXException {
            throw e;
        }

        private void refuse(String reason) throws SAXException {
            refusal = reason;
            throw new SAXException(reason);
        }
    }
}

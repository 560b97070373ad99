package org.vexora.toolboxes.quillmorph;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.regex.Pattern;

import javax.xml.transform.Transformer;
import javax.xml.transform.TransformerException;
import javax.xml.transform.sax.SAXSource;

import org.vexora.toolboxes.quillmorph.page.PageContext;
import org.vexora.toolboxes.quillmorph.page.PageWarnings;
import org.vexora.toolboxes.quillmorph.page.UnmatchedElements;
import org.vexora.toolboxes.quillmorph.stylesheet.DocBookStylesheet;
import org.vexora.toolboxes.quillmorph.stylesheet.HtmlSyntax;
import org.vexora.toolboxes.quillmorph.stylesheet.MessageCollector;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.SAXParseException;

/**
 * Converts one DocBook 5 help page (a refentry) into a standalone HTML page.
 * The interpreter makes a new object for every conversion; what is worth
 * keeping lives in the class.
 */
public class XMLConvert5 {
    /** The layer reports a page of another kind with this message. */
    private static final String WRONG_ROOT = "quillmorph-wrong-root:";
    /** How Saxon reports an xsl:message with terminate="yes". */
    private static final Pattern TERMINATED = Pattern.compile("Processing terminated by xsl:message");

    /** A transformer keeps the stylesheets' own documents loaded; each thread reuses its own. */
    private static final ThreadLocal<Transformer> TRANSFORMERS = new ThreadLocal<>();

    /** Converts one page from the command line: java ... XMLConvert5 INPUT OUTPUT. */
    public static void main(String[] arguments) {
        if (arguments.length != 2) {
            System.err.println("usage: XMLConvert5 INPUT OUTPUT");
            System.exit(2);
        }
        try {
            new XMLConvert5().process(arguments[0], arguments[1]);
        } catch (ConversionException e) {
            System.err.println(e.getMessage() + ".");
            System.exit(1);
        }
    }

    public void process(String inputPath, String outputPath) throws ConversionException {
        Path input = platformPath(inputPath);
        Path output = platformPath(outputPath);
        PageInput.check(input);
        Path target = PageOutput.target(output);
        PageInput.checkDistinct(input, target, output);

        InputStream in = PageInput.open(input);
        MessageCollector messages = new MessageCollector();
        PageWarnings warnings = new PageWarnings(input.toString());
        PageContext page = PageContext.enter(input, target, warnings);
        try (InputStream source = in; PageOutput out = PageOutput.open(output, target);
             ThreadTransformer held = new ThreadTransformer()) {
            Transformer transformer = held.transformer;
            DocBookStylesheet.prepare(transformer, messages, warnings);
            InputSource document = new InputSource(source);
            document.setSystemId(input.toUri().toString());
            try {
                transformer.transform(new SAXSource(SecureParsers.reader(), document),
                    new HtmlSyntax(out.stream(), transformer.getOutputProperties(), warnings));
            } catch (TransformerException e) {
                ConversionException writing = out.writeFailure();
                throw writing != null ? writing : failure(input, e, messages);
            }
            String error = messages.firstError();
            if (error != null) {
                throw new ConversionException("The DocBook stylesheets reported: " + MessageText.withoutFullStop(error));
            }
            // The page's images are in place before the page that shows them.
            page.images().write(page.outputDirectory(), warnings);
            try {
                out.commit();
            } catch (ConversionException e) {
                page.images().withdraw();
                throw e;
            }
            held.succeeded = true;
            report(input, messages, warnings);
        } catch (IOException e) {
            throw new ConversionException("The input file " + input + " cannot be read: " + e.getMessage(), e);
        } finally {
            PageContext.leave();
        }
    }

    /** What the stylesheets said besides errors, and what the layer noticed, as warnings on standard error. */
    private static void report(Path input, MessageCollector messages, PageWarnings warnings) {
        UnmatchedElements unmatched = new UnmatchedElements();
        PageWarnings said = new PageWarnings(input.toString());
        for (String message : messages.messages()) {
            if (!unmatched.take(message)) {
                said.add(0, message);
            }
        }
        unmatched.report(input, warnings);
        warnings.print(System.err);
        said.print(System.err);
    }

    /** The bridge hands over Windows paths; here a backslash is a separator. */
    private static Path platformPath(String path) throws ConversionException {
        String platform = File.separatorChar == '/' ? path.replace('\\', '/') : path;
        try {
            return Paths.get(platform);
        } catch (InvalidPathException e) {
            // The JVM encodes file names in the character set of the locale it started in.
            boolean ascii = platform.chars().allMatch(character -> character < 0x80);
            throw new ConversionException("The path " + platform + " cannot be a file name here ("
                + MessageText.withoutFullStop(e.getReason()) + ")"
                + (ascii ? "" : "; non-ASCII names need a UTF-8 locale"), e);
        }
    }

    /**
     * The thread's own transformer for one page. A failed page does not cost
     * the next one a new transformer and new parses of DocBook's own
     * documents: the transformer is reset to its state as made, which keeps
     * those documents, and goes back to the thread.
     */
    private static final class ThreadTransformer implements AutoCloseable {
        final Transformer transformer;
        boolean succeeded;

        ThreadTransformer() throws ConversionException {
            Transformer held = TRANSFORMERS.get();
            TRANSFORMERS.remove();
            transformer = held != null ? held : DocBookStylesheet.newTransformer();
        }

        @Override
        public void close() {
            if (!succeeded) {
                transformer.reset();
            }
            TRANSFORMERS.set(transformer);
        }
    }

    private static ConversionException failure(Path input, TransformerException e, MessageCollector messages) {
        for (String message : messages.messages()) {
            if (message.startsWith(WRONG_ROOT)) {
                return new ConversionException("The file " + input + " is not a DocBook help page: its root element is "
                    + message.substring(WRONG_ROOT.length()) + ", where a refentry in the namespace "
                    + DocBook.NAMESPACE + " is expected");
            }
        }
        SAXParseException parse = parseError(e);
        if (parse != null) {
            return new ConversionException("The file " + input + " is not well-formed XML: line "
                + parse.getLineNumber() + ", column " + parse.getColumnNumber() + ": "
                + MessageText.withoutFullStop(parse.getMessage()), e);
        }
        // A stylesheet that gives up says why in the message it terminates with.
        List<String> said = messages.messages();
        if (TERMINATED.matcher(String.valueOf(e.getMessage())).lookingAt() && !said.isEmpty()) {
            return new ConversionException("The DocBook stylesheets reported: "
                + MessageText.withoutFullStop(said.get(said.size() - 1)), e);
        }
        String error = messages.firstError();
        return new ConversionException("The file " + input + " could not be converted: "
            + MessageText.withoutFullStop(error != null ? error : e.getMessage()), e);
    }

    private static SAXParseException parseError(Throwable failure) {
        for (Throwable cause = failure; cause != null; ) {
            if (cause instanceof SAXParseException) {
                return (SAXParseException) cause;
            }
            Throwable next = cause instanceof TransformerException
                ? ((TransformerException) cause).getException()
                : cause instanceof SAXException ? ((SAXException) cause).getException() : cause.getCause();
            cause = next != cause ? next : null;
        }
        return null;
    }
}

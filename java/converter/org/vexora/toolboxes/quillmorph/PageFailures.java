package org.vexora.toolboxes.quillmorph;

import java.nio.file.Path;
import java.util.List;
import java.util.Set;
import java.util.function.Predicate;
import java.util.regex.Pattern;

import javax.xml.transform.TransformerException;

import org.xml.sax.SAXException;
import org.xml.sax.SAXParseException;

import org.vexora.toolboxes.quillmorph.check.PageBytes;
import org.vexora.toolboxes.quillmorph.check.ParseErrors;
import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.DocBook;
import org.vexora.toolboxes.quillmorph.core.MessageText;
import org.vexora.toolboxes.quillmorph.core.PageDeadline;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.core.Settings;
import org.vexora.toolboxes.quillmorph.stylesheet.DocBookStylesheet;
import org.vexora.toolboxes.quillmorph.stylesheet.MessageCollector;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * What the author of a page that could not be converted is told: the
 * failure, found among the wrappers Saxon and SAX put around it, in words
 * that say what to mend.
 */
final class PageFailures {
    /** How Saxon reports an xsl:message with terminate="yes". */
    private static final Pattern TERMINATED = Pattern.compile("Processing terminated by xsl:message");
    /** Saxon's words when its name pool can take no more names, namespace URIs or prefixes. */
    private static final Set<String> NAME_POOL_FULL =
        Set.of("Saxon name pool is full", "Too many namespace URIs", "Too many namespace prefixes");

    private PageFailures() {
    }

    static ConversionException stopped(Path input, PageDeadline.Stopped stopped) {
        return new ConversionException(say("The conversion of %s was stopped, as %s; the output is left as it was",
            input, stopped.getMessage()));
    }

    static ConversionException strict(int warnings) {
        String counted = warnings == 1 ? say("The page has one warning") : say("The page has %d warnings", warnings);
        return new ConversionException(say("%s, and the strict form (the Java property %s) converts only "
            + "pages without any; the output is left as it was", counted, Settings.STRICT_PROPERTY));
    }

    static ConversionException stylesheetError(String error) {
        return new ConversionException(say("The DocBook stylesheets reported: %s", MessageText.withoutFullStop(error)));
    }

    /** Saxon's words, if the name pool was full. */
    static String namePoolFull(Throwable failure) {
        IllegalArgumentException full = cause(failure, IllegalArgumentException.class,
            found -> NAME_POOL_FULL.contains(found.getMessage()));
        return full != null ? full.getMessage() : null;
    }

    static ConversionException namePoolFull(Path input, String full, Throwable failure) {
        return new ConversionException(say("The file %s could not be converted: the names of the pages "
            + "converted so far fill the converter's name pool (%s); the next page is converted with a "
            + "fresh one", input, full), failure);
    }

    /** A transformation that failed: a page of another kind, a parse error, a stylesheet that gave up. */
    static ConversionException transformation(Path input, TransformerException e, MessageCollector messages,
                                              PageBytes bytes) {
        ConversionException otherKind = otherKind(input, messages);
        if (otherKind != null) {
            return otherKind;
        }
        SAXParseException parse = cause(e, SAXParseException.class, found -> true);
        String bound = parse != null ? SecureParsers.boundExceeded(parse) : null;
        if (bound != null) {
            return new ConversionException(ParseErrors.located(input, parse,
                say("the page is more than a help page may be: %s", bound)), e);
        }
        if (parse != null) {
            return new ConversionException(ParseErrors.explain(input, parse, bytes), e);
        }
        // A stylesheet that gives up says why in the message it terminates with.
        List<String> said = messages.messages();
        if (TERMINATED.matcher(String.valueOf(e.getMessage())).lookingAt() && !said.isEmpty()) {
            return stylesheetError(said.get(said.size() - 1));
        }
        String error = messages.firstError();
        return new ConversionException(say("The file %s could not be converted: %s", input,
            MessageText.withoutFullStop(error != null ? error : e.getMessage())), e);
    }

    /** The failure of a page whose root the layer reported as none of a help page, or null. */
    private static ConversionException otherKind(Path input, MessageCollector messages) {
        for (String message : messages.messages()) {
            if (!message.startsWith(DocBookStylesheet.WRONG_ROOT)) {
                continue;
            }
            String[] root = message.substring(DocBookStylesheet.WRONG_ROOT.length()).split(" ", 2);
            String namespace = root.length > 1 ? root[1] : "";
            String slip = DocBook.nearMiss(namespace, root[0]);
            if (slip != null) {
                return new ConversionException(say("The file %s is almost a DocBook help page: %s", input, slip));
            }
            if (root[0].equals("refentry") && namespace.isEmpty()) {
                return new ConversionException(say("the page is DocBook 4, whose refentry is in no namespace: "
                    + "for DocBook 5, give refentry xmlns=\"%s\" and version=\"5.0\", and write xml:id for id "
                    + "and xml:lang for lang", DocBook.NAMESPACE));
            }
            return new ConversionException(namespace.isEmpty()
                ? say("The file %s is not a DocBook help page: its root element is %s (in no namespace), where a "
                    + "refentry in the namespace %s is expected", input, root[0], DocBook.NAMESPACE)
                : say("The file %s is not a DocBook help page: its root element is %s (in the namespace %s), "
                    + "where a refentry in the namespace %s is expected", input, root[0], namespace,
                    DocBook.NAMESPACE));
        }
        return null;
    }

    /** The first of failure's causes, through Saxon's and SAX's wrappers, of that kind that passes test. */
    private static <T extends Throwable> T cause(Throwable failure, Class<T> kind, Predicate<T> test) {
        for (Throwable cause = failure; cause != null; ) {
            if (kind.isInstance(cause) && test.test(kind.cast(cause))) {
                return kind.cast(cause);
            }
            Throwable next = cause instanceof TransformerException
                ? ((TransformerException) cause).getException()
                : cause instanceof SAXException ? ((SAXException) cause).getException() : cause.getCause();
            cause = next != cause ? next : null;
        }
        return null;
    }
}

package org.vexora.toolboxes.quillmorph;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.function.Predicate;
import java.util.regex.Pattern;

import javax.xml.transform.TransformerException;
import javax.xml.transform.sax.SAXSource;

import org.vexora.toolboxes.quillmorph.check.DocBookSchema;
import org.vexora.toolboxes.quillmorph.check.PageBytes;
import org.vexora.toolboxes.quillmorph.check.PageDamage;
import org.vexora.toolboxes.quillmorph.check.ParseErrors;
import org.vexora.toolboxes.quillmorph.check.StructureCheck;
import org.vexora.toolboxes.quillmorph.core.Background;
import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.DocBook;
import org.vexora.toolboxes.quillmorph.core.MessageText;
import org.vexora.toolboxes.quillmorph.core.PageDeadline;
import org.vexora.toolboxes.quillmorph.core.PageInput;
import org.vexora.toolboxes.quillmorph.core.PageOutput;
import org.vexora.toolboxes.quillmorph.writer.Safelist;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.core.Settings;
import org.vexora.toolboxes.quillmorph.page.PageContext;
import org.vexora.toolboxes.quillmorph.page.PageIndexes;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;
import org.vexora.toolboxes.quillmorph.page.SourceRecord;
import org.vexora.toolboxes.quillmorph.page.UnmatchedElements;
import org.vexora.toolboxes.quillmorph.snapshot.SchemaSnapshot;
import org.vexora.toolboxes.quillmorph.stylesheet.DocBookStylesheet;
import org.vexora.toolboxes.quillmorph.writer.HtmlSyntax;
import org.vexora.toolboxes.quillmorph.stylesheet.MessageCollector;
import org.xml.sax.ContentHandler;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.SAXParseException;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Converts DocBook 5 help pages (refentry) into standalone HTML pages, with
 * settings fixed when it is made. It owns what is worth keeping between
 * pages: the compiled stylesheet, each thread's transformer and the page
 * index of each help directory. Every thread may use it at once.
 */
public final class Converter {
    /**
     * What the stylesheets say, with no place, of what the structure check
     * says at its line: a numeration that is none of DocBook's, a reference
     * without its linkend.
     */
    private static final Pattern CHECKED_BETTER = Pattern.compile("Unexpected numeration: .*|XRef to nonexistent id:");

    /** How Saxon reports an xsl:message with terminate="yes". */
    private static final Pattern TERMINATED = Pattern.compile("Processing terminated by xsl:message");

    private static final Set<String> MATH_ELEMENTS = Safelist.PAGE.mathElements();

    private final Settings settings;
    private final DocBookStylesheet stylesheet;
    private final PageIndexes indexes = new PageIndexes();
    private final FolderConversion folders;
    private final DocBookSchema schema;
    /** Whether the schema's absence has been said, once per converter. */
    private final AtomicBoolean uncheckedSaid = new AtomicBoolean();

    public Converter(Settings settings) {
        this.settings = settings;
        this.stylesheet = new DocBookStylesheet(settings);
        // The schema's snapshot is read once the stylesheet's is, with Kryo's code compiled by then.
        this.schema = new DocBookSchema(settings.schema, stylesheet.fromSnapshot().thenCompose(read -> read
            ? Background.start("quillmorph schema snapshot", () -> SchemaSnapshot.load(settings))
            : CompletableFuture.completedFuture(null)));
        this.folders = new FolderConversion(this, settings.threads);
    }

    /** The converter of the virtual machine's properties, made once: what the interpreter's command uses. */
    public static Converter standard() {
        return Standard.CONVERTER;
    }

    private static final class Standard {
        static final Converter CONVERTER = new Converter(Settings.system());
    }

    /** Converts the page at input into output; warnings go to standard error. */
    public void convert(Path input, Path output) throws ConversionException {
        convert(input, output, System.err);
    }

    /**
     * Converts every help page of the folder input into the folder output
     * (STEM.html each, images in output/images), on the converter's threads;
     * warnings go to standard error, page by page in name order.
     */
    public void convertFolder(Path input, Path output) throws ConversionException {
        folders.convert(input, output);
    }

    /**
     * Starts what a folder's pages will all need, beside the folder's own
     * listing: the compiled stylesheet, and the ids of the folder's pages.
     */
    void prepareFolder(Path folder) {
        stylesheet.prepare();
        indexes.readAhead(folder);
    }

    /** Converts the page at input into output; its warnings go to err, together, once it is done. */
    void convert(Path input, Path output, PrintStream err) throws ConversionException {
        convert(input, output, err, true);
    }

    /**
     * Converts the page at input into output, as {@link #convert(Path, Path, PrintStream)};
     * without followLinks, for an output whose name the converter chose, one that is a symbolic link is refused.
     */
    void convert(Path input, Path output, PrintStream err, boolean followLinks) throws ConversionException {
        PageDeadline deadline = new PageDeadline(settings.timeLimit);
        PageInput.check(input);
        Path target = PageOutput.target(output, followLinks);
        PageInput.checkDistinct(input, target, output);
        stylesheet.prepare();

        MessageCollector messages = new MessageCollector();
        PageWarnings warnings = new PageWarnings(input.toString());
        // The structure check's warnings come first, however the check was made.
        PageWarnings structure = new PageWarnings(input.toString());
        // The first pages of a converter need not wait for the schema: they are read whole, converted from
        // memory and checked beside their conversion, on the schema's thread as soon as it is read.
        boolean checkLater = !schema.ready();
        StructureCheck check = checkLater ? null : checked(structure);
        List<ContentHandler> checks = new ArrayList<>();
        if (check != null) {
            checks.add(check);
        }
        checks.add(new PageDamage(warnings, MATH_ELEMENTS, Safelist.PAGE::mathName));
        SourceRecord source = new SourceRecord(SecureParsers.reader(), checks);
        PageContext page = new PageContext(input, target, warnings, indexes, settings.imageLimit, deadline, source);
        // The input is owned from its open on: whatever fails after it closes it.
        try (InputStream read = PageInput.open(input); PageOutput out = PageOutput.open(output, target);
             DocBookStylesheet.PageTransformer held = stylesheet.transformer(messages, page)) {
            byte[] whole = checkLater ? read.readAllBytes() : null;
            PageBytes bytes = new PageBytes(whole != null ? new ByteArrayInputStream(whole) : read);
            InputSource document = new InputSource(bytes);
            String systemId = input.toUri().toString();
            document.setSystemId(systemId);
            // A page that stops before its check has ended no longer waits for it, and the check ends too.
            AtomicBoolean abandoned = new AtomicBoolean();
            CompletableFuture<StructureCheck> beside = whole == null ? null : schema.whenRead(() -> {
                StructureCheck checking = abandoned.get() ? null : checked(structure);
                if (checking != null) {
                    checking.read(whole, systemId, abandoned::get);
                }
                return checking;
            });
            try {
                held.transformer.transform(new SAXSource(source, document),
                    new HtmlSyntax(out.stream(), held.transformer.getOutputProperties(), warnings, deadline));
            } catch (TransformerException | IllegalArgumentException e) {
                // Saxon keeps only the text of what an extension function throws: the deadline knows.
                if (deadline.stopping() != null) {
                    throw stoppedFailure(input, deadline.stopping());
                }
                String full = namePoolFull(e);
                if (full != null) {
                    stylesheet.renewNamePool(held);
                    throw new ConversionException(say("The file %s could not be converted: the names of the pages "
                        + "converted so far fill the converter's name pool (%s); the next page is converted with a "
                        + "fresh one", input, full), e);
                }
                if (e instanceof IllegalArgumentException) {
                    throw (IllegalArgumentException) e;
                }
                ConversionException writing = out.writeFailure();
                throw writing != null ? writing : failure(input, (TransformerException) e, messages, bytes);
            }
            if (beside != null) {
                try {
                    check = deadline.await(beside);
                } catch (PageDeadline.Stopped e) {
                    abandoned.set(true);
                    throw e;
                }
            }
            warnings.merge(structure);
            page.warnSharedIds();
            if (bytes.contradiction() != null) {
                warnings.add(bytes.firstNonAsciiLine(), bytes.firstNonAsciiColumn(), bytes.contradiction());
            }
            deadline.check();
            String error = messages.firstError();
            if (error != null) {
                throw new ConversionException(say("The DocBook stylesheets reported: %s", MessageText.withoutFullStop(error)));
            }
            held.succeeded();
            collect(messages, warnings, source, check);
            // The page's images are in place before the page that shows them.
            page.images().write(page.outputDirectory(), warnings);
            if (settings.strict && warnings.count() > 0) {
                page.images().withdraw();
                warnings.print(err);
                String counted = warnings.count() == 1 ? say("The page has one warning")
                    : say("The page has %d warnings", warnings.count());
                throw new ConversionException(say("%s, and the strict form (the Java property %s) converts only "
                    + "pages without any; the output is left as it was", counted, Settings.STRICT_PROPERTY));
            }
            try {
                out.commit();
            } catch (ConversionException e) {
                page.images().withdraw();
                throw e;
            }
            warnings.print(err);
        } catch (PageDeadline.Stopped e) {
            throw stoppedFailure(input, e);
        } catch (IOException e) {
            if (deadline.stopping() != null) {
                throw stoppedFailure(input, deadline.stopping());
            }
            throw new ConversionException(say("The input file %s cannot be read: %s", input, e.getMessage()), e);
        }
    }

    /** The structure check of a page, whose problems go to warnings; null, said once, without the schema. */
    private StructureCheck checked(PageWarnings structure) {
        StructureCheck check = schema.check(structure, MATH_ELEMENTS);
        if (check == null && uncheckedSaid.compareAndSet(false, true)) {
            System.err.println(PageWarnings.printable("quillmorph: warning: "
                + say("pages are converted without their structure check: %s", schema.failure())));
        }
        return check;
    }

    private static ConversionException stoppedFailure(Path input, PageDeadline.Stopped stopped) {
        return new ConversionException(say("The conversion of %s was stopped, as %s; the output is left as it was",
            input, stopped.getMessage()));
    }

    /**
     * What the stylesheets said besides errors, among the page's warnings,
     * but what the structure check (check, null without the schema) has said
     * already: elements no template matches, and what CHECKED_BETTER
     * matches.
     */
    private static void collect(MessageCollector messages, PageWarnings warnings, SourceRecord source,
                                StructureCheck check) {
        UnmatchedElements unmatched = new UnmatchedElements();
        List<String> said = new ArrayList<>();
        for (String message : messages.messages()) {
            if (!unmatched.take(message) && !(check != null && CHECKED_BETTER.matcher(message).matches())) {
                said.add(message);
            }
        }
        unmatched.report(source, warnings, check != null ? check.unknownElements() : Set.of());
        for (String message : said) {
            warnings.add(message);
        }
    }

    private static ConversionException failure(Path input, TransformerException e, MessageCollector messages,
                                               PageBytes bytes) {
        for (String message : messages.messages()) {
            if (message.startsWith(DocBookStylesheet.WRONG_ROOT)) {
                String[] root = message.substring(DocBookStylesheet.WRONG_ROOT.length()).split(" ", 2);
                String namespace = root.length > 1 ? root[1] : "";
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
        }
        SAXParseException parse = parseError(e);
        String bound = parse != null ? SecureParsers.boundExceeded(parse) : null;
        if (bound != null) {
            return new ConversionException(ParseErrors.located(parse,
                say("the page is more than a help page may be: %s", bound)), e);
        }
        if (parse != null) {
            return new ConversionException(ParseErrors.explain(parse, bytes), e);
        }
        // A stylesheet that gives up says why in the message it terminates with.
        List<String> said = messages.messages();
        if (TERMINATED.matcher(String.valueOf(e.getMessage())).lookingAt() && !said.isEmpty()) {
            return new ConversionException(say("The DocBook stylesheets reported: %s",
                MessageText.withoutFullStop(said.get(said.size() - 1))), e);
        }
        String error = messages.firstError();
        return new ConversionException(say("The file %s could not be converted: %s", input,
            MessageText.withoutFullStop(error != null ? error : e.getMessage())), e);
    }

    /** Saxon's words when its name pool can take no more names, namespace URIs or prefixes. */
    private static final Set<String> NAME_POOL_FULL =
        Set.of("Saxon name pool is full", "Too many namespace URIs", "Too many namespace prefixes");

    /** Saxon's words, if the name pool was full. */
    private static String namePoolFull(Throwable failure) {
        IllegalArgumentException full = cause(failure, IllegalArgumentException.class,
            found -> NAME_POOL_FULL.contains(found.getMessage()));
        return full != null ? full.getMessage() : null;
    }

    private static SAXParseException parseError(Throwable failure) {
        return cause(failure, SAXParseException.class, found -> true);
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

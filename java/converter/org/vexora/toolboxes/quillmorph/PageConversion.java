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
import java.util.function.Function;
import java.util.regex.Pattern;

import javax.xml.transform.TransformerException;
import javax.xml.transform.sax.SAXSource;

import org.xml.sax.ContentHandler;
import org.xml.sax.InputSource;

import org.vexora.toolboxes.quillmorph.check.DocBookSchema;
import org.vexora.toolboxes.quillmorph.check.PageBytes;
import org.vexora.toolboxes.quillmorph.check.PageDamage;
import org.vexora.toolboxes.quillmorph.check.StructureCheck;
import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.PageDeadline;
import org.vexora.toolboxes.quillmorph.core.PageInput;
import org.vexora.toolboxes.quillmorph.core.PageOutput;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.core.Settings;
import org.vexora.toolboxes.quillmorph.page.PageContext;
import org.vexora.toolboxes.quillmorph.page.PageIndexes;
import org.vexora.toolboxes.quillmorph.page.SourceRecord;
import org.vexora.toolboxes.quillmorph.page.UnmatchedElements;
import org.vexora.toolboxes.quillmorph.stylesheet.DocBookStylesheet;
import org.vexora.toolboxes.quillmorph.stylesheet.MessageCollector;
import org.vexora.toolboxes.quillmorph.writer.HtmlSyntax;
import org.vexora.toolboxes.quillmorph.writer.PageSanitizer;
import org.vexora.toolboxes.quillmorph.writer.Safelist;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * One page's road from its source to its HTML, made for one page and run
 * once, in four steps: its paths are checked before anything is made; its
 * input is opened, and owned from then on, and transformed, the structure
 * check reading the same parse or, for a converter's first pages, beside
 * it; the check's and the stylesheets' verdicts join the page's warnings;
 * and the page is published: its images, the strict rule, the commit that
 * replaces the old page in one rename.
 */
final class PageConversion {
    /**
     * What the stylesheets say, with no place, of what the structure check
     * says at its line: a numeration that is none of DocBook's, a reference
     * without its linkend.
     */
    private static final Pattern CHECKED_BETTER = Pattern.compile("Unexpected numeration: .*|XRef to nonexistent id:");

    private final Settings settings;
    private final DocBookStylesheet stylesheet;
    private final DocBookSchema schema;
    private final PageIndexes indexes;
    /** A structure check whose problems go to the warnings given, or null without the schema. */
    private final Function<PageWarnings, StructureCheck> checks;
    private final Path input;
    private final Path output;
    private final PrintStream err;
    private final boolean followLinks;
    private final PageDeadline deadline;
    private final MessageCollector messages = new MessageCollector();
    private final PageWarnings warnings;
    /** The structure check's warnings, merged among the others in page order however the check was made. */
    private final PageWarnings structure;
    /** Set once a page stops before its check beside it has ended: the check then ends too. */
    private final AtomicBoolean abandoned = new AtomicBoolean();

    private Path target;
    /** True for a converter's first pages, read before the schema: read whole, and checked beside. */
    private boolean checkLater;
    private StructureCheck check;
    private CompletableFuture<StructureCheck> beside;
    private SourceRecord source;
    private PageContext page;
    private PageBytes bytes;

    PageConversion(Settings settings, DocBookStylesheet stylesheet, DocBookSchema schema, PageIndexes indexes,
                   Function<PageWarnings, StructureCheck> checks, Path input, Path output, PrintStream err,
                   boolean followLinks) {
        this.settings = settings;
        this.stylesheet = stylesheet;
        this.schema = schema;
        this.indexes = indexes;
        this.checks = checks;
        this.input = input;
        this.output = output;
        this.err = err;
        this.followLinks = followLinks;
        this.deadline = new PageDeadline(settings.timeLimit);
        this.warnings = new PageWarnings(input.toString());
        this.structure = new PageWarnings(input.toString());
    }

    void run() throws ConversionException {
        checkPaths();
        prepareChecks();
        try (InputStream in = PageInput.open(input); PageOutput out = PageOutput.open(output, target);
             DocBookStylesheet.PageTransformer held = stylesheet.transformer(messages, page)) {
            transform(in, out, held);
            judge(held);
            publish(out);
        } catch (PageDeadline.Stopped e) {
            throw PageFailures.stopped(input, e);
        } catch (IOException e) {
            if (deadline.stopping() != null) {
                throw PageFailures.stopped(input, deadline.stopping());
            }
            throw new ConversionException(say("The input file %s cannot be read: %s", input, e.getMessage()), e);
        }
    }

    /** The input and the output as they are, before anything is opened or made. */
    private void checkPaths() throws ConversionException {
        PageInput.check(input);
        target = PageOutput.target(output, followLinks);
        PageInput.checkDistinct(input, target, output);
        stylesheet.prepare();
    }

    /** What reads the page's one parse beside the transformation: its record, its checks. */
    private void prepareChecks() throws ConversionException {
        checkLater = !schema.ready();
        check = checkLater ? null : checks.apply(structure);
        List<ContentHandler> readers = new ArrayList<>();
        if (check != null) {
            readers.add(check);
        }
        readers.add(new PageDamage(warnings, Converter.MATH_ELEMENTS, Safelist.PAGE::mathName));
        source = new SourceRecord(SecureParsers.reader(), readers);
        page = new PageContext(input, target, warnings, indexes, settings.imageLimit, deadline, source);
    }

    /** The page through the stylesheets into out. */
    private void transform(InputStream in, PageOutput out, DocBookStylesheet.PageTransformer held)
            throws IOException, ConversionException {
        byte[] whole = checkLater ? in.readAllBytes() : null;
        bytes = new PageBytes(whole != null ? new ByteArrayInputStream(whole) : in);
        InputSource document = new InputSource(bytes);
        document.setSystemId(input.toUri().toString());
        if (whole != null) {
            beside = checkBeside(whole, document.getSystemId());
        }
        try {
            held.transformer.transform(new SAXSource(source, document), new PageSanitizer(
                new HtmlSyntax(out.stream(), held.transformer.getOutputProperties()), warnings, deadline));
        } catch (TransformerException | IllegalArgumentException e) {
            throw failed(e, out, held);
        }
    }

    /** The structure check of a page read before the schema, run as soon as the schema is read. */
    private CompletableFuture<StructureCheck> checkBeside(byte[] whole, String systemId) {
        return schema.whenRead(() -> {
            StructureCheck checking = abandoned.get() ? null : checks.apply(structure);
            if (checking != null) {
                checking.read(whole, systemId, abandoned::get);
            }
            return checking;
        });
    }

    private ConversionException failed(Exception e, PageOutput out, DocBookStylesheet.PageTransformer held) {
        // Saxon keeps only the text of what an extension function throws: the deadline knows.
        if (deadline.stopping() != null) {
            return PageFailures.stopped(input, deadline.stopping());
        }
        String full = PageFailures.namePoolFull(e);
        if (full != null) {
            stylesheet.renewNamePool(held);
            return PageFailures.namePoolFull(input, full, e);
        }
        if (e instanceof IllegalArgumentException) {
            throw (IllegalArgumentException) e;
        }
        ConversionException writing = out.writeFailure();
        return writing != null ? writing : PageFailures.transformation(input, (TransformerException) e, messages, bytes);
    }

    /** The check's and the stylesheets' verdicts among the page's warnings; a stylesheet's error fails it. */
    private void judge(DocBookStylesheet.PageTransformer held) throws ConversionException {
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
            throw PageFailures.stylesheetError(error);
        }
        held.succeeded();
        collectStylesheetMessages();
    }

    /**
     * What the stylesheets said besides errors, among the page's warnings,
     * but what the structure check has said already: elements no template
     * matches, and what CHECKED_BETTER matches.
     */
    private void collectStylesheetMessages() {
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

    /** The page's images in place, then the page itself, or nothing at all under the strict rule. */
    private void publish(PageOutput out) throws ConversionException {
        page.images().write(page.outputDirectory(), warnings);
        if (settings.strict && warnings.count() > 0) {
            page.images().withdraw();
            warnings.print(err);
            throw PageFailures.strict(warnings.count());
        }
        try {
            out.commit();
        } catch (ConversionException e) {
            page.images().withdraw();
            throw e;
        }
        warnings.print(err);
    }
}

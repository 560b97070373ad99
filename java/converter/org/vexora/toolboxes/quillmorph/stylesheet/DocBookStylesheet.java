package org.vexora.toolboxes.quillmorph.stylesheet;

import com.icl.saxon.Controller;
import com.icl.saxon.PreparedStyleSheet;
import com.icl.saxon.om.NamePool;

import java.io.InputStream;
import java.io.OutputStream;
import java.io.StringReader;
import java.net.URI;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Properties;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.Consumer;

import javax.xml.transform.Source;
import javax.xml.transform.Templates;
import javax.xml.transform.Transformer;
import javax.xml.transform.TransformerConfigurationException;
import javax.xml.transform.TransformerException;
import javax.xml.transform.TransformerFactory;
import javax.xml.transform.URIResolver;
import javax.xml.transform.stream.StreamSource;

import org.xml.sax.InputSource;

import org.vexora.toolboxes.quillmorph.core.Background;
import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.DocBook;
import org.vexora.toolboxes.quillmorph.core.MessageText;
import org.vexora.toolboxes.quillmorph.core.PageDeadline;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.core.Settings;
import org.vexora.toolboxes.quillmorph.page.ListingHighlighter;
import org.vexora.toolboxes.quillmorph.page.PageContext;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;
import org.vexora.toolboxes.quillmorph.snapshot.NamePoolState;
import org.vexora.toolboxes.quillmorph.snapshot.StylesheetSnapshot;
import org.vexora.toolboxes.quillmorph.writer.HtmlSyntax;
import org.vexora.toolboxes.quillmorph.writer.PageSanitizer;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Our customization layer over the DocBook XSL stylesheets, compiled once
 * per converter (compiling takes about a second, a page a few
 * milliseconds), and the transformer each thread reuses for its pages.
 */
public final class DocBookStylesheet {
    private static final String SAXON_FACTORY = "com.icl.saxon.TransformerFactoryImpl";
    private static final String LAYER = "quillmorph.xsl";
    /** The layer imports the stylesheets through this prefix, resolved to the setting. */
    private static final String DOCBOOK_PREFIX = "quillmorph-docbook:";
    /**
     * The layer's modules are named with this prefix, not with the jar's
     * path, which the compiled stylesheet (and its snapshot) would then carry.
     */
    static final String LAYER_PREFIX = "quillmorph-layer:";
    /** The stylesheet parameter through which the layer learns how to mark a page of another kind. */
    private static final String WRONG_ROOT_PARAMETER = "quillmorph.wrong.root";
    private static final String REMOTE_MEDIA_PARAMETER = "quillmorph.remote.media";
    /** The layer reports a page of another kind with a message that begins so. */
    public static final String WRONG_ROOT = "quillmorph-wrong-root:";

    /** The XSLT Highlighter's configuration: the languages we highlight, inside the jar. */
    private static final String HIGHLIGHTER_CONFIGURATION =
        String.valueOf(DocBookStylesheet.class.getResource("xslthl-config.xml"));

    private final Settings settings;
    private volatile Templates templates;
    /**
     * A transformer keeps the stylesheets' own documents loaded; each thread
     * reuses its own, made from the stylesheet of now.
     */
    private final ThreadLocal<Held> transformers = new ThreadLocal<>();

    /** A thread's transformer and the compiled stylesheet it was made from. */
    private record Held(Templates templates, Transformer transformer) {
    }
    /** Those documents, built ahead of the first page for the first transformer made. */
    private final AtomicReference<PrebuiltDocuments> prebuilt = new AtomicReference<>();
    private final AtomicBoolean preparing = new AtomicBoolean();
    /** Whether the stylesheet came from its snapshot, known once the first try to have it is over. */
    private final CompletableFuture<Boolean> fromSnapshot = new CompletableFuture<>();

    /** The stylesheets that settings locate, compiled (or read from their snapshot) when first used. */
    public DocBookStylesheet(Settings settings) {
        this.settings = settings;
    }

    /**
     * Starts making the compiled stylesheet on a thread of its own, so that
     * the first page's own preparations run beside it; a failure is left
     * for the page to meet and report.
     */
    public void prepare() {
        if (templates == null && preparing.compareAndSet(false, true)) {
            // A failure is the page's to meet: it asks again, and says why.
            Background.start("quillmorph stylesheet", this::templates);
        }
    }

    /**
     * The compiled stylesheet: read from the snapshot when one is configured
     * and still fits, compiled otherwise. A failed compilation is tried again
     * by the next page.
     */
    Templates templates() throws ConversionException {
        Templates made = templates;
        if (made == null) {
            // Pages wait for the first to make it: one snapshot read or compilation per converter.
            synchronized (this) {
                made = templates;
                if (made == null) {
                    made = make();
                    templates = made;
                }
            }
        }
        return made;
    }

    /**
     * True once the stylesheet has been read from its snapshot, false once
     * it has been compiled or could not be had: what else the snapshot holds
     * is best read after it, when Kryo's code is compiled.
     */
    public CompletableFuture<Boolean> fromSnapshot() {
        return fromSnapshot;
    }

    /**
     * Reads or compiles the stylesheet, with the first page's documents
     * built beside it from the moment its names exist, and the warm-up.
     */
    private Templates make() throws ConversionException {
        CompletableFuture<Void> warming = warmUp();
        AtomicReference<PrebuiltDocuments> documents = new AtomicReference<>();
        Templates made = null;
        try {
            made = readSnapshot(names -> {
                if (documents.get() == null) {
                    documents.set(PrebuiltDocuments.start(names, settings.docbook));
                }
            });
        } finally {
            fromSnapshot.complete(made != null);
        }
        if (made == null) {
            // Built into a pool that is thrown away, if any.
            PrebuiltDocuments stale = documents.getAndSet(null);
            if (stale != null) {
                stale.stylesheetMissing();
            }
            made = compile(settings.docbook, new ArrayList<>());
        }
        if (documents.get() == null) {
            documents.set(PrebuiltDocuments.start(((PreparedStyleSheet) made).getNamePool(), settings.docbook));
        }
        documents.get().stylesheetReady(made);
        // The first page finds everything warm rather than meeting half of it itself.
        warming.join();
        prebuilt.set(documents.get());
        return made;
    }

    /**
     * Meets, beside the reading or compiling of the stylesheet, what the
     * first page would otherwise meet on its own: the XML parser's start, the
     * HTML writer's classes and the highlighter's language.
     */
    private static CompletableFuture<Void> warmUp() {
        return Background.run("quillmorph warm-up", () -> {
            try {
                SecureParsers.reader().parse(new InputSource(new StringReader("<refentry/>")));
                new PageSanitizer(new HtmlSyntax(OutputStream.nullOutputStream(), new Properties()),
                    new PageWarnings(""), new PageDeadline(Settings.DEFAULT_TIME_LIMIT));
                ListingHighlighter.load(HIGHLIGHTER_CONFIGURATION);
            } catch (Exception | LinkageError e) {
                // Only time is at stake: the first page meets the same failure and says why.
            }
        });
    }

    /**
     * The calling thread's transformer, readied for one page: the
     * stylesheets' messages go to messages, warnings name the source's
     * lines, the page's state travels as a parameter, what the stylesheets
     * ask to read goes through our resolver, and the highlighter finds its
     * languages inside the jar. Close it when the page is done.
     */
    public PageTransformer transformer(MessageCollector messages, PageContext page) throws ConversionException {
        Held held = transformers.get();
        transformers.remove();
        Templates from = templates();
        Transformer transformer;
        PrebuiltDocuments documents = null;
        try {
            if (held != null && held.templates() == from) {
                transformer = held.transformer();
            } else {
                transformer = from.newTransformer();
                documents = prebuilt.getAndSet(null);
            }
        } catch (TransformerConfigurationException e) {
            throw new ConversionException(say("The DocBook stylesheets could not be prepared: %s", e.getMessage()), e);
        }
        Controller controller = (Controller) transformer;
        // Saxon gives a transformer, when made and when reset, the default pool of now, which is not the
        // stylesheet's once a full pool has been replaced.
        controller.setNamePool(((PreparedStyleSheet) from).getNamePool());
        controller.setMessageEmitter(messages);
        controller.setLineNumbering(true);
        transformer.setErrorListener(new SilentErrorListener());
        transformer.setURIResolver(new TransformationResolver(settings.docbook, page.warnings(), documents));
        transformer.setParameter("highlight.xslthl.config", HIGHLIGHTER_CONFIGURATION);
        transformer.setParameter(WRONG_ROOT_PARAMETER, WRONG_ROOT);
        transformer.setParameter(PageContext.PARAMETER, page);
        transformer.setParameter(REMOTE_MEDIA_PARAMETER, settings.remoteMedia ? 1 : 0);
        return new PageTransformer(from, transformer, documents);
    }

    /**
     * Has the pages after this one made with a fresh name pool: the page
     * that made use of this transformer has filled the present one, which
     * no name ever leaves. The stylesheet is read from its snapshot or
     * compiled again, once, however many pages met the full pool; pages
     * under way end with the pool they began with.
     */
    public void renewNamePool(PageTransformer used) {
        synchronized (this) {
            if (templates != used.templates || !NamePoolState.startAfresh()) {
                return;
            }
            templates = null;
            prebuilt.set(null);
            preparing.set(false);
        }
        prepare();
    }

    /**
     * A thread's transformer for one page. A failed page does not cost the
     * next one a new transformer and new parses of DocBook's own documents:
     * the transformer is reset to its state as made, which keeps those
     * documents, and goes back to the thread.
     */
    public final class PageTransformer implements AutoCloseable {
        public final Transformer transformer;
        private final Templates templates;
        /** What was built ahead for the first transformer, which this is when not null. */
        private final PrebuiltDocuments documents;
        private boolean succeeded;

        private PageTransformer(Templates templates, Transformer transformer, PrebuiltDocuments documents) {
            this.templates = templates;
            this.transformer = transformer;
            this.documents = documents;
        }

        /** The page was converted: the transformer goes back as it is. */
        public void succeeded() {
            succeeded = true;
        }

        @Override
        public void close() {
            if (documents != null && settings.snapshotReport) {
                // A document built ahead and not taken is a name spelt differently, or one no page reads.
                List<String> untaken = documents.untaken();
                String text = untaken.isEmpty()
                    ? say("the first page took all %d documents built ahead of it", documents.count())
                    : say("the first page took %d of the %d documents built ahead of it, not %s",
                        documents.count() - untaken.size(), documents.count(), String.join(", ", untaken));
                System.err.println(PageWarnings.printable("quillmorph: " + text));
            }
            if (!succeeded) {
                transformer.reset();
            }
            // The page's state stays with the page.
            transformer.clearParameters();
            transformers.set(new Held(templates, transformer));
        }
    }

    /** The stylesheet from the snapshot, or null; names hears of its name pool as soon as that is read. */
    private Templates readSnapshot(Consumer<NamePool> names) {
        if (settings.snapshot == null) {
            return null;
        }
        try {
            return StylesheetSnapshot.load(settings, names);
        } catch (LinkageError e) {
            // Kryo is not on the class path: the snapshot cannot be read.
            return null;
        }
    }

    /**
     * Compiles the stylesheets at location, adding to modules each stylesheet
     * file that the compilation reads.
     */
    public static Templates compile(Path location, List<Path> modules) throws ConversionException {
        Path main = location.resolve("xhtml5").resolve("docbook.xsl");
        if (!Files.isRegularFile(main)) {
            throw new ConversionException(say("The DocBook XSL stylesheets were not found: %s does not exist "
                + "(install docbook-xsl-ns or set the Java property %s)", main, Settings.DOCBOOK_PROPERTY));
        }
        TransformerFactory factory =
            TransformerFactory.newInstance(SAXON_FACTORY, DocBookStylesheet.class.getClassLoader());
        DocBookResolver resolver = new DocBookResolver(location, modules);
        factory.setURIResolver(resolver);
        factory.setErrorListener(new SilentErrorListener());
        InputStream in = DocBookStylesheet.class.getResourceAsStream(LAYER);
        if (in == null) {
            throw new ConversionException(say("The converter's stylesheet %s is missing from its jar", LAYER));
        }
        try (in) {
            return factory.newTemplates(new StreamSource(in, LAYER_PREFIX + LAYER));
        } catch (TransformerConfigurationException e) {
            throw new ConversionException(say("The DocBook XSL stylesheets in %s could not be compiled: %s", location,
                MessageText.withoutFullStop(e.getMessage())), e);
        } catch (java.io.IOException e) {
            throw new ConversionException(say("The converter's stylesheet could not be read: %s", e.getMessage()), e);
        } finally {
            resolver.stopRecording();
        }
    }

    /**
     * Maps the layer's import prefix onto the stylesheets' directory, and
     * notes, while the stylesheets compile, each file they are made of.
     */
    private static final class DocBookResolver implements URIResolver {
        private final Path location;
        private List<Path> modules;

        DocBookResolver(Path location, List<Path> modules) {
            this.location = location;
            this.modules = modules;
        }

        void stopRecording() {
            modules = null;
        }

        @Override
        public Source resolve(String href, String base) throws TransformerException {
            if (base != null && base.startsWith(LAYER_PREFIX) && !href.contains(":")) {
                InputStream module = DocBookStylesheet.class.getResourceAsStream(href);
                if (module == null) {
                    throw new TransformerException(say("The converter's stylesheet %s is missing from its jar", href));
                }
                return new StreamSource(module, LAYER_PREFIX + href);
            }
            if (href.startsWith(DOCBOOK_PREFIX)) {
                Path target = location.resolve(href.substring(DOCBOOK_PREFIX.length()));
                record(target);
                return new StreamSource(target.toUri().toString());
            }
            if (modules != null && base != null && base.startsWith("file:")) {
                URI resolved = URI.create(base).resolve(href);
                if ("file".equals(resolved.getScheme())) {
                    record(Paths.get(resolved));
                }
            }
            return null;
        }

        private void record(Path module) {
            if (modules != null && !modules.contains(module)) {
                modules.add(module);
            }
        }
    }
}

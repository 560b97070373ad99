package org.vexora.toolboxes.quillmorph.stylesheet;

import com.icl.saxon.Controller;
import com.icl.saxon.PreparedStyleSheet;
import com.icl.saxon.om.Axis;
import com.icl.saxon.om.AxisEnumeration;
import com.icl.saxon.om.Builder;
import com.icl.saxon.om.DocumentInfo;
import com.icl.saxon.om.NamePool;
import com.icl.saxon.om.NodeInfo;
import com.icl.saxon.om.Stripper;
import com.icl.saxon.pattern.NodeTypeTest;
import com.icl.saxon.tinytree.TinyBuilder;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ConcurrentHashMap;

import javax.xml.transform.Templates;
import javax.xml.transform.TransformerException;
import javax.xml.transform.sax.SAXSource;

import org.vexora.toolboxes.quillmorph.core.Background;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;

/**
 * The stylesheets' own documents that every page's transformation reads
 * (DocBook's version, its list of languages, English, l10n.xsl's
 * document(''), our words), built on a thread of their own as soon as the
 * names they go into exist (while the rest of the snapshot is read), and
 * taken by the first page's transformer alone: Saxon 6 fills lookup
 * structures inside a tree lazily, so no tree serves two transformers.
 *
 * They are built before the stylesheet's whitespace rules are known, so
 * without stripping; a tree is given out as it is only when those rules keep
 * every one of its elements' whitespace, and is then the tree the
 * transformer would have built; otherwise it is built again by the rules
 * once they are there. Only time is at stake: a document that is not here, or
 * was not built, is read by the transformation as it would be anyway.
 */
final class PrebuiltDocuments {
    /** In the order a transformation asks for them. */
    static final List<String> DOCBOOK_DOCUMENTS = List.of("VERSION.xsl", "common/l10n.xml", "common/en.xml",
        "common/l10n.xsl");
    private static final String[] LAYER_DOCUMENTS = {"words.xml"};

    private final NamePool names;
    private final TransformationResolver resolver;
    private final Map<String, CompletableFuture<DocumentInfo>> documents = new ConcurrentHashMap<>();
    /** Every document's, so that none is left waiting when the building stops early. */
    private final List<CompletableFuture<DocumentInfo>> futures = new ArrayList<>();
    private final CompletableFuture<Templates> templates = new CompletableFuture<>();

    private PrebuiltDocuments(NamePool names, Path docbook) {
        this.names = names;
        this.resolver = new TransformationResolver(docbook, new PageWarnings(""), null);
    }

    /** Starts building the documents into names, the name pool of the stylesheet to come. */
    static PrebuiltDocuments start(NamePool names, Path docbook) {
        PrebuiltDocuments prebuilt = new PrebuiltDocuments(names, docbook);
        List<String> uris = new ArrayList<>();
        for (String document : DOCBOOK_DOCUMENTS) {
            // Spelt as Saxon spells the URIs it resolves against.
            uris.add("file:" + docbook.toAbsolutePath().resolve(document).toUri().getRawPath());
        }
        for (String document : LAYER_DOCUMENTS) {
            uris.add(DocBookStylesheet.LAYER_PREFIX + document);
        }
        for (String uri : uris) {
            CompletableFuture<DocumentInfo> document = new CompletableFuture<>();
            prebuilt.documents.put(prebuilt.resolver.documentName(uri), document);
            prebuilt.futures.add(document);
        }
        Background.run("quillmorph documents", () -> prebuilt.build(uris));
        return prebuilt;
    }

    /** The stylesheet is there: its rules decide which documents are given out. */
    void stylesheetReady(Templates stylesheet) {
        templates.complete(stylesheet);
    }

    /** The stylesheet could not be had: nothing is given out. */
    void stylesheetMissing() {
        templates.complete(null);
    }

    private void build(List<String> uris) {
        try {
            List<DocumentInfo> built = new ArrayList<>();
            for (String uri : uris) {
                TinyBuilder unstripped = new TinyBuilder();
                unstripped.setNamePool(names);
                unstripped.setLineNumbering(true);
                unstripped.setErrorListener(new SilentErrorListener());
                built.add(build(uri, unstripped));
            }
            Controller controller = controller(templates.join());
            for (int index = 0; controller != null && index < uris.size(); ++index) {
                DocumentInfo document = built.get(index);
                if (document == null || !keepsWhitespace(document, controller.makeStripper(new TinyBuilder()))) {
                    // What the rules strip in it: built again, now as the transformer would.
                    document = build(uris.get(index), controller.makeBuilder());
                }
                futures.get(index).complete(document);
            }
        } catch (RuntimeException | LinkageError e) {
            // The transformation reads whatever is left itself, and meets the same failure.
        } finally {
            for (CompletableFuture<DocumentInfo> document : futures) {
                document.complete(null);
            }
        }
    }

    /** The document at uri as builder makes it; null when it cannot be built. */
    private DocumentInfo build(String uri, Builder builder) {
        try {
            return builder.build((SAXSource) resolver.resolve(uri, null));
        } catch (TransformerException | ClassCastException e) {
            return null;
        }
    }

    /**
     * A transformer of the stylesheet, set as a page's is, whose builders
     * build as the page's would; null when the stylesheet is none that these
     * documents were built for.
     */
    private Controller controller(Templates stylesheet) {
        if (!(stylesheet instanceof PreparedStyleSheet) || ((PreparedStyleSheet) stylesheet).getNamePool() != names) {
            return null;
        }
        try {
            Controller controller = (Controller) stylesheet.newTransformer();
            controller.setLineNumbering(true);
            controller.setErrorListener(new SilentErrorListener());
            return controller;
        } catch (TransformerException e) {
            return null;
        }
    }

    /** True when the rules strip no whitespace inside document: they preserve it in each of its elements. */
    private static boolean keepsWhitespace(DocumentInfo document, Stripper rules) {
        AxisEnumeration elements = document.getEnumeration(Axis.DESCENDANT, new NodeTypeTest(NodeInfo.ELEMENT));
        while (elements.hasMoreElements()) {
            if (!rules.isSpacePreserving(elements.nextElement().getNameCode())) {
                return false;
            }
        }
        return true;
    }

    /** How many documents were built ahead. */
    int count() {
        return futures.size();
    }

    /** The names of the documents not taken yet, in order. */
    List<String> untaken() {
        return documents.keySet().stream().sorted().toList();
    }

    /**
     * The document of that name, once built and judged (waiting for it when
     * that is under way), and no more after; null when it is none of these.
     */
    DocumentInfo take(String name) {
        CompletableFuture<DocumentInfo> document = documents.remove(name);
        return document != null ? document.join() : null;
    }
}

package org.vexora.toolboxes.quillmorph.stylesheet;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;

import com.icl.saxon.Controller;
import com.icl.saxon.PreparedStyleSheet;
import com.icl.saxon.om.Axis;
import com.icl.saxon.om.AxisEnumeration;
import com.icl.saxon.om.DocumentInfo;
import com.icl.saxon.om.NamePool;
import com.icl.saxon.om.NodeInfo;
import com.icl.saxon.pattern.AnyNodeTest;
import com.icl.saxon.tinytree.TinyBuilder;

import java.nio.file.Path;
import java.util.concurrent.atomic.AtomicReference;

import javax.xml.transform.sax.SAXSource;

import org.junit.BeforeClass;
import org.junit.Test;
import org.vexora.toolboxes.quillmorph.core.Settings;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;
import org.vexora.toolboxes.quillmorph.snapshot.StylesheetSnapshot;

/**
 * Runs in a JVM of its own with the built snapshot configured: the
 * stylesheets' documents built while the snapshot is read are, node for
 * node and line for line, the trees a page's transformer builds, and each
 * is given out once. That the first page takes each of them, the snapshot
 * check of the vexora command says (its report).
 */
public class PrebuiltDocumentsTest {
    private static final Path DOCBOOK = Settings.system().docbook;

    private static PreparedStyleSheet stylesheet;
    private static NamePool announced;

    @BeforeClass
    public static void readTheSnapshot() throws Exception {
        AtomicReference<NamePool> names = new AtomicReference<>();
        stylesheet = (PreparedStyleSheet) StylesheetSnapshot.read(Settings.system().snapshot, DOCBOOK, names::set);
        announced = names.get();
    }

    private static PrebuiltDocuments ready() {
        PrebuiltDocuments documents = PrebuiltDocuments.start(announced, DOCBOOK);
        documents.stylesheetReady(stylesheet);
        return documents;
    }

    private static String name(String document) {
        return DOCBOOK.toAbsolutePath().resolve(document).toString();
    }

    @Test
    public void theSnapshotAnnouncesTheNamesOfItsStylesheet() {
        assertSame(stylesheet.getNamePool(), announced);
    }

    @Test
    public void eachDocumentIsTheTreeThePagesTransformerBuilds() throws Exception {
        PrebuiltDocuments documents = ready();
        Controller page = (Controller) stylesheet.newTransformer();
        page.setLineNumbering(true);
        TransformationResolver resolver = new TransformationResolver(DOCBOOK, new PageWarnings(""), null);
        for (String document : PrebuiltDocuments.DOCBOOK_DOCUMENTS) {
            String uri = "file:" + DOCBOOK.toAbsolutePath().resolve(document).toUri().getRawPath();
            DocumentInfo own = page.makeBuilder().build((SAXSource) resolver.resolve(uri, null));
            DocumentInfo prebuilt = documents.take(name(document));
            assertNotNull(document, prebuilt);
            assertEquals(document, tree(own), tree(prebuilt));
        }
        TinyBuilder unstripped = new TinyBuilder();
        unstripped.setNamePool(announced);
        unstripped.setLineNumbering(true);
        String version = "file:" + DOCBOOK.toAbsolutePath().resolve("VERSION.xsl").toUri().getRawPath();
        assertNotEquals("the rules strip whitespace in VERSION.xsl", tree(page.makeBuilder().build(
            (SAXSource) resolver.resolve(version, null))), tree(unstripped.build((SAXSource) resolver.resolve(version, null))));
    }

    @Test
    public void aDocumentIsGivenOnceAndNothingElseEver() {
        PrebuiltDocuments documents = ready();
        assertNotNull(documents.take(name("common/l10n.xml")));
        assertNull(documents.take(name("common/l10n.xml")));
        assertNull(documents.take(name("common/de.xml")));
        assertNotNull(documents.take(DocBookStylesheet.LAYER_PREFIX + "words.xml"));
    }

    @Test
    public void withoutItsStylesheetNothingIsGiven() throws Exception {
        PrebuiltDocuments missing = PrebuiltDocuments.start(announced, DOCBOOK);
        missing.stylesheetMissing();
        assertNull(missing.take(name("common/en.xml")));
        // Built into another pool than the stylesheet's: of no use to its transformers.
        PrebuiltDocuments foreign = PrebuiltDocuments.start(new NamePool(), DOCBOOK);
        foreign.stylesheetReady(stylesheet);
        assertNull(foreign.take(name("common/en.xml")));
    }

    /** Every node of document, with its name, line, attributes and text, one per line. */
    private static String tree(NodeInfo document) {
        StringBuilder text = new StringBuilder();
        AxisEnumeration nodes = document.getEnumeration(Axis.DESCENDANT, AnyNodeTest.getInstance());
        while (nodes.hasMoreElements()) {
            NodeInfo node = nodes.nextElement();
            text.append(node.getNodeType()).append(' ').append(node.getDisplayName()).append(' ')
                .append(node.getLineNumber()).append(' ').append(node.getSystemId());
            if (node.getNodeType() == NodeInfo.ELEMENT) {
                AxisEnumeration attributes = node.getEnumeration(Axis.ATTRIBUTE, AnyNodeTest.getInstance());
                while (attributes.hasMoreElements()) {
                    NodeInfo attribute = attributes.nextElement();
                    text.append(' ').append(attribute.getDisplayName()).append("=").append(attribute.getStringValue());
                }
            } else {
                text.append(" [").append(node.getStringValue()).append(']');
            }
            text.append('\n');
        }
        return text.toString();
    }
}

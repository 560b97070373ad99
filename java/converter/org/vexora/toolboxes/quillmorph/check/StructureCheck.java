package org.vexora.toolboxes.quillmorph.check;

import com.thaiopensource.util.PropertyMapBuilder;
import com.thaiopensource.validate.Schema;
import com.thaiopensource.validate.ValidateProperty;
import com.thaiopensource.validate.Validator;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;
import java.util.function.BooleanSupplier;

import org.xml.sax.Attributes;
import org.xml.sax.ErrorHandler;
import org.xml.sax.InputSource;
import org.xml.sax.Locator;
import org.xml.sax.SAXException;
import org.xml.sax.SAXParseException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.DefaultHandler;
import org.xml.sax.helpers.XMLFilterImpl;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.DocBook;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * One page's structure check: the page's parse hands its events here as
 * well, passed on to the schema's validator, which judges them; each
 * problem becomes a warning in the author's words at its line and column. A problem met
 * again on the same page is counted, not repeated, so that a page of many
 * problems at once stays readable. The schema's ID and IDREF check is off:
 * links are the page index's to judge, which knows the sibling pages.
 */
public final class StructureCheck extends XMLFilterImpl {
    /** A problem's first place and how often it was met. */
    private static final class Seen {
        final int line;
        final int column;
        int count = 1;

        Seen(int line, int column) {
            this.line = line;
            this.column = column;
        }
    }

    private final SchemaMessages messages;
    private final PageWarnings warnings;
    private final Deque<String> open = new ArrayDeque<>();
    private final Map<String, Seen> problems = new LinkedHashMap<>();
    /** The element being started, which a problem met now is about, and its attributes. */
    private String starting;
    private boolean startingDocBook;
    private Attributes startingAttributes;
    private final Set<String> unknown = new HashSet<>();

    /**
     * A thread's validator, kept from page to page (a new one per page costs
     * a tenth of the check), with the check it reports to now. The
     * validator keeps what it worked out for every name it was shown, so
     * it is kept only while the names it has seen stay few: a page of
     * thousands of made-up names would otherwise stay in memory for good.
     */
    static final class Reused implements ErrorHandler {
        /** How many distinct names a validator may see before it is made afresh. */
        private static final int RENEW_AFTER = 4096;

        final Validator validator;
        StructureCheck current;
        private final Set<String> seen = new HashSet<>();

        Reused(Schema schema) {
            PropertyMapBuilder properties = new PropertyMapBuilder();
            properties.put(ValidateProperty.ERROR_HANDLER, this);
            validator = schema.createValidator(properties.toPropertyMap());
        }

        /** Set once it has seen too many names: its thread makes a new one for its next page. */
        boolean retired;

        /** Takes in the names a page showed it. */
        void saw(Set<String> names) {
            seen.addAll(names);
            retired = seen.size() > RENEW_AFTER;
        }

        @Override
        public void warning(SAXParseException problem) {
            // The schema's warnings are about the schema, not the page.
        }

        @Override
        public void error(SAXParseException problem) {
            current.met(problem);
        }

        @Override
        public void fatalError(SAXParseException problem) {
            current.met(problem);
        }
    }

    /** What stops a check whose page no longer waits for it. */
    private static final String ABANDONED = "the page no longer waits for its check";

    private final Reused reused;
    private final SchemaNames names;
    /**
     * DocBook's element names once read (a page with a name DocBook lacks
     * reads them for its suggestion): from then on, such an element is
     * said here and hidden from the validator with all it holds, which the
     * validator would not look into either, as what the validator builds
     * for each name it has not met costs far more than its words.
     */
    private Set<String> known;
    /** The depth inside an element hidden from the validator; 0 outside. */
    private int hidden;
    /** The names the validator was shown on this page. */
    private final Set<String> shown = new HashSet<>();
    private Locator locator;
    private BooleanSupplier abandoned = () -> false;

    StructureCheck(Reused reused, SchemaNames names, Set<String> mathNames, PageWarnings warnings) {
        reused.validator.reset();
        reused.current = this;
        this.reused = reused;
        setContentHandler(reused.validator.getContentHandler());
        this.names = names;
        this.known = names.elementsIfRead();
        this.messages = new SchemaMessages(names, mathNames);
        this.warnings = warnings;
    }

    @Override
    public void setDocumentLocator(Locator locator) {
        this.locator = locator;
        super.setDocumentLocator(locator);
    }

    @Override
    public void endDocument() throws SAXException {
        super.endDocument();
        reused.saw(shown);
        for (Map.Entry<String, Seen> problem : problems.entrySet()) {
            Seen seen = problem.getValue();
            warnings.add(seen.line, seen.column, problem.getKey()
                + (seen.count > 1 ? say(" (%d times on this page)", seen.count) : ""));
        }
    }

    @Override
    public void startElement(String uri, String local, String qualified, Attributes attributes) throws SAXException {
        if (hidden > 0) {
            ++hidden;
            return;
        }
        if (abandoned.getAsBoolean()) {
            throw new SAXException(ABANDONED);
        }
        if (known != null && !known.contains(local) && DocBook.NAMESPACE.equals(uri) && qualified.indexOf(':') < 0) {
            said(messages.unknownElement(local, unknown), locator != null ? locator.getLineNumber() : 0,
                locator != null ? locator.getColumnNumber() : 0);
            hidden = 1;
            return;
        }
        shown.add(uri + '|' + local);
        for (int index = 0; index < attributes.getLength(); ++index) {
            shown.add(attributes.getURI(index) + '|' + attributes.getLocalName(index));
        }
        starting = local;
        startingDocBook = DocBook.NAMESPACE.equals(uri);
        startingAttributes = attributes;
        super.startElement(uri, local, qualified, attributes);
        starting = null;
        startingAttributes = null;
        open.push(local);
    }

    @Override
    public void endElement(String uri, String local, String qualified) throws SAXException {
        if (hidden > 0) {
            --hidden;
            return;
        }
        open.pop();
        super.endElement(uri, local, qualified);
    }

    @Override
    public void characters(char[] text, int start, int length) throws SAXException {
        if (hidden == 0) {
            super.characters(text, start, length);
        }
    }

    @Override
    public void ignorableWhitespace(char[] text, int start, int length) throws SAXException {
        if (hidden == 0) {
            super.ignorableWhitespace(text, start, length);
        }
    }

    @Override
    public void processingInstruction(String target, String data) throws SAXException {
        if (hidden == 0) {
            super.processingInstruction(target, data);
        }
    }

    /** A problem the validator met, at the element being started or ended. */
    void met(SAXParseException problem) {
        String parent = starting != null ? open.peek() : open.size() > 1 ? second() : null;
        String text = messages.explain(problem.getMessage(), starting != null ? starting : open.peek(),
            starting == null || startingDocBook, parent,
            startingAttributes, unknown);
        if (text != null) {
            said(text, problem.getLineNumber(), problem.getColumnNumber());
        }
        if (known == null) {
            known = names.elementsIfRead();
        }
    }

    private void said(String text, int line, int column) {
        Seen seen = problems.get(text);
        if (seen != null) {
            ++seen.count;
        } else {
            problems.put(text, new Seen(line, column));
        }
    }

    /**
     * Checks a page from its bytes, when it was converted before the schema
     * was read, on another thread: the check stops at its next element once
     * abandoned says that its page has stopped and no longer waits for it.
     */
    public void read(byte[] page, String systemId, BooleanSupplier abandoned) {
        this.abandoned = abandoned;
        try {
            XMLReader reader = SecureParsers.reader();
            reader.setContentHandler(this);
            // A page that is not well-formed fails its conversion, which says why; the check says nothing.
            reader.setErrorHandler(new DefaultHandler());
            InputSource source = new InputSource(new ByteArrayInputStream(page));
            source.setSystemId(systemId);
            reader.parse(source);
        } catch (IOException | SAXException | ConversionException e) {
            // The page was converted from these very bytes; a check that cannot read them says nothing.
        }
    }

    /** The elements said to be unknown, as namespace|name: no other warning need say so again. */
    public Set<String> unknownElements() {
        Set<String> said = new HashSet<>();
        for (String name : unknown) {
            said.add(DocBook.NAMESPACE + "|" + name);
        }
        return said;
    }

    private String second() {
        var elements = open.iterator();
        elements.next();
        return elements.next();
    }
}

package org.vexora.toolboxes.quillmorph.check;

import java.util.ArrayDeque;
import java.util.Deque;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;
import java.util.function.Predicate;

import javax.xml.XMLConstants;

import org.xml.sax.Attributes;
import org.xml.sax.Locator;
import org.xml.sax.helpers.DefaultHandler;

import org.vexora.toolboxes.quillmorph.core.DocBook;
import org.vexora.toolboxes.quillmorph.core.NearestName;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;
import org.vexora.toolboxes.quillmorph.core.Translations;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Damage the schema lets through and a reader would meet, each a warning at
 * its line and column: a row with more cells than its table has columns,
 * an id held twice on the page, a MathML element with the wrong number of
 * children or a name MathML does not have. Read from the page's one parse.
 */
public final class PageDamage extends DefaultHandler {
    private static final String MATHML = "http://www.w3.org/1998/Math/MathML";
    /** What each MathML element with a fixed number of children takes, in order. */
    private static final Map<String, String[]> MATH_CHILDREN = Map.of(
        "mfrac", new String[] {say("a numerator"), say("a denominator")},
        "msub", new String[] {say("a base"), say("a subscript")},
        "msup", new String[] {say("a base"), say("a superscript")},
        "msubsup", new String[] {say("a base"), say("a subscript"), say("a superscript")},
        "mroot", new String[] {say("a base"), say("an index")},
        "munder", new String[] {say("a base"), say("an underscript")},
        "mover", new String[] {say("a base"), say("an overscript")},
        "munderover", new String[] {say("a base"), say("an underscript"), say("an overscript")});

    /** An open element: its name, namespace, place and children so far. */
    private static final class Open {
        final String uri;
        final String name;
        final int line;
        final int column;
        final int columns;
        int children;

        Open(String uri, String name, int line, int column, int columns) {
            this.uri = uri;
            this.name = name;
            this.line = line;
            this.column = column;
            this.columns = columns;
        }
    }

    private final PageWarnings warnings;
    private final Set<String> mathNames;
    private final Predicate<String> mathName;
    private final Deque<Open> open = new ArrayDeque<>();
    /** Each id the page holds, with the line that holds it first. */
    private final Map<String, Integer> ids = new HashMap<>();
    /** The xml:lang values judged already: one warning for a value, at its first place. */
    private final Set<String> languagesSaid = new HashSet<>();
    private Locator locator;

    /**
     * Damage goes to warnings; mathNames are the MathML elements the page may
     * hold, and mathName tells any of MathML's from a slip.
     */
    public PageDamage(PageWarnings warnings, Set<String> mathNames, Predicate<String> mathName) {
        this.warnings = warnings;
        this.mathNames = mathNames;
        this.mathName = mathName;
    }

    @Override
    public void setDocumentLocator(Locator locator) {
        this.locator = locator;
    }

    @Override
    public void startElement(String uri, String local, String qualified, Attributes attributes) {
        int line = locator != null ? locator.getLineNumber() : 0;
        int column = locator != null ? locator.getColumnNumber() : 0;
        Open parent = open.peek();
        if (parent != null) {
            ++parent.children;
        }
        int columns = 0;
        if (DocBook.NAMESPACE.equals(uri) && (local.equals("tgroup") || local.equals("entrytbl"))) {
            columns = number(attributes.getValue("cols"));
        } else if (DocBook.NAMESPACE.equals(uri) && local.equals("row")) {
            columns = tableColumns();
        }
        open.push(new Open(uri, local, line, column, columns));
        String id = attributes.getValue(XMLConstants.XML_NS_URI, "id");
        if (id != null) {
            Integer first = ids.putIfAbsent(id, line);
            if (first != null) {
                warnings.add(line, column, say("the id %1$s is held twice on this page (first on line %2$d): links land "
                    + "on the first, and this one is written as %1$s-2 or later in the page", id, first));
            }
        }
        String language = attributes.getValue(XMLConstants.XML_NS_URI, "lang");
        if (language != null && languagesSaid.add(language)) {
            String mend = LanguageTags.mend(language);
            if (mend != null) {
                warnings.add(line, column, mend);
            }
        }
        if (MATHML.equals(uri) && !mathName.test(local)) {
            String nearest = NearestName.of(local, mathNames);
            warnings.add(line, column, say("MathML has no element %s, so the equation is written without it", local)
                + (nearest != null ? say("; did you mean %s?", nearest) : ""));
        }
    }

    @Override
    public void endElement(String uri, String local, String qualified) {
        Open element = open.pop();
        if (DocBook.NAMESPACE.equals(uri) && local.equals("row") && element.columns > 0
            && element.children > element.columns) {
            warnings.add(element.line, element.column, Translations.sayPlural("the row has %d cells where its table "
                + "has %d column: the cells past the last column stand outside the table's grid", "the row has %d cells "
                + "where its table has %d columns: the cells past the last column stand outside the table's grid",
                element.columns, element.children, element.columns));
        }
        String[] takes = MATHML.equals(uri) ? MATH_CHILDREN.get(local) : null;
        if (takes != null && element.children != takes.length) {
            String has = element.children == 1 ? say("the MathML element %s has 1 child", local)
                : say("the MathML element %s has %d children", local, element.children);
            warnings.add(element.line, element.column, say("%s where it takes %d (%s; wrap a part of several in "
                + "mrow): the browser shows it incomplete", has, takes.length, String.join(", ", takes)));
        }
    }

    /** The columns of the table the row being opened belongs to, 0 when unknown. */
    private int tableColumns() {
        for (Open element : open) {
            if (element.name.equals("tgroup") || element.name.equals("entrytbl")) {
                return element.columns;
            }
        }
        return 0;
    }

    private static int number(String text) {
        try {
            return text != null ? Integer.parseInt(text.trim()) : 0;
        } catch (NumberFormatException e) {
            return 0;
        }
    }
}

package org.vexora.toolboxes.quillmorph.check;

import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import org.xml.sax.Attributes;

import org.vexora.toolboxes.quillmorph.core.DocBook;
import org.vexora.toolboxes.quillmorph.core.NearestName;
import org.vexora.toolboxes.quillmorph.core.Translations;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * The schema's messages in a help page author's words: what is wrong, a
 * handful of the names that would fit instead of the schema's whole list,
 * the nearest name for a slip of the keyboard, and what the stylesheets
 * will do with what is out of place where they drop or move it.
 */
final class SchemaMessages {
    /** The most names a message lists. */
    private static final int HANDFUL = 5;
    /** Names an author most often wants, offered first. */
    private static final List<String> COMMON = List.of("para", "simpara", "title", "refnamediv", "refname",
        "refpurpose", "refsynopsisdiv", "refsection", "listitem", "term", "varlistentry", "entry", "row",
        "programlisting", "synopsis", "variablelist", "itemizedlist", "orderedlist", "note", "warning", "example",
        "informaltable", "table", "mediaobject", "informalequation", "emphasis", "literal", "code", "link", "xref",
        "replaceable", "option", "function", "role", "xml:id", "xml:lang", "linkend", "xlink:href");
    /**
     * What the stylesheets do with an element out of its place: "ELEMENT in
     * PARENT" → the consequence, in the user's language, which is the
     * process's own.
     */
    private static final Map<String, String> CONSEQUENCES = Map.of(
        "para in varlistentry", say("the converter shows it as part of the item"),
        "simpara in varlistentry", say("the converter shows it as part of the item"),
        "table in tgroup", say("the stylesheets drop it"),
        "title in refsection", say("a section shows its first title only"),
        "title in refsect1", say("a section shows its first title only"),
        "para in refentry", say("the stylesheets show it above the synopsis"),
        "refnamediv missing in refentry", say("the page gets no heading and an empty title"),
        "text in varlistentry", say("the converter shows it in the item"),
        "text in itemizedlist", say("the converter shows it above the list"),
        "text in orderedlist", say("the converter shows it above the list"));

    private static final Pattern NAME = Pattern.compile("\"([^\"]+)\"");
    /** The sections of a page, each of which begins with its title. */
    private static final Set<String> SECTIONS = Set.of("refsection", "refsect1", "refsect2", "refsect3",
        "refsynopsisdiv", "section", "simplesect");
    /** What holds a CALS table's rows, in its tgroup. */
    private static final Set<String> ROW_HOLDERS = Set.of("thead", "tbody", "tfoot");
    private static final Pattern DECLARED = Pattern.compile("xmlns:([^=]+)=\"([^\"]*)\"");
    private static final String XLINK = "http://www.w3.org/1999/xlink";
    private static final String XINCLUDE = "http://www.w3.org/2001/XInclude";
    private static final Pattern UNKNOWN = Pattern.compile("element \"([^\"]+)\"( from namespace \"[^\"]*\")? not allowed anywhere.*");
    private static final Pattern OUT_OF_PLACE = Pattern.compile("element \"([^\"]+)\"( from namespace \"([^\"]*)\")? not allowed here(?:; expected (.*))?");
    private static final Pattern TOO_EARLY = Pattern.compile("element \"([^\"]+)\" not allowed yet; missing required elements? (.*)");
    private static final Pattern NOT_YET = Pattern.compile("element \"([^\"]+)\" not allowed yet; expected (.*)");
    private static final Pattern MISSING = Pattern.compile("element \"([^\"]+)\" incomplete; missing required elements? (.*)");
    private static final Pattern INCOMPLETE = Pattern.compile("element \"([^\"]+)\" incomplete; expected (.*)");
    private static final Pattern ATTRIBUTE = Pattern.compile("attribute \"([^\"]+)\" not allowed here(?:; expected (.*))?");
    private static final Pattern VALUE = Pattern.compile("value of attribute \"([^\"]+)\" is invalid(?:; must be (?:equal to )?(.*))?");
    private static final Pattern TEXT = Pattern.compile("text not allowed here(?:; expected (.*))?");
    private static final Pattern REQUIRED = Pattern.compile("element \"([^\"]+)\" missing required attributes? (.*)");
    /** One of several attributes is needed: the schema lists every attribute the element takes. */
    private static final Pattern ONE_REQUIRED =
        Pattern.compile("element \"([^\"]+)\" missing one or more required attributes; expected attributes? (.*)");

    /** How many of a page's made-up element names get the nearest name DocBook has. */
    private static final int SUGGESTED = 100;

    private final SchemaNames names;
    /** The prefixes the message being read declares (its "(with xmlns:P="URI")"), by prefix. */
    private final Map<String, String> prefixes = new java.util.HashMap<>();

    private final Set<String> mathNames;

    SchemaMessages(SchemaNames names, Set<String> mathNames) {
        this.names = names;
        this.mathNames = mathNames;
    }

    /**
     * What the validator's message says about element inside parent (null
     * at the root), in DocBook's namespace when docbook; attributes are
     * those of the element being started (null for a message met elsewhere).
     * Unknown DocBook element names are added to unknown. Null for a message
     * that another one has said better.
     */
    String explain(String given, String element, boolean docbook, String parent, Attributes attributes,
               Set<String> unknown) {
        prefixes.clear();
        Matcher declared = DECLARED.matcher(given);
        while (declared.find()) {
            prefixes.put(declared.group(1), declared.group(2));
        }
        String message = given.replaceAll(" ?\\(with xmlns:[^)]*\\)", "");
        Matcher match;
        if ((match = UNKNOWN.matcher(message)).matches()) {
            String name = match.group(1);
            if (match.group(2) != null || name.indexOf(':') >= 0 || !docbook) {
                return say("the element %s is of another vocabulary, which has no place there in a DocBook page", name);
            }
            return unknownElement(name, unknown);
        }
        if ((match = OUT_OF_PLACE.matcher(message)).matches()) {
            String name = match.group(1);
            // An include is the stylesheets' to say, wherever it stands; what its fallback holds is shown.
            if (isXInclude(name, match.group(3)) || "fallback".equals(parent)) {
                return null;
            }
            if (name.equals("row") && ROW_HOLDERS.contains(parent)) {
                return say("the rows of a CALS table stand in a tgroup: write <tgroup cols=\"N\"> (N the cells of a "
                    + "row) around this %s and its neighbours; it is shown as a table all the same", parent);
            }
            String shown = match.group(3) != null ? say("%s of the namespace %s", name, match.group(3)) : name;
            return (parent != null ? say("the element %s may not stand inside %s here", shown, parent)
                    : say("the element %s may not stand here", shown))
                + consequence(name + " in " + parent) + fits(match.group(4), say("what may stand there"));
        }
        if ((match = TOO_EARLY.matcher(message)).matches()) {
            List<String> needed = names(match.group(2));
            String first = Translations.list(needed);
            return (parent != null ? say("the element %s comes too early inside %s: %s must come before it",
                    match.group(1), parent, first)
                    : say("the element %s comes too early: %s must come before it", match.group(1), first))
                + consequence(String.join(" and ", needed) + " missing in " + parent);
        }
        if ((match = NOT_YET.matcher(message)).matches()) {
            List<String> expected = names(match.group(2));
            if (parent != null && expected.contains("title") && SECTIONS.contains(parent)) {
                return say("the %s has no title: write its <title> first (an untitled section reads as part of the "
                    + "one before)", parent);
            }
            String first = Translations.list(expected);
            return parent != null
                ? say("the element %s comes too early inside %s: %s must come before it", match.group(1), parent, first)
                : say("the element %s comes too early: %s must come before it", match.group(1), first);
        }
        if ((match = MISSING.matcher(message)).matches()) {
            List<String> lacking = names(match.group(2));
            // HTML's tr is what a thead without a tgroup asks for: its rows were said to want a tgroup.
            if (lacking.equals(List.of("tr")) && ROW_HOLDERS.contains(match.group(1))) {
                return null;
            }
            return say("the element %s lacks %s", match.group(1), Translations.list(lacking))
                + consequence(String.join(" and ", lacking) + " missing in " + match.group(1));
        }
        if ((match = INCOMPLETE.matcher(message)).matches()) {
            return say("the element %s is incomplete", match.group(1)) + fits(match.group(2), say("it needs one of"));
        }
        if ((match = ATTRIBUTE.matcher(message)).matches()) {
            List<String> allowed = match.group(2) != null ? names(match.group(2)) : List.of();
            String name = shown(match.group(1));
            String mend = attributeMend(element, name, attributes);
            if (mend != null) {
                return mend;
            }
            String nearest = NearestName.of(name, allowed.isEmpty() ? names.attributes() : allowed);
            return say("the attribute %s is not one the element %s takes", name, element) + didYouMean(nearest);
        }
        if ((match = VALUE.matcher(message)).matches()) {
            String name = shown(match.group(1));
            String value = value(attributes, match.group(1));
            List<String> allowed = match.group(2) != null ? names(match.group(2)) : List.of();
            String nearest = value != null && !allowed.isEmpty() ? NearestName.of(value, allowed) : null;
            String start = value != null
                ? say("the value \"%s\" of the attribute %s of the element %s", value, name, element)
                : say("the value of the attribute %s of the element %s", name, element);
            if (allowed.isEmpty()) {
                return start + say(" is not of the kind the attribute takes")
                    + (name.equals("linkend") || name.equals("xml:id") || name.equals("endterm")
                        ? say(" (an id is one word of letters, digits, '.', '-' and '_' that starts with a letter "
                            + "or '_')")
                        : "");
            }
            return start + say(" is not one DocBook knows")
                + (nearest != null ? didYouMean(nearest) : fits(match.group(2), say("it may be")));
        }
        if ((match = TEXT.matcher(message)).matches()) {
            return say("text may not stand straight inside %s", element) + consequence("text in " + element)
                + fits(match.group(1), say("put it in one of"));
        }
        if ((match = REQUIRED.matcher(message)).matches()) {
            List<String> needed = names(match.group(2));
            return needed.size() == 1 ? say("the element %s needs the attribute %s", match.group(1), needed.get(0))
                : say("the element %s needs the attributes %s", match.group(1), Translations.list(needed));
        }
        if ((match = ONE_REQUIRED.matcher(message)).matches()) {
            List<String> takes = names(match.group(2));
            return takes.contains("linkend")
                ? say("the element %s refers to nothing: give it linkend, the id of what it refers to",
                    match.group(1))
                : say("the element %s lacks an attribute it needs", match.group(1))
                    + fits(match.group(2), say("it takes"));
        }
        return say("DocBook's schema says: %s", message);
    }

    /** The mend of an attribute a DocBook 5 element does not take where the slip is a known one, or null. */
    private static String attributeMend(String element, String name, Attributes attributes) {
        if (name.equals("id")) {
            return say("the attribute id of the element %s is DocBook 4's: in DocBook 5 write xml:id", element);
        }
        if (name.equals("lang")) {
            return say("the attribute lang of the element %s is DocBook 4's: in DocBook 5 write xml:lang", element);
        }
        if ((name.equals("xlink:href") || name.equals("linkend")) && attributes != null
            && attributes.getValue("linkend") != null && attributes.getValue(XLINK, "href") != null) {
            return say("the element %s has both linkend and xlink:href, and takes one of them: xlink:href is the "
                + "address the link follows, and linkend is not used", element);
        }
        return null;
    }

    /**
     * What an element of DocBook's namespace that DocBook does not have is
     * (name, written without a prefix); the name is added to unknown.
     */
    String unknownElement(String name, Set<String> unknown) {
        unknown.add(name);
        if (mathNames.contains(name)) {
            // Its descendants, which the schema does not look into, are said with it.
            unknown.addAll(mathNames);
            return say("MathML is written in DocBook's namespace here, where no stylesheet handles it: declare "
                + "xmlns=\"http://www.w3.org/1998/Math/MathML\" on its math element, as the examples do");
        }
        String habit = htmlHabit(name);
        if (habit != null) {
            return say("the element %s is HTML's, not DocBook's, so no stylesheet handles it and it is shown as it is: "
                + "write %s", name, habit);
        }
        // A page of more made-up names than a slip of the pen makes is told no nearest names: they would cost
        // more than the page, and say nothing of use.
        return say("the element %s is not DocBook's, so no stylesheet handles it and it is shown as it is", name)
            + (unknown.size() <= SUGGESTED ? suggestion(name, names.elements()) : "");
    }

    /** What DocBook writes for the HTML element name, a habit of authors who write HTML; null for others. */
    private static String htmlHabit(String name) {
        switch (name) {
            case "b": return "<emphasis role=\"bold\">";
            case "strong": return "<emphasis role=\"strong\">";
            case "i":
            case "em": return "<emphasis>";
            case "u": return "<emphasis role=\"underline\">";
            case "tt": return "<literal>";
            case "p": return "<para>";
            case "span": return "<phrase>";
            case "ul": return "<itemizedlist>";
            case "ol": return "<orderedlist>";
            case "li": return "<listitem>";
            case "a": return "<link xlink:href=\"…\">";
            case "pre": return say("<programlisting> or <screen>");
            case "img": return say("<inlinemediaobject> with an <imageobject><imagedata fileref=\"…\"/>");
            case "br": return say("a new <para>, or a <literallayout> for lines of their own");
            case "h1": case "h2": case "h3": case "h4": case "h5": case "h6":
                return say("a <refsection> with its <title>");
            default: return null;
        }
    }

    /** Whether the element the schema names so (in namespace, when it says one) is XInclude's include. */
    private boolean isXInclude(String name, String namespace) {
        int colon = name.indexOf(':');
        String local = colon >= 0 ? name.substring(colon + 1) : name;
        String uri = namespace != null ? namespace : colon > 0 ? prefixes.get(name.substring(0, colon)) : null;
        // Jing names the namespace of a prefix only now and then: xi is XInclude's prefix by custom.
        return local.equals("include") && (XINCLUDE.equals(uri) || (uri == null && name.startsWith("xi:")));
    }

    /** The value the element being started gives the attribute the schema names so, or null. */
    private String value(Attributes attributes, String named) {
        if (attributes == null) {
            return null;
        }
        int colon = named.indexOf(':');
        String uri = colon > 0 ? prefixes.get(named.substring(0, colon)) : null;
        String value = uri != null ? attributes.getValue(uri, named.substring(colon + 1)) : null;
        return value != null ? value : attributes.getValue(named);
    }

    private static String consequence(String key) {
        String said = key.endsWith(" in literallayout")
            ? say("the converter shows it as a block between the layout's lines") : CONSEQUENCES.get(key);
        return said != null ? " (" + said + ")" : "";
    }

    private static String suggestion(String name, Set<String> names) {
        return didYouMean(NearestName.of(name, names));
    }

    private static String didYouMean(String nearest) {
        return nearest != null ? say("; did you mean %s?", nearest) : "";
    }

    /** "; label: a, b, c, d, e and 12 more" from the schema's list, the common names first. */
    private String fits(String expected, String label) {
        if (expected == null) {
            return "";
        }
        List<String> names = names(expected);
        if (names.isEmpty()) {
            return "";
        }
        Set<String> ordered = new LinkedHashSet<>();
        for (String common : COMMON) {
            if (names.contains(common)) {
                ordered.add(common);
            }
        }
        ordered.addAll(names);
        List<String> shown = new ArrayList<>(ordered).subList(0, Math.min(HANDFUL, ordered.size()));
        int more = ordered.size() - shown.size();
        return say("; %s: %s", label, more > 0 ? say("%s and %d more", String.join(", ", shown), more)
            : String.join(", ", shown));
    }

    /**
     * The quoted names of a list of the schema's, under the prefixes an
     * author writes: none for DocBook's own, xlink: for XLink's.
     */
    private List<String> names(String list) {
        List<String> names = new ArrayList<>();
        Matcher match = NAME.matcher(list);
        while (match.find()) {
            names.add(shown(match.group(1)));
        }
        return names;
    }

    private String shown(String name) {
        int colon = name.indexOf(':');
        String uri = colon > 0 ? prefixes.get(name.substring(0, colon)) : null;
        if (DocBook.NAMESPACE.equals(uri)) {
            return name.substring(colon + 1);
        }
        return XLINK.equals(uri) ? "xlink:" + name.substring(colon + 1) : name;
    }
}

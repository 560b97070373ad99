package org.vexora.toolboxes.quillmorph.stylesheet;

import java.util.Map;
import java.util.Set;

/**
 * What a page may hold: the HTML elements and attributes that DocBook's
 * HTML5 stylesheets and our layer make for page content, and MathML Core's
 * presentation markup. A list of what is allowed, not of what is blocked:
 * anything a stylesheet or a page brings that is not here is not written.
 * The head that our layer makes is the only place for meta, title and
 * style; script, base, link, frames, objects, forms, templates and svg are
 * nowhere, and neither is an event handler or srcdoc.
 */
public final class MarkupAllowlist {
    /** The frame of every page. */
    private static final Set<String> FRAME = Set.of("html", "head", "body");
    /** Our layer's head: the charset, the policy, the viewport, the title and the CSS. */
    private static final Set<String> HEAD = Set.of("meta", "title", "style");
    private static final Set<String> HEAD_ATTRIBUTES = Set.of("charset", "http-equiv", "name", "content");

    private static final Set<String> CONTENT = Set.of(
        "a", "abbr", "address", "area", "article", "aside", "audio", "b", "bdi", "bdo", "blockquote", "br",
        "caption", "cite", "code", "col", "colgroup", "dd", "del", "dfn", "div", "dl", "dt", "em", "figcaption",
        "figure", "footer", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "i", "img", "ins", "kbd", "li",
        "main", "map", "mark", "nav", "ol", "p", "pre", "q", "s", "samp", "section", "small", "source", "span",
        "strong", "sub", "sup", "table", "tbody", "td", "tfoot", "th", "thead", "time", "tr", "track", "u", "ul",
        "var", "video", "wbr");

    private static final Set<String> GLOBAL_ATTRIBUTES = Set.of(
        "id", "class", "lang", "dir", "title", "role", "tabindex", "translate",
        "aria-label", "aria-labelledby", "aria-describedby", "aria-hidden");

    private static final Map<String, Set<String>> ELEMENT_ATTRIBUTES = Map.ofEntries(
        Map.entry("a", Set.of("href", "target", "rel", "type", "hreflang")),
        Map.entry("area", Set.of("href", "alt", "shape", "coords", "target")),
        Map.entry("img", Set.of("src", "alt", "width", "height", "usemap")),
        Map.entry("map", Set.of("name")),
        Map.entry("audio", Set.of("src", "controls", "preload")),
        Map.entry("video", Set.of("src", "controls", "preload", "poster", "width", "height")),
        Map.entry("source", Set.of("src", "type")),
        Map.entry("track", Set.of("src", "kind", "srclang", "label")),
        Map.entry("td", Set.of("colspan", "rowspan", "headers", "abbr")),
        Map.entry("th", Set.of("colspan", "rowspan", "headers", "abbr", "scope")),
        Map.entry("col", Set.of("span")),
        Map.entry("colgroup", Set.of("span")),
        Map.entry("ol", Set.of("start", "type", "reversed")),
        Map.entry("li", Set.of("value")),
        Map.entry("blockquote", Set.of("cite")),
        Map.entry("q", Set.of("cite")),
        Map.entry("del", Set.of("cite", "datetime")),
        Map.entry("ins", Set.of("cite", "datetime")),
        Map.entry("time", Set.of("datetime")));

    private static final Set<String> MATHML = Set.of(
        "math", "maction", "merror", "mfrac", "mi", "mmultiscripts", "mn", "mo", "mover", "mpadded", "mphantom",
        "mprescripts", "mroot", "mrow", "ms", "mspace", "msqrt", "mstyle", "msub", "msubsup", "msup", "mtable",
        "mtd", "mtext", "mtr", "munder", "munderover", "none", "semantics", "annotation");

    private static final Set<String> MATHML_ATTRIBUTES = Set.of(
        "accent", "accentunder", "actiontype", "align", "alttext", "class", "columnalign", "columnlines",
        "columnspacing", "columnspan", "depth", "dir", "display", "displaystyle", "fence", "form", "frame",
        "framespacing", "height", "id", "largeop", "linethickness", "lspace", "mathbackground", "mathcolor",
        "mathsize", "mathvariant", "maxsize", "minsize", "movablelimits", "numalign", "denomalign", "rowalign",
        "rowlines", "rowspacing", "rowspan", "rspace", "scriptlevel", "selection", "separator", "stretchy", "style",
        "symmetric", "voffset", "width");

    private MarkupAllowlist() {
    }

    /** Whether an HTML element named name may be written, inside the head or elsewhere. */
    static boolean htmlElement(String name, boolean inHead) {
        return FRAME.contains(name) || (inHead ? HEAD.contains(name) : CONTENT.contains(name));
    }

    /** Whether an attribute named name (in no namespace) may be written on the HTML element element. */
    static boolean htmlAttribute(String element, String name, boolean inHead) {
        if (inHead && HEAD.contains(element)) {
            return element.equals("meta") && HEAD_ATTRIBUTES.contains(name);
        }
        return GLOBAL_ATTRIBUTES.contains(name) || ELEMENT_ATTRIBUTES.getOrDefault(element, Set.of()).contains(name);
    }

    /** Whether a MathML element may be written: MathML Core's presentation, for the stylesheet too. */
    public static boolean mathElement(String name) {
        return MATHML.contains(name);
    }

    /** MathML's presentation elements that MathML Core leaves out. */
    private static final Set<String> OTHER_PRESENTATION = Set.of(
        "maligngroup", "malignmark", "menclose", "mfenced", "mglyph", "mlabeledtr", "mlongdiv", "mscarries",
        "mscarry", "msgroup", "msline", "msrow", "mstack", "annotation-xml");

    /**
     * Whether name is one of MathML's elements, written or not: MathML
     * Core's, the presentation elements it leaves out, and content MathML,
     * none of whose names begins with m. Any other name is a slip.
     */
    public static boolean mathName(String name) {
        return MATHML.contains(name) || OTHER_PRESENTATION.contains(name) || !name.startsWith("m");
    }

    /** MathML Core's presentation elements, in order, for the names an author may have meant. */
    public static java.util.SortedSet<String> mathElements() {
        return java.util.Collections.unmodifiableSortedSet(new java.util.TreeSet<>(MATHML));
    }

    /** Whether an attribute (in no namespace) may be written on a MathML element. */
    public static boolean mathAttribute(String element, String name) {
        return MATHML_ATTRIBUTES.contains(name) || (element.equals("annotation") && name.equals("encoding"));
    }
}

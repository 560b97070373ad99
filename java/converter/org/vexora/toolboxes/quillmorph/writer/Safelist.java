package org.vexora.toolboxes.quillmorph.writer;

import java.util.Collections;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.SortedSet;
import java.util.TreeSet;

/**
 * What a page may hold, in one value: the HTML elements and attributes that
 * DocBook's HTML5 stylesheets and our layer make for page content, MathML
 * Core's presentation markup, the attributes that hold an address and the
 * schemes an address may have. A list of what is allowed, not of what is
 * blocked: anything a stylesheet or a page brings that is not here is not
 * written. The head that our layer makes is the only place for meta, title
 * and style; script, base, link, frames, objects, forms, templates and svg
 * are nowhere, and neither is an event handler or srcdoc. The page's writer,
 * its MathML layer and its address layer all read {@link #PAGE}.
 */
public final class Safelist {
    /** What every page may hold. */
    public static final Safelist PAGE = new Safelist(
        // The frame of every page.
        Set.of("html", "head", "body"),
        // Our layer's head: the charset, the policy, the viewport, the title and the CSS.
        Set.of("meta", "title", "style"),
        Set.of("charset", "http-equiv", "name", "content"),
        Set.of(
            "a", "abbr", "address", "area", "article", "aside", "audio", "b", "bdi", "bdo", "blockquote", "br",
            "caption", "cite", "code", "col", "colgroup", "dd", "del", "dfn", "div", "dl", "dt", "em", "figcaption",
            "figure", "footer", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "i", "img", "ins", "kbd", "li",
            "main", "map", "mark", "nav", "ol", "p", "pre", "q", "s", "samp", "section", "small", "source", "span",
            "strong", "sub", "sup", "table", "tbody", "td", "tfoot", "th", "thead", "time", "tr", "track", "u", "ul",
            "var", "video", "wbr"),
        Set.of(
            "id", "class", "lang", "dir", "title", "role", "tabindex", "translate",
            "aria-label", "aria-labelledby", "aria-describedby", "aria-hidden"),
        Map.ofEntries(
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
            Map.entry("time", Set.of("datetime"))),
        Set.of(
            "math", "maction", "merror", "mfrac", "mi", "mmultiscripts", "mn", "mo", "mover", "mpadded", "mphantom",
            "mprescripts", "mroot", "mrow", "ms", "mspace", "msqrt", "mstyle", "msub", "msubsup", "msup", "mtable",
            "mtd", "mtext", "mtr", "munder", "munderover", "none", "semantics", "annotation"),
        // MathML's presentation elements that MathML Core leaves out: known, not written.
        Set.of(
            "maligngroup", "malignmark", "menclose", "mfenced", "mglyph", "mlabeledtr", "mlongdiv", "mscarries",
            "mscarry", "msgroup", "msline", "msrow", "mstack", "annotation-xml"),
        Set.of(
            "accent", "accentunder", "actiontype", "align", "alttext", "class", "columnalign", "columnlines",
            "columnspacing", "columnspan", "depth", "dir", "display", "displaystyle", "fence", "form", "frame",
            "framespacing", "height", "id", "largeop", "linethickness", "lspace", "mathbackground", "mathcolor",
            "mathsize", "mathvariant", "maxsize", "minsize", "movablelimits", "numalign", "denomalign", "rowalign",
            "rowlines", "rowspacing", "rowspan", "rspace", "scriptlevel", "selection", "separator", "stretchy", "style",
            "symmetric", "voffset", "width"),
        Set.of("href", "src", "action", "formaction", "poster", "data", "cite", "background", "srcdoc"),
        // Schemes that run nothing; file: without a host.
        Set.of("http", "https", "mailto", "ftp", "file"));

    private final Set<String> frame;
    private final Set<String> head;
    private final Set<String> headAttributes;
    private final Set<String> content;
    private final Set<String> globalAttributes;
    private final Map<String, Set<String>> elementAttributes;
    private final Set<String> math;
    private final Set<String> otherPresentation;
    private final Set<String> mathAttributes;
    private final Set<String> addressAttributes;
    private final Set<String> schemes;

    private Safelist(Set<String> frame, Set<String> head, Set<String> headAttributes, Set<String> content,
                     Set<String> globalAttributes, Map<String, Set<String>> elementAttributes, Set<String> math,
                     Set<String> otherPresentation, Set<String> mathAttributes, Set<String> addressAttributes,
                     Set<String> schemes) {
        this.frame = frame;
        this.head = head;
        this.headAttributes = headAttributes;
        this.content = content;
        this.globalAttributes = globalAttributes;
        this.elementAttributes = elementAttributes;
        this.math = math;
        this.otherPresentation = otherPresentation;
        this.mathAttributes = mathAttributes;
        this.addressAttributes = addressAttributes;
        this.schemes = schemes;
    }

    /** {@link #PAGE}, for the stylesheets, which call its methods on it. */
    public static Safelist page() {
        return PAGE;
    }

    /** Whether an HTML element named name may be written, inside the head or elsewhere. */
    public boolean htmlElement(String name, boolean inHead) {
        return frame.contains(name) || (inHead ? head.contains(name) : content.contains(name));
    }

    /** Whether an attribute named name (in no namespace) may be written on the HTML element element. */
    public boolean htmlAttribute(String element, String name, boolean inHead) {
        if (inHead && head.contains(element)) {
            return element.equals("meta") && headAttributes.contains(name);
        }
        return globalAttributes.contains(name) || elementAttributes.getOrDefault(element, Set.of()).contains(name);
    }

    /** Whether a MathML element may be written: MathML Core's presentation. */
    public boolean mathElement(String name) {
        return math.contains(name);
    }

    /**
     * Whether name is one of MathML's elements, written or not: MathML
     * Core's, the presentation elements it leaves out, and content MathML,
     * none of whose names begins with m. Any other name is a slip.
     */
    public boolean mathName(String name) {
        return math.contains(name) || otherPresentation.contains(name) || !name.startsWith("m");
    }

    /** MathML Core's presentation elements, in order, for the names an author may have meant. */
    public SortedSet<String> mathElements() {
        return Collections.unmodifiableSortedSet(new TreeSet<>(math));
    }

    /** Whether an attribute (in no namespace) may be written on a MathML element. */
    public boolean mathAttribute(String element, String name) {
        return mathAttributes.contains(name) || (element.equals("annotation") && name.equals("encoding"));
    }

    /** Whether an attribute named so, in any case, is an event handler: never written, nor warned about. */
    public boolean handler(String name) {
        return name.toLowerCase(Locale.ROOT).startsWith("on");
    }

    /** Whether an attribute named so, in any case, holds an address. */
    public boolean address(String name) {
        return addressAttributes.contains(name.toLowerCase(Locale.ROOT));
    }

    /** Whether an address may have this scheme, in lower case. */
    public boolean scheme(String scheme) {
        return schemes.contains(scheme);
    }
}

package org.vexora.toolboxes.quillmorph.writer;

import java.util.Collections;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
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
    public static final Safelist PAGE = new Builder()
        // The frame of every page.
        .frame("html", "head", "body")
        // Our layer's head, the only place for them: the charset, the policy, the viewport, the title, the CSS.
        .head("meta", "title", "style")
        .headAttributes("meta", "charset", "http-equiv", "name", "content")
        // Page content: what DocBook's HTML5 stylesheets and our layer make of a refentry.
        .tags("a", "abbr", "address", "area", "article", "aside", "audio", "b", "bdi", "bdo", "blockquote", "br",
            "caption", "cite", "code", "col", "colgroup", "dd", "del", "dfn", "div", "dl", "dt", "em", "figcaption",
            "figure", "footer", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "i", "img", "ins", "kbd", "li",
            "main", "map", "mark", "nav", "ol", "p", "pre", "q", "s", "samp", "section", "small", "source", "span",
            "strong", "sub", "sup", "table", "tbody", "td", "tfoot", "th", "thead", "time", "tr", "track", "u", "ul",
            "var", "video", "wbr")
        // On every content element: identity, language, direction, and what assistive technology reads.
        .globalAttributes("id", "class", "lang", "dir", "title", "role", "tabindex", "translate",
            "aria-label", "aria-labelledby", "aria-describedby", "aria-hidden")
        // Links and image maps, whose addresses pass the schemes below.
        .attributes("a", "href", "target", "rel", "type", "hreflang")
        .attributes("area", "href", "alt", "shape", "coords", "target")
        .attributes("map", "name")
        // Media: their files, their text and their controls; nothing plays by itself.
        .attributes("img", "src", "alt", "width", "height", "usemap")
        .attributes("audio", "src", "controls", "preload")
        .attributes("video", "src", "controls", "preload", "poster", "width", "height")
        .attributes("source", "src", "type")
        .attributes("track", "src", "kind", "srclang", "label")
        // Tables' spans and the headers each cell names.
        .attributes("td", "colspan", "rowspan", "headers", "abbr")
        .attributes("th", "colspan", "rowspan", "headers", "abbr", "scope")
        .attributes("col", "span")
        .attributes("colgroup", "span")
        // Lists' numbering.
        .attributes("ol", "start", "type", "reversed")
        .attributes("li", "value")
        // Quotations, edits and times: a source or a date.
        .attributes("blockquote", "cite")
        .attributes("q", "cite")
        .attributes("del", "cite", "datetime")
        .attributes("ins", "cite", "datetime")
        .attributes("time", "datetime")
        // MathML Core's presentation markup.
        .mathTags("math", "maction", "merror", "mfrac", "mi", "mmultiscripts", "mn", "mo", "mover", "mpadded",
            "mphantom", "mprescripts", "mroot", "mrow", "ms", "mspace", "msqrt", "mstyle", "msub", "msubsup", "msup",
            "mtable", "mtd", "mtext", "mtr", "munder", "munderover", "none", "semantics", "annotation")
        // MathML's presentation elements that MathML Core leaves out: known names, never written.
        .knownMathTags("maligngroup", "malignmark", "menclose", "mfenced", "mglyph", "mlabeledtr", "mlongdiv",
            "mscarries", "mscarry", "msgroup", "msline", "msrow", "mstack", "annotation-xml")
        .mathAttributes("accent", "accentunder", "actiontype", "align", "alttext", "class", "columnalign",
            "columnlines", "columnspacing", "columnspan", "depth", "dir", "display", "displaystyle", "fence", "form",
            "frame", "framespacing", "height", "id", "largeop", "linethickness", "lspace", "mathbackground",
            "mathcolor", "mathsize", "mathvariant", "maxsize", "minsize", "movablelimits", "numalign", "denomalign",
            "rowalign", "rowlines", "rowspacing", "rowspan", "rspace", "scriptlevel", "selection", "separator",
            "stretchy", "style", "symmetric", "voffset", "width")
        // Every attribute, on any element, that holds an address a browser would follow or load, allowed or
        // not: each one's address must have one of the protocols.
        .addressAttributes("href", "src", "action", "formaction", "poster", "data", "cite", "background", "srcdoc",
            "ping")
        // Schemes that run nothing; file: without a host.
        .protocols("http", "https", "mailto", "ftp", "file")
        .build();

    /** A safelist made step by step, each step naming what it allows. */
    public static final class Builder {
        private final Set<String> frame = new HashSet<>();
        private final Set<String> head = new HashSet<>();
        private final Map<String, Set<String>> headAttributes = new HashMap<>();
        private final Set<String> content = new HashSet<>();
        private final Set<String> globalAttributes = new HashSet<>();
        private final Map<String, Set<String>> elementAttributes = new HashMap<>();
        private final Set<String> math = new HashSet<>();
        private final Set<String> otherPresentation = new HashSet<>();
        private final Set<String> mathAttributes = new HashSet<>();
        private final Set<String> addressAttributes = new HashSet<>();
        private final Set<String> schemes = new HashSet<>();

        /** Elements every page has, wherever they stand. */
        public Builder frame(String... names) {
            frame.addAll(List.of(names));
            return this;
        }

        /** Elements allowed only inside the head. */
        public Builder head(String... names) {
            head.addAll(List.of(names));
            return this;
        }

        /** Attributes that one of the head's elements may have there. */
        public Builder headAttributes(String element, String... names) {
            headAttributes.computeIfAbsent(element, any -> new HashSet<>()).addAll(List.of(names));
            return this;
        }

        /** Content elements, allowed outside the head. */
        public Builder tags(String... names) {
            content.addAll(List.of(names));
            return this;
        }

        /** Attributes every content element may have. */
        public Builder globalAttributes(String... names) {
            globalAttributes.addAll(List.of(names));
            return this;
        }

        /** Attributes that the content element element may have, besides the global ones. */
        public Builder attributes(String element, String... names) {
            elementAttributes.computeIfAbsent(element, any -> new HashSet<>()).addAll(List.of(names));
            return this;
        }

        /** MathML elements that are written. */
        public Builder mathTags(String... names) {
            math.addAll(List.of(names));
            return this;
        }

        /** MathML elements known as MathML's but not written. */
        public Builder knownMathTags(String... names) {
            otherPresentation.addAll(List.of(names));
            return this;
        }

        /** Attributes every written MathML element may have. */
        public Builder mathAttributes(String... names) {
            mathAttributes.addAll(List.of(names));
            return this;
        }

        /** Attributes that hold an address, whose scheme must be one of the protocols. */
        public Builder addressAttributes(String... names) {
            addressAttributes.addAll(List.of(names));
            return this;
        }

        /** The schemes an address may have, in lower case. */
        public Builder protocols(String... names) {
            schemes.addAll(List.of(names));
            return this;
        }

        public Safelist build() {
            return new Safelist(this);
        }
    }

    private final Set<String> frame;
    private final Set<String> head;
    private final Map<String, Set<String>> headAttributes;
    private final Set<String> content;
    private final Set<String> globalAttributes;
    private final Map<String, Set<String>> elementAttributes;
    private final Set<String> math;
    private final Set<String> otherPresentation;
    private final Set<String> mathAttributes;
    private final Set<String> addressAttributes;
    private final Set<String> schemes;

    private Safelist(Builder built) {
        frame = Set.copyOf(built.frame);
        head = Set.copyOf(built.head);
        headAttributes = copy(built.headAttributes);
        content = Set.copyOf(built.content);
        globalAttributes = Set.copyOf(built.globalAttributes);
        elementAttributes = copy(built.elementAttributes);
        math = Set.copyOf(built.math);
        otherPresentation = Set.copyOf(built.otherPresentation);
        mathAttributes = Set.copyOf(built.mathAttributes);
        addressAttributes = Set.copyOf(built.addressAttributes);
        schemes = Set.copyOf(built.schemes);
    }

    private static Map<String, Set<String>> copy(Map<String, Set<String>> sets) {
        Map<String, Set<String>> copied = new HashMap<>();
        sets.forEach((key, names) -> copied.put(key, Set.copyOf(names)));
        return Map.copyOf(copied);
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
            return headAttributes.getOrDefault(element, Set.of()).contains(name);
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

    /**
     * Whether name is one of MathML's presentation elements that MathML Core
     * leaves out: known, not written. annotation-xml, known alike, is an
     * annotation, not presentation.
     */
    public boolean mathLeftOutOfCore(String name) {
        return otherPresentation.contains(name) && !name.equals("annotation-xml");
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

package org.vexora.toolboxes.quillmorph;

import java.util.function.IntFunction;

/**
 * Pages of the shapes that once cost more than their size, each at a size
 * given: the tests convert them small, the benchmark at growing sizes.
 */
public enum PageShapes {
    /** Empty elements no stylesheet handles, all siblings in one paragraph. */
    SIBLINGS(count -> section("<para>" + "<unknown/>".repeat(count) + "</para>")),
    /** Empty elements DocBook does not have, each of a name of its own, all siblings in one paragraph. */
    DISTINCT_NAMES(count -> section("<para>" + repeat(count, index -> "<made-up-" + index + "/>") + "</para>")),
    /** Phrases each declaring a namespace URI and prefix of its own. */
    NAMESPACES(count -> section("<para>" + repeat(count, index -> "<phrase xmlns:p" + index + "=\"urn:namespace:"
        + index + "\">x</phrase>") + "</para>")),
    /** Empty elements of count distinct names that share one hash code slot of Saxon's name pool. */
    ONE_HASH_NAMES(count -> oneHashPage("n", count)),
    /** Paragraphs, all siblings in one section. */
    PARAGRAPHS(count -> section(repeat(count, index -> "<para>paragraph " + index + "</para>\n"))),
    /** One table of count rows of two cells. */
    TABLE_ROWS(count -> section("<informaltable><tgroup cols=\"2\"><tbody>"
        + repeat(count, index -> "<row><entry>" + index + "</entry><entry>cell</entry></row>\n")
        + "</tbody></tgroup></informaltable>")),
    /** A literallayout whose line ends in count blanks. */
    TRAILING_BLANKS(count -> section("<literallayout>a line" + " ".repeat(count) + "</literallayout>")),
    /** A literallayout of count lines, each followed by a listing. */
    LAYOUT_BLOCKS(count -> section("<literallayout>"
        + repeat(count, index -> "line " + index + "\n<programlisting>code " + index + "</programlisting>\n")
        + "</literallayout>")),
    /** count option terms of the same option. */
    REPEATED_OPTIONS(count -> section("<variablelist>"
        + repeat(count, index -> "<varlistentry><term>-v</term><listitem><para>" + index + "</para></listitem>"
            + "</varlistentry>\n")
        + "</variablelist>")),
    /** A name of count parts separated by dots, each a place the heading may break. */
    DOTTED_NAME(count -> "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">"
        + "<refnamediv><refname>" + "part.".repeat(count) + "end</refname><refpurpose>a page of one shape</refpurpose>"
        + "</refnamediv>\n<refsection><title>Shape</title><para>x</para></refsection></refentry>\n"),
    /** count sections, each with a subsection: a contents list of two levels. */
    SECTIONS(count -> "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">"
        + "<refnamediv><refname>shape</refname><refpurpose>a page of one shape</refpurpose></refnamediv>\n"
        + repeat(count, index -> "<refsection><title>Section " + index + "</title><para>x</para><refsection><title>"
            + "Part " + index + "</title><para>y</para></refsection></refsection>\n")
        + "</refentry>\n"),
    /** count titled tables, each numbered and captioned. */
    TITLED_TABLES(count -> section(repeat(count, index -> "<table><title>Table of " + index + "</title><tgroup cols=\"1\">"
        + "<tbody><row><entry>" + index + "</entry></row></tbody></tgroup></table>\n"))),
    /** count paragraphs holding one id. */
    SHARED_ID(count -> section("<para xml:id=\"same\">x</para>".repeat(count))),
    /** Phrases nested count deep. */
    NESTED_PHRASES(count -> section("<para>" + "<phrase>".repeat(count) + "deep" + "</phrase>".repeat(count) + "</para>")),
    /** Internal entities, each count times the one before, count deep. */
    NESTED_ENTITIES(count -> {
        StringBuilder entities = new StringBuilder("<!ENTITY e0 \"words words words words \">");
        for (int level = 1; level <= count; ++level) {
            entities.append("<!ENTITY e").append(level).append(" \"")
                .append(("&e" + (level - 1) + ";").repeat(count)).append("\">");
        }
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE refentry [" + entities + "]>\n"
            + section("<para>&e" + count + ";</para>").substring("<?xml version=\"1.0\"?>\n".length());
    });

    private final IntFunction<String> page;

    PageShapes(IntFunction<String> page) {
        this.page = page;
    }

    /** The page of this shape at size count. */
    public String page(int count) {
        return page.apply(count);
    }

    /**
     * A page of count empty elements named stem and a number, whose names all
     * take the slot of Saxon's name pool (their hash code modulo 1023) that
     * "n0" takes, whatever the stem.
     */
    public static String oneHashPage(String stem, int count) {
        int slot = ("n0".hashCode() & 0x7fffffff) % 1023;
        StringBuilder elements = new StringBuilder();
        for (int candidate = 0, found = 0; found < count; ++candidate) {
            String name = stem + candidate;
            if ((name.hashCode() & 0x7fffffff) % 1023 == slot) {
                elements.append('<').append(name).append("/>");
                ++found;
            }
        }
        return section("<para>" + elements + "</para>");
    }

    private static String section(String content) {
        return "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">"
            + "<refnamediv><refname>shape</refname><refpurpose>a page of one shape</refpurpose></refnamediv>\n"
            + "<refsection><title>Shape</title>" + content + "</refsection></refentry>\n";
    }

    private static String repeat(int count, IntFunction<String> part) {
        StringBuilder text = new StringBuilder();
        for (int index = 0; index < count; ++index) {
            text.append(part.apply(index));
        }
        return text.toString();
    }
}

package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collection;
import java.util.List;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

import org.vexora.toolboxes.quillmorph.core.ConversionException;

/**
 * Pages that would cost more than their size, or hold what a reader must not
 * meet: each row a page (a shape at a size, or a fragment) and what its
 * conversion must say or hold.
 */
@RunWith(Parameterized.class)
public class BoundedPagesTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String page;
    /** The failure's words, or null for a page that converts. */
    @Parameterized.Parameter(2)
    public String failure;
    @Parameterized.Parameter(3)
    public List<String> held;
    @Parameterized.Parameter(4)
    public List<String> warnings;

    private static final String XLINK = "http://www.w3.org/1999/xlink";
    private static final String REMOTE = "<para><inlinemediaobject><imageobject>"
        + "<imagedata fileref=\"http://example.org/a.png\"/></imageobject><textobject><phrase>a picture</phrase>"
        + "</textobject></inlinemediaobject></para><mediaobject><videoobject>"
        + "<videodata fileref=\"https://example.org/v.mp4\"/></videoobject></mediaobject>";

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            refused("entities that expand beyond their bound", PageShapes.NESTED_ENTITIES.page(8),
                "1:25: the page is more than a help page may be: its entities expand to more than 1000000 characters"),
            refused("elements nested deeper than the tree can tell", PageShapes.NESTED_PHRASES.page(40000),
                "3:80022: the page is more than a help page may be: its elements nest deeper than 10000 levels"),
            refused("names past the bound", PageShapes.DISTINCT_NAMES.page(10001),
                "3:148824: the page is more than a help page may be: it uses more than 10000 distinct names of "
                + "elements and attributes"),
            refused("namespaces past the bound", PageShapes.NAMESPACES.page(33000),
                "3:24309: the page is more than a help page may be: it declares more than 500 distinct namespace URIs "
                + "or prefixes"),
            converts("elements nested deep within the bound", PageShapes.NESTED_PHRASES.page(500),
                List.of("deep</span>"), List.of()),
            converts("a remote image and video are links to their addresses", fragment(REMOTE),
                List.of("<a class=\"remote-media\" href=\"http://example.org/a.png\">a picture</a>",
                    "<a class=\"remote-media\" href=\"https://example.org/v.mp4\">https://example.org/v.mp4</a>"),
                List.of(":3: warning: the image http://example.org/a.png is on another server and is not loaded "
                    + "when the page is read: it is a link to its address",
                    ":3: warning: the video https://example.org/v.mp4 is on another server and is not loaded "
                    + "when the page is read: it is a link to its address")),
            converts("option ids read as the options do", fragment("<variablelist>"
                + "<varlistentry><term>ExecStart=</term><listitem><para>a</para></listitem></varlistentry>"
                + "<varlistentry><term>/run/log/journal</term><listitem><para>b</para></listitem></varlistentry>"
                + "<varlistentry><term>--color[=WHEN]</term><listitem><para>c</para></listitem></varlistentry>"
                + "<varlistentry><term><option>-q</option>, <option>--quiet</option></term><listitem><para>d</para>"
                + "</listitem></varlistentry>"
                + "<varlistentry><term>--exclude=a,b</term><listitem><para>e</para></listitem></varlistentry>"
                + "</variablelist>"),
                List.of("id=\"opt-ExecStart\"", "id=\"opt-run-log-journal\"", "id=\"opt-color\"",
                    "<span class=\"term\" id=\"opt-q\"><span id=\"opt-quiet\"></span>",
                    // The option's name alone: what follows = is its value, not a second option.
                    "<span class=\"term\" id=\"opt-exclude\">--exclude=a,b<a class=\"self-link\""), List.of()),
            converts("an option of the page is linked to by its address or its linkend, wherever its term stands",
                fragment("<para>See <link xmlns:xlink=\"" + XLINK + "\" xlink:href=\"#opt-residual\">the option</link> "
                    + "and <link linkend=\"opt-r\"/>; <link xmlns:xlink=\"" + XLINK + "\" xlink:href=\"#here\">"
                    + "here</link>.</para><variablelist><varlistentry><term>--residual, -r</term><listitem>"
                    + "<para xml:id=\"here\">r</para></listitem></varlistentry></variablelist>"),
                List.of("<a class=\"link\" href=\"#opt-residual\">the option</a>",
                    "<a class=\"link\" href=\"#opt-r\">--residual, -r</a>", "<a class=\"link\" href=\"#here\">here</a>"),
                List.of()),
            converts("a link to an id the page does not hold is a warning at its line, its text kept",
                fragment("<para>See <link xmlns:xlink=\"" + XLINK + "\" xlink:href=\"#opt-gird\">gird</link>.</para>"),
                List.of("<p>See gird.</p>"),
                List.of(":3: warning: the link #opt-gird leads to no id of this page, nor to an option of it: its text "
                    + "stays, not as a link")),
            converts("a CALS table without its tgroup is shown as a table, its words in their cells",
                fragment("<informaltable><thead><row><entry>Column</entry><entry>Meaning</entry></row></thead>"
                    + "<tbody><row><entry>a</entry><entry>b</entry></row></tbody></informaltable>"),
                List.of("<thead><tr><th>Column</th><th>Meaning</th></tr></thead><tbody><tr><td>a</td><td>b</td></tr>"
                    + "</tbody>"),
                List.of(":3:59: warning: the rows of a CALS table stand in a tgroup: write <tgroup cols=\"N\"> (N the "
                    + "cells of a row) around this thead and its neighbours; it is shown as a table all the same",
                    ":3:128: warning: the rows of a CALS table stand in a tgroup: write <tgroup cols=\"N\"> (N the "
                    + "cells of a row) around this tbody and its neighbours; it is shown as a table all the same")),
            converts("words straight in an entry or a list are shown, in the item or above the list",
                fragment("<variablelist><varlistentry>loose words<term>-x</term><listitem><para>x</para></listitem>"
                    + "</varlistentry></variablelist><itemizedlist>stray words<listitem><para>i</para></listitem>"
                    + "</itemizedlist>"),
                List.of("<dd>loose words<p>x</p></dd>", "<p>stray words</p><div class=\"itemizedlist\">"),
                List.of(":3:72: warning: text may not stand straight inside varlistentry (the converter shows it in "
                    + "the item); put it in one of: term",
                    ":3:177: warning: text may not stand straight inside itemizedlist (the converter shows it above "
                    + "the list); put it in one of: para, simpara, title, listitem, programlisting and 54 more")),
            converts("an option id the page holds itself is not taken twice", fragment("<para><anchor xml:id=\"opt-v\"/>"
                + "</para><variablelist><varlistentry><term>-v</term><listitem><para>a</para></listitem>"
                + "</varlistentry></variablelist>"),
                List.of("id=\"opt-v\"", "<span class=\"term\" id=\"opt-v-2\">"), List.of()),
            converts("a page's id that DocBook would number a part with", fragment("<para xml:id=\"id-1.3\">mine</para>"
                + "</refsection><refsection><title>B</title><para>b</para></refsection><refsection><title>C</title>"
                + "<para>c</para></refsection><refsection><title>D</title><para>d</para>"),
                List.of("<li><a href=\"#id-1.3-\">B</a></li>", "<p id=\"id-1.3\">mine</p>",
                    "<div class=\"refsection\" id=\"id-1.3-\">"), List.of()),
            converts("a seventh level's heading is an h6", fragment("<refsection><title>L2</title><refsection>"
                + "<title>L3</title><refsection><title>L4</title><refsection><title>L5</title><refsection>"
                + "<title>L6</title><refsection><title>Seventh</title><para>x</para></refsection></refsection>"
                + "</refsection></refsection></refsection></refsection>"),
                List.of("<h6>Seventh<a class=\"self-link\""), List.of()),
            converts("a long name breaks after its dots, and a long title is cut at a word",
                "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">"
                + "<refnamediv><refname>org.freedesktop.systemd1</refname><refpurpose>The D-Bus interface of the "
                + "service manager, its units and its jobs</refpurpose></refnamediv><refsection><title>T</title>"
                + "<para>x</para></refsection></refentry>",
                List.of("<h1>org.<wbr>freedesktop.<wbr>systemd1</h1>",
                    "<title>org.freedesktop.systemd1 — The D-Bus interface of the service…</title>",
                    "<p class=\"refpurpose\">The D-Bus interface of the service manager, its units and its jobs</p>"),
                List.of()),
            converts("controls of an XML 1.1 page are not written", "<?xml version=\"1.1\"?>\n"
                + "<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\"><refnamediv>"
                + "<refname>a&#x1b;]0;b&#x7;</refname><refpurpose>p&#x9b;q</refpurpose></refnamediv>"
                + "<refsection><title>T&#x1b;</title><para role=\"a&#x1b;b\">x</para></refsection></refentry>",
                List.of("<title>a\uFFFD]0;b\uFFFD — p\uFFFDq</title>", "T\uFFFD", "class=\"a\uFFFDb\""),
                List.of(": warning: the page holds the control character U+001B (and perhaps others), which HTML "
                    + "cannot hold: each is written as U+FFFD")));
    }

    private static String fragment(String content) {
        return "<?xml version=\"1.0\"?>\n<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">"
            + "<refnamediv><refname>page</refname><refpurpose>a page</refpurpose></refnamediv>\n"
            + "<refsection><title>Part</title>" + content + "</refsection></refentry>\n";
    }

    private static Object[] refused(String name, String page, String failure) {
        return new Object[] {name, page, failure, List.of(), List.of()};
    }

    private static Object[] converts(String name, String page, List<String> held, List<String> warnings) {
        return new Object[] {name, page, null, held, warnings};
    }

    @Test
    public void convertsAsItsSizeAllowsAndSays() throws Exception {
        Path input = Files.writeString(folder.getRoot().toPath().resolve("page.xml"), page);
        Path output = input.resolveSibling("page.html");
        if (failure != null) {
            try {
                Converter.standard().convert(input, output);
                fail("converted");
            } catch (ConversionException e) {
                // Whole: the place is part of what the author is told, as PAGE:LINE:COL: error:.
                assertEquals(input + ":" + failure.replaceFirst(": ", ": error: "), e.getMessage());
            }
            assertFalse(Files.exists(output));
            return;
        }
        String said = StandardError.of(input, output);
        String html = Files.readString(output);
        for (String fragment : held) {
            assertTrue(fragment, html.contains(fragment));
        }
        List<String> expected = new ArrayList<>();
        for (String warning : warnings) {
            expected.add(input + warning);
        }
        assertEquals(expected, said.lines().toList());
    }
}

package org.vexora.toolboxes.quillmorph.writer;

import static org.junit.Assert.assertEquals;

import java.util.Collection;
import java.util.List;
import java.util.function.BooleanSupplier;

import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/**
 * The page's safelist, asked what no stylesheet writes today but a page or
 * a later stylesheet could: each row a question and its answer.
 */
@RunWith(Parameterized.class)
public class SafelistTest {
    private static final Safelist PAGE = Safelist.PAGE;

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("ping on a, which makes the browser report each click", false, () -> PAGE.htmlAttribute("a", "ping", false)),
            row("ping holds an address", true, () -> PAGE.address("ping")),
            row("poster holds an address", true, () -> PAGE.address("POSTER")),
            row("srcdoc is checked as an address, which no scheme makes it", true, () -> PAGE.address("srcdoc")),
            row("meta outside the head", false, () -> PAGE.htmlElement("meta", false)),
            row("style outside the head", false, () -> PAGE.htmlElement("style", false)),
            row("title outside the head", false, () -> PAGE.htmlElement("title", false)),
            row("meta in the head", true, () -> PAGE.htmlElement("meta", true)),
            row("meta's http-equiv in the head", true, () -> PAGE.htmlAttribute("meta", "http-equiv", true)),
            row("style's media in the head", false, () -> PAGE.htmlAttribute("style", "media", true)),
            row("a paragraph in the head", false, () -> PAGE.htmlElement("p", true)),
            row("script anywhere", false, () -> PAGE.htmlElement("script", false) || PAGE.htmlElement("script", true)),
            row("an event handler in any case", true, () -> PAGE.handler("OnClick")),
            row("a global attribute on any content element", true, () -> PAGE.htmlAttribute("td", "aria-label", false)),
            row("an attribute of one element on another", false, () -> PAGE.htmlAttribute("p", "href", false)),
            row("javascript as a scheme", false, () -> PAGE.scheme("javascript")),
            row("mfenced is MathML's, and not written", true, () -> PAGE.mathName("mfenced") && !PAGE.mathElement("mfenced")),
            row("a slip of a MathML name", false, () -> PAGE.mathName("mfarc")));
    }

    private static Object[] row(String name, boolean expected, BooleanSupplier asked) {
        return new Object[] {name, expected, asked};
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public boolean expected;
    @Parameterized.Parameter(2)
    public BooleanSupplier asked;

    @Test
    public void answersAsThePageMayHold() {
        assertEquals(expected, asked.getAsBoolean());
    }
}

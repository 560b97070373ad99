package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collection;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import javax.xml.parsers.SAXParserFactory;

import org.junit.ClassRule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.xml.sax.Attributes;
import org.xml.sax.helpers.DefaultHandler;

/**
 * No word of a page is lost: every word of the source's text (but what the
 * stylesheets never publish: remarks, index terms, the page's metadata in
 * its refmeta and its own info, a text alternative, which becomes an
 * attribute) is in the page, as often. Run
 * over every example and test page, so that a shape no template handles is
 * found, whatever it is.
 */
@RunWith(Parameterized.class)
public class EveryWordShownTest {
    private static final Path EXAMPLES = Paths.get(System.getProperty("quillmorph.examples", "examples"));
    private static final Path HELP = Paths.get(System.getProperty("quillmorph.test.pages", "java/tests/pages")).resolve("help");
    /** Elements whose words the stylesheets never publish as text, on purpose. */
    private static final Set<String> UNPUBLISHED = Set.of("remark", "indexterm", "refmeta", "alt", "textobject",
        "annotation", "annotation-xml");
    /** Pages that drop content on purpose (script, frames, what a page may not hold). */
    private static final Set<String> HOSTILE = Set.of("hostile.xml");
    private static final Pattern WORD = Pattern.compile("[\\p{L}\\p{N}]+");
    private static final Pattern SHOWN_ATTRIBUTE = Pattern.compile("\\s(?:alt|title|aria-label)=\"([^\"]*)\"");

    @ClassRule
    public static TemporaryFolder folder = new TemporaryFolder();

    @Parameterized.Parameter
    public Path page;

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> pages() throws Exception {
        List<Object[]> pages = new ArrayList<>();
        for (Path directory : List.of(EXAMPLES, HELP)) {
            try (Stream<Path> listed = Files.list(directory)) {
                for (Path page : listed.filter(path -> path.toString().endsWith(".xml")).sorted()
                        .collect(Collectors.toList())) {
                    if (!HOSTILE.contains(page.getFileName().toString())) {
                        pages.add(new Object[] {page});
                    }
                }
            }
        }
        return pages;
    }

    @Test
    public void everyWordOfTheSourceIsInThePage() throws Exception {
        Path output = folder.getRoot().toPath().resolve(page.getFileName().toString().replace(".xml", ".html"));
        StandardError.of(page, output);
        Map<String, Integer> source = sourceWords(page);
        Map<String, Integer> shown = pageWords(Files.readString(output));
        Map<String, Integer> lost = new TreeMap<>();
        for (Map.Entry<String, Integer> word : source.entrySet()) {
            int missing = word.getValue() - shown.getOrDefault(word.getKey(), 0);
            if (missing > 0) {
                lost.put(word.getKey(), missing);
            }
        }
        assertEquals("words of " + page + " that the page does not show", Map.of(), lost);
    }

    private static Map<String, Integer> sourceWords(Path page) throws Exception {
        Map<String, Integer> words = new HashMap<>();
        SAXParserFactory factory = SAXParserFactory.newDefaultInstance();
        factory.setNamespaceAware(true);
        factory.newSAXParser().parse(page.toFile(), new DefaultHandler() {
            private int hidden;
            private final java.util.Deque<String> open = new java.util.ArrayDeque<>();
            /** A text node's characters, which the parser may hand over in pieces. */
            private final StringBuilder text = new StringBuilder();

            private void flush() {
                count(text.toString(), words);
                text.setLength(0);
            }

            @Override
            public void startElement(String uri, String local, String qualified, Attributes attributes) {
                flush();
                boolean metadata = local.equals("info") && "refentry".equals(open.peek());
                if (hidden > 0 || UNPUBLISHED.contains(local) || metadata) {
                    ++hidden;
                }
                open.push(local);
            }

            @Override
            public void endElement(String uri, String local, String qualified) {
                flush();
                open.pop();
                if (hidden > 0) {
                    --hidden;
                }
            }

            @Override
            public void characters(char[] characters, int start, int length) {
                if (hidden == 0) {
                    text.append(characters, start, length);
                }
            }
        });
        return words;
    }

    private static Map<String, Integer> pageWords(String html) {
        Map<String, Integer> words = new HashMap<>();
        String body = html.replaceAll("(?s)<style>.*?</style>", " ");
        Matcher attributes = SHOWN_ATTRIBUTE.matcher(body);
        while (attributes.find()) {
            count(decoded(attributes.group(1)), words);
        }
        count(decoded(body.replaceAll("<[^>]*>", " ")), words);
        return words;
    }

    private static String decoded(String text) {
        Matcher reference = Pattern.compile("&#(x?)([0-9a-fA-F]+);").matcher(text);
        StringBuilder plain = new StringBuilder();
        while (reference.find()) {
            int code = Integer.parseInt(reference.group(2), reference.group(1).isEmpty() ? 10 : 16);
            reference.appendReplacement(plain, Matcher.quoteReplacement(new String(Character.toChars(code))));
        }
        reference.appendTail(plain);
        return plain.toString().replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"")
            .replace("&nbsp;", " ").replace("&amp;", "&");
    }

    private static void count(String text, Map<String, Integer> words) {
        Matcher word = WORD.matcher(text);
        while (word.find()) {
            words.merge(word.group(), 1, Integer::sum);
        }
    }
}

package org.vexora.toolboxes.quillmorph;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import org.xml.sax.Attributes;
import org.xml.sax.InputSource;
import org.xml.sax.Locator;
import org.xml.sax.SAXException;
import org.xml.sax.helpers.DefaultHandler;

/**
 * The stylesheets say "Element X in namespace 'N' encountered in P, but no
 * template matches" for an element they cannot render, without a line. The
 * elements are met in document order, so the k-th such message for X in P
 * is the k-th X in P of the source: one pass over the source, made only for
 * a page that has such messages, gives each its line.
 */
final class UnmatchedElements {
    private static final Pattern MESSAGE = Pattern.compile(
        "Element (\\S+) in namespace '([^']*)' encountered(?: in (\\S+))?, but no template matches\\.?");

    private final List<String[]> unmatched = new ArrayList<>();
    private final List<String> texts = new ArrayList<>();

    /** Takes the message if it is one of these; false otherwise. */
    boolean take(String message) {
        Matcher matcher = MESSAGE.matcher(message);
        if (!matcher.matches()) {
            return false;
        }
        unmatched.add(new String[] {matcher.group(2), matcher.group(1), matcher.group(3)});
        String parent = matcher.group(3) != null ? " in " + matcher.group(3) : "";
        texts.add("no stylesheet handles the element " + matcher.group(1) + parent
            + (matcher.group(2).isEmpty() ? " (in no namespace)" : " (in the namespace " + matcher.group(2) + ")")
            + "; it is shown as it is");
        return true;
    }

    void report(Path input, PageWarnings warnings) {
        if (unmatched.isEmpty()) {
            return;
        }
        Map<String, List<Integer>> lines = linesOf(input);
        Map<String, Integer> seen = new HashMap<>();
        for (int index = 0; index < unmatched.size(); ++index) {
            String key = String.join("|", unmatched.get(index)[0], unmatched.get(index)[1],
                String.valueOf(unmatched.get(index)[2]));
            int occurrence = seen.merge(key, 1, Integer::sum) - 1;
            List<Integer> found = lines.get(key);
            int line = found != null && occurrence < found.size() ? found.get(occurrence) : 0;
            warnings.add(line, texts.get(index));
        }
    }

    /** Line numbers of every element, keyed as the messages name it: namespace, name, parent's name. */
    private static Map<String, List<Integer>> linesOf(Path input) {
        Map<String, List<Integer>> lines = new HashMap<>();
        DefaultHandler handler = new DefaultHandler() {
            private final Deque<String> open = new ArrayDeque<>();
            private Locator locator;

            @Override
            public void setDocumentLocator(Locator locator) {
                this.locator = locator;
            }

            @Override
            public void startElement(String uri, String local, String qualified, Attributes attributes) {
                String key = String.join("|", uri, local, open.isEmpty() ? "null" : open.peek());
                lines.computeIfAbsent(key, k -> new ArrayList<>()).add(locator != null ? locator.getLineNumber() : 0);
                open.push(qualified);
            }

            @Override
            public void endElement(String uri, String local, String qualified) {
                open.pop();
            }
        };
        try {
            org.xml.sax.XMLReader reader = SecureParsers.reader();
            reader.setContentHandler(handler);
            reader.parse(new InputSource(input.toUri().toString()));
        } catch (ConversionException | IOException | SAXException e) {
            // The page has been converted from these very bytes; without lines the warnings still stand.
        }
        return lines;
    }
}

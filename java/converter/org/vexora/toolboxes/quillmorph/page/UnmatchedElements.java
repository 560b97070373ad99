package org.vexora.toolboxes.quillmorph.page;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import org.vexora.toolboxes.quillmorph.core.PageWarnings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * The stylesheets say "Element X in namespace 'N' encountered in P, but no
 * template matches" for an element they cannot render, without a line. The
 * elements are met in document order, so the k-th such message for X in P
 * is the k-th X in P of the source, whose line the page's parse recorded.
 */
public final class UnmatchedElements {
    private static final Pattern MESSAGE = Pattern.compile(
        "Element (\\S+) in namespace '([^']*)' encountered(?: in (\\S+))?, but no template matches\\.?");

    /** For each message, in order: its element's key and the warning's text. */
    private final List<String> keys = new ArrayList<>();
    private final List<String> texts = new ArrayList<>();
    /** Each message's element as namespace|name, to leave out those another check said already. */
    private final List<String> elements = new ArrayList<>();

    /** An element as the messages name it: namespace, name, and parent's name (null at the root). */
    static String key(String namespace, String name, String parent) {
        return namespace + "|" + name + "|" + parent;
    }

    /** Takes the message if it is one of these; false otherwise. */
    public boolean take(String message) {
        Matcher matcher = MESSAGE.matcher(message);
        if (!matcher.matches()) {
            return false;
        }
        keys.add(key(matcher.group(2), matcher.group(1), matcher.group(3)));
        elements.add(matcher.group(2) + "|" + matcher.group(1));
        String element = matcher.group(3) != null ? say("%s in %s", matcher.group(1), matcher.group(3))
            : matcher.group(1);
        texts.add(matcher.group(2).isEmpty()
            ? say("no stylesheet handles the element %s (in no namespace); it is shown as it is", element)
            : say("no stylesheet handles the element %s (in the namespace %s); it is shown as it is", element,
                matcher.group(2)));
        return true;
    }

    /**
     * The warnings, each at its element's line as the page's parse recorded
     * it, but for the elements said (namespace|name) already.
     */
    public void report(SourceRecord source, PageWarnings warnings, Set<String> said) {
        if (keys.isEmpty()) {
            return;
        }
        Map<String, List<Integer>> lines = source.linesByKey();
        Map<String, Integer> seen = new HashMap<>();
        for (int index = 0; index < keys.size(); ++index) {
            int occurrence = seen.merge(keys.get(index), 1, Integer::sum) - 1;
            List<Integer> found = lines.get(keys.get(index));
            int line = found != null && occurrence < found.size() ? found.get(occurrence) : 0;
            if (!said.contains(elements.get(index))) {
                warnings.add(line, texts.get(index));
            }
        }
    }
}

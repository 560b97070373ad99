package org.vexora.toolboxes.quillmorph.page;

import com.icl.saxon.Context;
import com.icl.saxon.om.Axis;
import com.icl.saxon.om.AxisEnumeration;
import com.icl.saxon.om.NodeInfo;
import com.icl.saxon.pattern.NodeTypeTest;

import java.util.ArrayDeque;
import java.util.Deque;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;
import java.util.regex.Pattern;

/**
 * The ids the page's writer gives, one page's worth, none of them one the
 * page holds itself nor one given already. An option term is linked to by
 * "opt-" and its first word as it reads, so that -cmin, --cmin and the term
 * "-cmin n" all give #opt-cmin, ExecStart= gives #opt-ExecStart and
 * /run/log/journal #opt-run-log-journal. An id is never one the page holds
 * itself nor one given already: a repeated option is numbered (#opt-cmin-2).
 */
public final class PageIds {
    /** What a word may keep: letters and digits of any script, and - _ . as they are. */
    private static final Pattern UNREADABLE = Pattern.compile("[^\\p{L}\\p{N}_.-]+");
    private static final Pattern DASHES = Pattern.compile("^-+|-+$");
    /** Between the names of a term of several: a comma and a blank ("-v, --verbose"), not "--a=b,c". */
    private static final Pattern NAMES = Pattern.compile(",\\s+");

    /** The page's parse, which knows the ids the page holds itself. */
    private final SourceRecord source;
    private final Map<String, String> given = new HashMap<>();
    private final Set<String> taken = new HashSet<>();
    /** The next number each anchor would take. */
    private final Map<String, Integer> numbers = new HashMap<>();
    /** Elements' places among their parents' elements, by generated id, a parent's children counted at once. */
    private final Map<String, Integer> places = new HashMap<>();

    PageIds(SourceRecord source) {
        this.source = source;
    }

    /** The id of the term whose node is node (its generate-id()), the same each time it is asked. */
    public static String id(Context context, String node, String term) {
        PageContext page = PageContext.of(context);
        return page.ids.give(node, anchor(term));
    }

    /**
     * The ids of the term's other names, blank-separated: "-v, --verbose"
     * is found as #opt-v and as #opt-verbose. The empty string for a term of
     * one name.
     */
    public static String others(Context context, String node, String term) {
        String[] names = NAMES.split(term.strip());
        if (names.length < 2) {
            return "";
        }
        PageContext page = PageContext.of(context);
        StringBuilder ids = new StringBuilder();
        for (int index = 1; index < names.length; ++index) {
            String id = page.ids.give(node + "-" + index, anchor(names[index]));
            ids.append(ids.length() > 0 ? " " : "").append(id);
        }
        return ids.toString();
    }

    /**
     * The id of a later holder (its node's generate-id()) of an id the page
     * holds twice; each is asked once per element that writes it, in the order
     * the page is written, so that the cost grows with the holders alone.
     */
    public static String later(Context context, String node, String id) {
        return PageContext.of(context).ids.give(node, id);
    }

    /**
     * The context node's place at each level, as xsl:number level="multiple"
     * count="*" writes it after "id-" (id-1.2.3), DocBook's id for a part
     * without one. xsl:number counts an element's preceding siblings anew at
     * each call, a page's sections thousands of times; here each parent's
     * children are counted once.
     */
    public static String numbered(Context context) {
        PageIds ids = PageContext.of(context).ids;
        Deque<String> levels = new ArrayDeque<>();
        for (NodeInfo node = context.getContextNodeInfo(); node != null && node.getNodeType() == NodeInfo.ELEMENT;
             node = node.getParent()) {
            levels.push(String.valueOf(ids.place(node)));
        }
        return "id-" + String.join(".", levels);
    }

    private int place(NodeInfo element) {
        Integer place = places.get(element.generateId());
        if (place == null) {
            AxisEnumeration siblings = element.getParent().getEnumeration(Axis.CHILD, new NodeTypeTest(NodeInfo.ELEMENT));
            for (int next = 1; siblings.hasMoreElements(); ++next) {
                places.put(siblings.nextElement().generateId(), next);
            }
            place = places.get(element.generateId());
        }
        return place;
    }

    private String give(String node, String anchor) {
        String id = given.get(node);
        if (id != null) {
            return id;
        }
        // Numbers go on from the last one given for this anchor, so that a
        // page of many repeats does not count them again for each.
        int number = numbers.getOrDefault(anchor, 1);
        id = number == 1 ? anchor : anchor + "-" + number;
        while (taken.contains(id) || source.holdsId(id)) {
            id = anchor + "-" + ++number;
        }
        numbers.put(anchor, number + 1);
        taken.add(id);
        given.put(node, id);
        return id;
    }

    /**
     * The id a term's first name reads as, for the stylesheets' key of the
     * page's option terms, by which a link finds an option that comes later:
     * the id it is given, unless the page holds that id itself or repeats the
     * option (then its first holder's).
     */
    public static String termAnchor(String term) {
        return anchor(term);
    }

    /** The id a term reads as, before it is made unique. */
    static String anchor(String term) {
        String word = term.strip().split("\\s+", 2)[0];
        // A value the option takes (--name=VALUE, --name[=VALUE]) is no part of its name.
        int value = indexOfAny(word, "=[");
        String name = value > 0 && !DASHES.matcher(word.substring(0, value)).replaceAll("").isEmpty()
            ? word.substring(0, value) : word;
        String readable = DASHES.matcher(UNREADABLE.matcher(name).replaceAll("-")).replaceAll("");
        if (!readable.isEmpty()) {
            return "opt-" + readable;
        }
        // Nothing readable (a term such as "--" or "+"): its characters by their codes.
        StringBuilder anchor = new StringBuilder("opt-");
        word.codePoints().forEach(character -> anchor.append('x').append(Integer.toHexString(character)));
        return anchor.toString();
    }

    private static int indexOfAny(String text, String characters) {
        for (int index = 0; index < text.length(); ++index) {
            if (characters.indexOf(text.charAt(index)) >= 0) {
                return index;
            }
        }
        return -1;
    }
}

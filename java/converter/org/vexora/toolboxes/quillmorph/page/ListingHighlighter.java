package org.vexora.toolboxes.quillmorph.page;

import com.icl.saxon.Context;
import com.icl.saxon.om.NodeEnumeration;

import net.sf.xslthl.Config;
import net.sf.xslthl.ConnectorSaxon6;

/**
 * The XSLT Highlighter for the stylesheet, one listing at a time. Its
 * highlighters keep the state of the listing they are in, and its cache of
 * configurations is a plain map, both shared by every thread: two pages
 * highlighted at once failed or swapped tokens. Highlighting takes a small
 * share of a page, so the listings of all threads take turns.
 */
public final class ListingHighlighter {
    private static final Object TURN = new Object();

    private ListingHighlighter() {
    }

    /** The listing's nodes highlighted in language, with the highlighter's configuration at config. */
    public static NodeEnumeration highlight(Context context, String language, NodeEnumeration nodes, String config)
        throws Exception {
        synchronized (TURN) {
            return ConnectorSaxon6.highlight(context, language, nodes, config);
        }
    }

    /** Loads the configuration at config ahead of the first listing. */
    public static void load(String config) {
        synchronized (TURN) {
            Config.getInstance(config);
        }
    }
}

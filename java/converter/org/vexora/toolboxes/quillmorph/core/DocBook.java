package org.vexora.toolboxes.quillmorph.core;

import java.util.Locale;
import java.util.Set;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/** What a DocBook 5 help page is. */
public final class DocBook {
    /** The namespace of every DocBook 5 element. */
    public static final String NAMESPACE = "http://docbook.org/ns/docbook";

    private DocBook() {
    }

    /**
     * The mend of a root that is almost a help page's, a slip of the pen
     * rather than another kind of file: DocBook's namespace with a slash
     * more, https: or capitals, or a name near refentry in DocBook's
     * namespace. Null for any other root.
     */
    public static String nearMiss(String uri, String local) {
        boolean ourNamespace = NAMESPACE.equals(uri);
        if (!ourNamespace && local.equals("refentry") && NAMESPACE.equals(normalized(uri))) {
            return say("its root's namespace %s is almost DocBook's: write xmlns=\"%s\"", uri, NAMESPACE);
        }
        if ((ourNamespace || NAMESPACE.equals(normalized(uri))) && !local.equals("refentry")
            && NearestName.of(local, Set.of("refentry")) != null) {
            return say("its root element %s is almost refentry: write refentry", local);
        }
        return null;
    }

    private static String normalized(String uri) {
        String lower = uri.trim().toLowerCase(Locale.ROOT).replaceFirst("^https:", "http:")
            .replaceFirst("^http://www\\.", "http://");
        return lower.endsWith("/") ? lower.substring(0, lower.length() - 1) : lower;
    }
}

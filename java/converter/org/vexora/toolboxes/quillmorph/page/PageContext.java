package org.vexora.toolboxes.quillmorph.page;

import com.icl.saxon.Context;
import com.icl.saxon.expr.ObjectValue;
import com.icl.saxon.om.NodeInfo;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

import org.vexora.toolboxes.quillmorph.core.PageDeadline;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * One page's conversion, for the stylesheet's extension functions: where
 * the page comes from and goes, its warnings, its images and the page
 * index it links through. It travels as a parameter of the page's
 * transformer, so a function finds it through Saxon's context, and the
 * source line it speaks of from the context node.
 */
public final class PageContext {
    /** How many missing ids of a page are matched to the nearest one that exists. */
    static final int SUGGESTIONS = 20;
    /** The transformer parameter that holds the page. */
    public static final String PARAMETER = "quillmorph.page";

    final Path input;
    final Path output;
    final PageWarnings warnings;
    final PageIndexes indexes;
    final long imageLimit;
    final PageDeadline deadline;
    final SourceRecord source;
    final PageImages images = new PageImages();
    /** The ids the writer gives (option terms', later holders' of an id held twice), by node. */
    final PageIds ids;
    /** Directories whose page index this page has brought up to date already. */
    final Set<Path> indexed = new HashSet<>();
    /** Directories looked over again, once per page, for an id that no page held. */
    final Set<Path> lookedOver = new HashSet<>();
    /** Missing ids matched to a nearest one so far. */
    private int suggested;

    /**
     * A page read from input through source and written to output, whose
     * images may have at most imageLimit bytes, to be done by deadline.
     */
    public PageContext(Path input, Path output, PageWarnings warnings, PageIndexes indexes, long imageLimit,
                       PageDeadline deadline, SourceRecord source) {
        this.input = input.toAbsolutePath();
        this.output = output.toAbsolutePath();
        this.warnings = warnings;
        this.indexes = indexes;
        this.imageLimit = imageLimit;
        this.deadline = deadline;
        this.source = source;
        this.ids = new PageIds(source);
    }

    /**
     * The page whose transformation called an extension function. Every
     * function passes here, so this is where a conversion that must stop
     * learns it.
     */
    static PageContext of(Context context) {
        Object parameter = context.getController().getParameter(PARAMETER);
        if (!(parameter instanceof ObjectValue) || !(((ObjectValue) parameter).getObject() instanceof PageContext)) {
            throw new IllegalStateException("the transformation was not readied for a page");
        }
        PageContext page = (PageContext) ((ObjectValue) parameter).getObject();
        page.deadline.check();
        return page;
    }

    /** Whether one more missing id may be matched to its nearest: a page of many missing links costs no more. */
    boolean suggests() {
        return suggested++ < SUGGESTIONS;
    }

    /** The source line of the context node, or of the nearest node around it that has one; 0 when none does. */
    static int line(Context context) {
        for (NodeInfo node = context.getContextNodeInfo(); node != null; node = node.getParent()) {
            int line = node.getLineNumber();
            if (line > 0) {
                return line;
            }
        }
        return 0;
    }

    /** A warning about the context node's line. */
    void warn(Context context, String text) {
        warnings.add(line(context), text);
    }

    Path sourceDirectory() {
        return input.getParent();
    }

    public PageImages images() {
        return images;
    }

    public PageWarnings warnings() {
        return warnings;
    }

    /**
     * One warning for the page's own ids that another page of its directory
     * holds too, at the first of them: a link to such an id from another
     * page leads to one of them. Man pages name their sections alike
     * (synopsis, options), so the ids are counted, not each said.
     */
    public void warnSharedIds() {
        if (source.ids().isEmpty()) {
            return;
        }
        String file = input.getFileName().toString();
        String stem = file.endsWith(".xml") ? file.substring(0, file.length() - ".xml".length()) : file;
        Map<String, String[]> shared = PageIndex.sharedIds(sourceDirectory(), stem, source.ids().keySet(), this);
        if (shared.isEmpty()) {
            return;
        }
        Map.Entry<String, String[]> first = shared.entrySet().iterator().next();
        int[] place = source.ids().get(first.getKey());
        if (shared.size() == 1) {
            warnings.add(place[0], place[1], say("the id %s is held by %s.xml too: a link from another page to it "
                + "leads to %s.html", first.getKey(), first.getValue()[0], first.getValue()[1]));
            return;
        }
        List<String> named = new ArrayList<>(shared.keySet()).subList(0, Math.min(3, shared.size()));
        String listed = shared.size() > named.size()
            ? say("%s and %d more", String.join(", ", named), shared.size() - named.size()) : String.join(", ", named);
        warnings.add(place[0], place[1], say("%d ids of this page are held by other pages of its folder too (%s; %s "
            + "by %s.xml): a link from another page to one of them leads to the first page that holds it, in name "
            + "order", shared.size(), listed, first.getKey(), first.getValue()[0]));
    }

    public Path outputDirectory() {
        return output.getParent();
    }
}

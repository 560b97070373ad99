package org.vexora.toolboxes.quillmorph.page;

import com.icl.saxon.Context;

import java.net.URLDecoder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

import org.vexora.toolboxes.quillmorph.core.NearestName;
import org.vexora.toolboxes.quillmorph.writer.SafeUrls;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Links to the other help pages of the input's directory, for the
 * stylesheet: a page's own ids are its business; an id that another page
 * holds leads to PAGE.html, or PAGE.html#ID for a part of it.
 */
public final class PageLinks {
    private PageLinks() {
    }

    /**
     * The link's address, or the empty string when no page holds the id. An
     * id that two pages hold leads to the first in name order, with a warning.
     */
    public static String href(Context context, String id) {
        PageIndex.Target target = target(context, id);
        if (target == null) {
            return "";
        }
        if (target.alsoIn != null) {
            PageContext.of(context).warn(context, say("the id %1$s is held by %2$s.xml and by %3$s.xml; the link "
                + "leads to %2$s.xml", id, target.page, target.alsoIn));
        }
        String file = SafeUrls.relative(target.page + ".html");
        return target.pageItself ? file : file + "#" + SafeUrls.relative(id);
    }

    /** Where a link to an id that no page holds points: ID.html, as a relative path. */
    public static String fallback(String id) {
        return SafeUrls.relative(id + ".html");
    }

    /**
     * The text an xref shows: the page's name, or for a part of it the page's
     * name and the part's title, since the link leaves the page.
     */
    public static String text(Context context, String id) {
        PageIndex.Target target = target(context, id);
        if (target == null) {
            return id;
        }
        String name = target.refname == null || target.refname.isEmpty() ? null : target.refname;
        if (target.pageItself || target.title == null || target.title.isEmpty()) {
            return name != null ? name : id;
        }
        return name != null ? name + ": " + target.title : target.title;
    }

    /**
     * The address of the sibling page that names refname (of that manual
     * volume, when several do), or the empty string: the citation is of a
     * page elsewhere, which is no fault of the page.
     */
    public static String page(Context context, String refname, String volume) {
        PageContext page = PageContext.of(context);
        String trimmed = volume.trim();
        PageIndex.Target target = PageIndex.findPage(page.sourceDirectory(), refname.trim(),
            trimmed.isEmpty() ? null : trimmed, page);
        return target == null ? "" : SafeUrls.relative(target.page + ".html");
    }

    /**
     * Checks a relative address the page wrote itself (other.html#part): it
     * names a file beside the page or its output, or a page that becomes
     * it (other.xml); otherwise one warning. Returns the empty string.
     */
    public static String sibling(Context context, String href) {
        String path = href.replaceFirst("[?#].*", "").trim();
        if (path.isEmpty() || SafeUrls.scheme(href) != null || !SafeUrls.refusal(href).isEmpty()) {
            return "";
        }
        PageContext page = PageContext.of(context);
        Path file;
        try {
            file = Paths.get(URLDecoder.decode(path, StandardCharsets.UTF_8));
        } catch (IllegalArgumentException e) {
            return "";
        }
        String name = file.toString();
        String source = name.endsWith(".html") ? name.substring(0, name.length() - ".html".length()) + ".xml" : null;
        boolean found = Files.exists(page.sourceDirectory().resolve(file)) || Files.exists(page.outputDirectory().resolve(file))
            || (source != null && Files.exists(page.sourceDirectory().resolve(source)));
        if (!found) {
            page.warn(context, source != null
                ? say("the link to %s names no file beside the page (nor a page %s that would become it)", href, source)
                : say("the link to %s names no file beside the page", href));
            return "";
        }
        int hash = href.indexOf('#');
        if (source != null && hash >= 0 && hash + 1 < href.length() && file.getParent() == null) {
            String fragment;
            try {
                fragment = URLDecoder.decode(href.substring(hash + 1), StandardCharsets.UTF_8);
            } catch (IllegalArgumentException e) {
                return "";
            }
            String stem = source.substring(0, source.length() - ".xml".length());
            if (Boolean.FALSE.equals(PageIndex.holds(page.sourceDirectory(), stem, fragment, page))) {
                String nearest = page.suggests() ? PageIndex.nearestOn(page.sourceDirectory(), stem, fragment, page)
                    : null;
                page.warn(context, say("the link to %s names no id of the page %s, nor an option of it", href, source)
                    + (nearest != null ? say("; did you mean %s?", nearest) : ""));
            }
        }
        return "";
    }

    /** Reports a link to #id, where the page holds no such id; returns the empty string. */
    public static String missingHere(Context context, String id) {
        PageContext page = PageContext.of(context);
        String nearest = page.suggests() ? NearestName.of(id, page.source.ids().keySet()) : null;
        page.warn(context, say("the link #%s leads to no id of this page, nor to an option of it: its text stays, "
            + "not as a link", id) + (nearest != null ? say("; did you mean %s?", nearest) : ""));
        return "";
    }

    /** Reports an id that no page holds; returns the empty string. */
    public static String missing(Context context, String id) {
        PageContext page = PageContext.of(context);
        String nearest = page.suggests()
            ? PageIndex.nearestId(page.sourceDirectory(), id, page.source.ids().keySet(), page)
            : null;
        page.warn(context, say("no page in %s has the id %s", page.sourceDirectory(), id)
            + (nearest != null ? say("; did you mean %s?", nearest) : ""));
        return "";
    }

    private static PageIndex.Target target(Context context, String id) {
        PageContext page = PageContext.of(context);
        return PageIndex.find(page.sourceDirectory(), id, page);
    }
}

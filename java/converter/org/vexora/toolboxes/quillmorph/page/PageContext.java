package org.vexora.toolboxes.quillmorph.page;

import java.nio.file.Path;
import java.util.HashSet;
import java.util.Set;

/**
 * The conversion running on this thread, for the stylesheet's extension
 * functions: where the page comes from, where it goes, and its warnings.
 */
public final class PageContext {
    private static final ThreadLocal<PageContext> CURRENT = new ThreadLocal<>();

    final Path input;
    final Path output;
    final PageWarnings warnings;
    final PageImages images = new PageImages();
    /** Directories whose page index this page has brought up to date already. */
    final Set<Path> indexed = new HashSet<>();
    /** Directories looked over again, once per page, for an id that no page held. */
    final Set<Path> lookedOver = new HashSet<>();

    private PageContext(Path input, Path output, PageWarnings warnings) {
        this.input = input;
        this.output = output;
        this.warnings = warnings;
    }

    /** Makes this page the thread's, until {@link #leave}. */
    public static PageContext enter(Path input, Path output, PageWarnings warnings) {
        PageContext page = new PageContext(input.toAbsolutePath(), output.toAbsolutePath(), warnings);
        CURRENT.set(page);
        return page;
    }

    public static void leave() {
        CURRENT.remove();
    }

    static PageContext current() {
        PageContext context = CURRENT.get();
        if (context == null) {
            throw new IllegalStateException("no conversion is running on this thread");
        }
        return context;
    }

    Path sourceDirectory() {
        return input.getParent();
    }

    public PageImages images() {
        return images;
    }

    public Path outputDirectory() {
        return output.getParent();
    }
}

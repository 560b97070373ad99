package org.vexora.toolboxes.quillmorph.page;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.FileTime;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.TreeSet;
import java.util.Set;
import java.util.LinkedHashMap;
import java.util.Collection;
import java.util.Map;
import java.util.Objects;
import java.util.TreeMap;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ConcurrentHashMap;

import org.vexora.toolboxes.quillmorph.core.FileNames;
import org.vexora.toolboxes.quillmorph.core.Background;
import org.vexora.toolboxes.quillmorph.core.OrdinaryFiles;
import org.vexora.toolboxes.quillmorph.core.NearestName;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Every xml:id of the help pages in a directory: which page holds it, the
 * page's name and the element's title, so that pages can link to each
 * other. Built once per converter and directory and then kept up to
 * date at a cost that does not grow with the directory: the listing is read
 * again when the directory changed, one page when that page changed, and the
 * whole directory looked over again only for an id that no page holds. A
 * sibling that cannot be read is skipped. Readers share an immutable view
 * and take no lock.
 */
final class PageIndex {
    /** What an id names. */
    static final class Target {
        final String page;
        final String refname;
        final String title;
        final boolean pageItself;
        /** Another page that holds the same id, or null; the first in name order is this one. */
        final String alsoIn;

        Target(String page, String refname, String title, boolean pageItself, String alsoIn) {
            this.page = page;
            this.refname = refname;
            this.title = title;
            this.pageItself = pageItself;
            this.alsoIn = alsoIn;
        }

        Target heldAlsoBy(String other) {
            return alsoIn != null ? this : new Target(page, refname, title, pageItself, other);
        }
    }

    /** A page as it was read: its file's state, its ids, every refname and its manual volume. */
    private static final class Page {
        final Object key;
        final FileTime modified;
        final long size;
        final Map<String, Target> ids;
        final List<String> refnames;
        final String volume;
        final Set<String> anchors;

        Page(BasicFileAttributes attributes, PageIdCollector collected) {
            this.key = attributes.fileKey();
            this.modified = attributes.lastModifiedTime();
            this.size = attributes.size();
            this.ids = collected.ids;
            this.refnames = collected.refnames;
            this.volume = collected.volume;
            this.anchors = collected.anchors;
        }

        boolean current(BasicFileAttributes attributes) {
            return attributes.isRegularFile() && Objects.equals(key, attributes.fileKey())
                && modified.equals(attributes.lastModifiedTime()) && size == attributes.size();
        }
    }

    /** The pages by file name, and every id of them, as one consistent view. */
    private static final class View {
        static final View EMPTY = new View(null, Collections.emptyMap());

        final FileTime listed;
        final Map<String, Page> pages;
        final Map<String, Target> ids = new HashMap<>();
        /** The pages of each refname, in name order, with their volumes. */
        final Map<String, List<Named>> refnames = new HashMap<>();

        View(FileTime listed, Map<String, Page> pages) {
            this.listed = listed;
            this.pages = pages;
            // In name order, so that the page an id leads to is always the same.
            for (Map.Entry<String, Page> named : new TreeMap<>(pages).entrySet()) {
                Page page = named.getValue();
                String file = named.getKey();
                for (String refname : page.refnames) {
                    refnames.computeIfAbsent(refname, any -> new ArrayList<>()).add(new Named(
                        new Target(file.substring(0, file.length() - ".xml".length()), refname, null, true, null),
                        page.volume));
                }
                for (Map.Entry<String, Target> id : page.ids.entrySet()) {
                    Target first = ids.putIfAbsent(id.getKey(), id.getValue());
                    if (first != null) {
                        ids.put(id.getKey(), first.heldAlsoBy(id.getValue().page));
                    }
                }
            }
        }
    }

    /** A page that holds a refname, and its manual volume (null when it gives none). */
    private record Named(Target target, String volume) {
    }

    private final Path directory;
    private volatile View view = View.EMPTY;
    /** Siblings skipped, with why, so that each is reported once. */
    private final Map<String, String> skipped = new ConcurrentHashMap<>();
    /**
     * Pages read ahead of the first look-up (a folder's, while the
     * stylesheet is read), which the first listing takes if they are still
     * as they were; what cannot be read is read again then, and said.
     */
    private volatile CompletableFuture<Map<String, Page>> readAhead;

    PageIndex(Path directory) {
        this.directory = directory;
    }

    /** Starts reading every page's ids on a thread of its own, once. */
    synchronized void startReadingAhead() {
        if (readAhead == null && view == View.EMPTY) {
            readAhead = Background.start("quillmorph page index", () -> {
                Map<String, Page> pages = new ConcurrentHashMap<>();
                listing().parallelStream().forEach(name -> {
                    Page page = read(name, null, Long.MAX_VALUE).page();
                    if (page != null) {
                        pages.put(name, page);
                    }
                });
                return pages;
            });
        }
    }

    /** The target of id among the pages of directory, or null when none holds it. */
    static Target find(Path directory, String id, PageContext page) {
        return page.indexes.of(directory).lookUp(id, page);
    }

    /**
     * The page of directory that names refname in any refnamediv, the one of
     * volume when several do (else the first in name order), or null. A name
     * that no page holds cites a page elsewhere, as a man page's SEE ALSO
     * does all the time: it costs no more than the listing's check.
     */
    static Target findPage(Path directory, String refname, String volume, PageContext page) {
        List<Named> named = page.indexes.of(directory).listed(page).refnames.get(refname);
        if (named == null) {
            return null;
        }
        for (Named candidate : named) {
            if (candidate.volume() != null && candidate.volume().equals(volume)) {
                return candidate.target();
            }
        }
        return named.get(0).target();
    }

    /**
     * The ids of ids (a page's own, named stem) that another page of
     * directory holds too, each with that page's name and the page links
     * lead to; in the order of ids.
     */
    static Map<String, String[]> sharedIds(Path directory, String stem, Collection<String> ids, PageContext page) {
        View current = page.indexes.of(directory).listed(page);
        Map<String, String[]> shared = new LinkedHashMap<>();
        for (String id : ids) {
            Target target = current.ids.get(id);
            if (target == null) {
                continue;
            }
            String other = !target.page.equals(stem) ? target.page : target.alsoIn;
            if (other != null && !other.equals(stem)) {
                shared.put(id, new String[] {other, target.page});
            }
        }
        return shared;
    }

    /**
     * Whether the page stem of directory holds fragment, as an xml:id or as
     * the id of one of its option terms: null when no page of that name is
     * known.
     */
    static Boolean holds(Path directory, String stem, String fragment, PageContext page) {
        Page holder = page.indexes.of(directory).listed(page).pages.get(stem + ".xml");
        return holder == null ? null : holder.ids.containsKey(fragment) || holder.anchors.contains(fragment);
    }

    /** The id of the page stem of directory nearest to fragment, or null when none is near. */
    static String nearestOn(Path directory, String stem, String fragment, PageContext page) {
        Page holder = page.indexes.of(directory).listed(page).pages.get(stem + ".xml");
        if (holder == null) {
            return null;
        }
        Set<String> known = new TreeSet<>(holder.ids.keySet());
        known.addAll(holder.anchors);
        return NearestName.of(fragment, known);
    }

    /** The id of a page of directory, or of ownIds, nearest to id, or null when none is near. */
    static String nearestId(Path directory, String id, Collection<String> ownIds, PageContext page) {
        Set<String> known = new TreeSet<>(page.indexes.of(directory).listed(page).ids.keySet());
        known.addAll(ownIds);
        return NearestName.of(id, known);
    }

    /** The view, its listing checked once per page: the directory's own time tells of pages added or removed. */
    private View listed(PageContext context) {
        View current = view;
        return context.indexed.add(directory) && !listingCurrent(current) ? relisted(context) : current;
    }

    /** The directory listed again, unless another page listed it while this one waited for the lock. */
    private synchronized View relisted(PageContext context) {
        return listingCurrent(view) ? view : rescan(context);
    }

    private Target lookUp(String id, PageContext context) {
        View current = listed(context);
        Target target = current.ids.get(id);
        if (target != null) {
            String name = target.page + ".xml";
            if (!pageCurrent(current.pages.get(name), name)) {
                current = reread(context, name);
                target = current.ids.get(id);
            }
        }
        if (target == null && context.lookedOver.add(directory)) {
            current = rescan(context);
            target = current.ids.get(id);
        }
        return target;
    }

    private boolean listingCurrent(View current) {
        try {
            return current.listed != null && current.listed.equals(Files.getLastModifiedTime(directory));
        } catch (IOException e) {
            return false;
        }
    }

    private boolean pageCurrent(Page page, String name) {
        try {
            return page != null && page.current(Files.readAttributes(directory.resolve(name), BasicFileAttributes.class));
        } catch (IOException e) {
            return false;
        }
    }

    /**
     * Lists the directory again, reading only the pages that changed, side
     * by side: a folder's first page would otherwise wait for every other
     * page to be read one by one.
     */
    private synchronized View rescan(PageContext context) {
        FileTime listed;
        try {
            listed = Files.getLastModifiedTime(directory);
        } catch (IOException e) {
            // An unreadable directory holds no pages to link to; the links then warn.
            view = View.EMPTY;
            return view;
        }
        List<String> names = listing();
        Map<String, Page> known = new HashMap<>(takeReadAhead());
        known.putAll(view.pages);
        long wait = context.deadline.remainingNanos();
        List<Read> reads = names.parallelStream().map(name -> read(name, known.get(name), wait)).toList();
        Map<String, Page> pages = new HashMap<>();
        for (int index = 0; index < names.size(); ++index) {
            take(context, names.get(index), reads.get(index), pages);
        }
        view = new View(listed, pages);
        return view;
    }

    /**
     * The names of the directory's pages; those listed before a failure to
     * list stand. A name that is not text here names no page the index can
     * tell (the folder form fails it under its own name).
     */
    private List<String> listing() {
        List<String> names = new ArrayList<>();
        try (DirectoryStream<Path> files = Files.newDirectoryStream(directory, "*.xml")) {
            for (Path file : files) {
                if (FileNames.asText(file)) {
                    names.add(file.getFileName().toString());
                }
            }
        } catch (IOException | java.nio.file.DirectoryIteratorException e) {
            // Pages listed before the failure stand.
        }
        return names;
    }

    /** The pages read ahead, once, when any were. */
    private Map<String, Page> takeReadAhead() {
        CompletableFuture<Map<String, Page>> ahead = readAhead;
        if (ahead == null) {
            return Map.of();
        }
        readAhead = null;
        try {
            return ahead.join();
        } catch (java.util.concurrent.CompletionException e) {
            return Map.of();
        }
    }

    /** Reads one page again, or forgets it once it has gone. */
    private synchronized View reread(PageContext context, String name) {
        Map<String, Page> pages = new HashMap<>(view.pages);
        take(context, name, read(name, pages.remove(name), context.deadline.remainingNanos()), pages);
        view = new View(view.listed, pages);
        return view;
    }

    /** A page as it is now (null if it cannot be read), or why the index skips it (null if it does not). */
    private record Read(Page page, String skipped) {
    }

    private void take(PageContext context, String name, Read read, Map<String, Page> pages) {
        if (read.skipped() != null) {
            skip(context, name, read.skipped());
        } else if (read.page() != null) {
            skipped.remove(name);
            pages.put(name, read.page());
        }
    }

    /**
     * The page named name as it is now: known if it has not changed. Its open
     * may take waitNanos, what the page that asks has left of its time.
     */
    private Read read(String name, Page known, long waitNanos) {
        BasicFileAttributes attributes;
        try {
            attributes = Files.readAttributes(directory.resolve(name), BasicFileAttributes.class);
        } catch (java.nio.file.NoSuchFileException e) {
            return new Read(null, Files.isSymbolicLink(directory.resolve(name))
                ? say("is a symbolic link to a file that does not exist") : null);
        } catch (IOException e) {
            return new Read(null, say("cannot be read: %s", reason(e)));
        }
        if (!attributes.isRegularFile()) {
            return new Read(null, say("is not a regular file"));
        }
        if (known != null && known.current(attributes)) {
            return new Read(known, null);
        }
        String unordinary = OrdinaryFiles.refusal(directory.resolve(name), attributes);
        if (unordinary != null) {
            return new Read(null, unordinary);
        }
        PageIdCollector collector = new PageIdCollector(name.substring(0, name.length() - ".xml".length()));
        String failure = SecureParsers.readQuietly(directory.resolve(name), collector, waitNanos);
        if (failure != null) {
            return new Read(null, say("cannot be read: %s", failure));
        }
        return new Read(new Page(attributes, collector), null);
    }

    private void skip(PageContext context, String name, String why) {
        if (!why.equals(skipped.put(name, why))) {
            context.warnings.add(say("the page index skips %s, which %s", directory.resolve(name), why));
        }
    }

    private static String reason(IOException e) {
        if (e instanceof FileSystemException && ((FileSystemException) e).getReason() != null) {
            return ((FileSystemException) e).getReason();
        }
        return String.valueOf(e.getMessage());
    }
}

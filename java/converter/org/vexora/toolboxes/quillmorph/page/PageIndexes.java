package org.vexora.toolboxes.quillmorph.page;

import java.nio.file.Path;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** A converter's page index of each help directory, made when a page first links through it. */
public final class PageIndexes {
    private final Map<Path, PageIndex> directories = new ConcurrentHashMap<>();

    PageIndex of(Path directory) {
        return directories.computeIfAbsent(directory, PageIndex::new);
    }

    /** Starts reading the ids of directory's pages, ahead of the first page that links through them. */
    public void readAhead(Path directory) {
        of(directory).startReadingAhead();
    }
}

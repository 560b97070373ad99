package org.vexora.toolboxes.quillmorph.core;

/** What a DocBook 5 help page is. */
public final class DocBook {
    /** The namespace of every DocBook 5 element. */
    public static final String NAMESPACE = "http://docbook.org/ns/docbook";

    private DocBook() {
    }
}

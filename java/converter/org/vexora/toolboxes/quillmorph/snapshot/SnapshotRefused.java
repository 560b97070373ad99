package org.vexora.toolboxes.quillmorph.snapshot;

/** A snapshot that is not read, and why. */
public final class SnapshotRefused extends Exception {
    private static final long serialVersionUID = 1L;
    /** Said whether or not reports were asked for: someone else may have put the file there. */
    final boolean untrusted;

    SnapshotRefused(String reason, boolean untrusted) {
        super(reason);
        this.untrusted = untrusted;
    }
}

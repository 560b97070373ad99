package org.vexora.toolboxes.quillmorph.snapshot;

import java.io.IOException;
import java.io.ObjectInputStream;
import java.text.DecimalFormatSymbols;

/** Stands for a deserialization gadget: it records that its readObject ran. */
public class SnapshotGadget extends DecimalFormatSymbols {
    private static final long serialVersionUID = 1L;
    static volatile boolean ran;

    private void readObject(ObjectInputStream in) throws IOException, ClassNotFoundException {
        ran = true;
        in.defaultReadObject();
    }
}

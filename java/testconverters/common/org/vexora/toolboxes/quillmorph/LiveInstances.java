package org.vexora.toolboxes.quillmorph;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/**
 * Test helper: the converter objects that something still holds on to, after
 * garbage collection. A converter registers itself first thing in its
 * constructor, so that even one whose constructor then throws is counted.
 */
public final class LiveInstances {
    private static final List<WeakReference<Object>> INSTANCES = new ArrayList<>();

    private LiveInstances() {
    }

    static synchronized void register(Object converter) {
        INSTANCES.add(new WeakReference<>(converter));
    }

    public static synchronized int afterCollection() throws InterruptedException {
        for (int round = 0; round < 5; ++round) {
            System.gc();
            Thread.sleep(10);
        }
        INSTANCES.removeIf(reference -> reference.get() == null);
        return INSTANCES.size();
    }
}

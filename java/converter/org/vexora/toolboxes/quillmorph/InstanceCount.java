package org.vexora.toolboxes.quillmorph;

import java.lang.ref.Reference;
import java.lang.ref.ReferenceQueue;
import java.lang.ref.WeakReference;
import java.util.Collections;
import java.util.HashSet;
import java.util.Set;
import java.util.concurrent.atomic.AtomicLong;

/**
 * Counts the converter objects still reachable, for long sessions that must
 * prove nothing holds on to them. Off unless the Java property
 * quillmorph.count.instances is true; then the count, taken after garbage
 * collection, is printed when the virtual machine shuts down.
 */
final class InstanceCount {
    static final String PROPERTY = "quillmorph.count.instances";
    private static final boolean COUNTING = Boolean.getBoolean(PROPERTY);
    private static final ReferenceQueue<Object> COLLECTED = new ReferenceQueue<>();
    private static final Set<Reference<?>> LIVE = Collections.synchronizedSet(new HashSet<>());
    private static final AtomicLong CREATED = new AtomicLong();

    static {
        if (COUNTING) {
            Runtime.getRuntime().addShutdownHook(new Thread(() ->
                System.out.println("live XMLConvert5 objects after " + CREATED.get() + " created: " + liveAfterCollection())));
        }
    }

    private InstanceCount() {
    }

    static void track(Object converter) {
        if (!COUNTING) {
            return;
        }
        drain();
        LIVE.add(new WeakReference<>(converter, COLLECTED));
        CREATED.incrementAndGet();
    }

    /** Objects still reachable once collection has had its chance. */
    static int liveAfterCollection() {
        for (int attempt = 0; attempt < 20 && !LIVE.isEmpty(); ++attempt) {
            System.gc();
            try {
                Thread.sleep(20);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                break;
            }
            drain();
        }
        return LIVE.size();
    }

    private static void drain() {
        for (Reference<?> gone = COLLECTED.poll(); gone != null; gone = COLLECTED.poll()) {
            LIVE.remove(gone);
        }
    }
}

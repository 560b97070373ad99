package org.vexora.toolboxes.quillmorph.core;

import java.util.concurrent.Callable;
import java.util.concurrent.CompletableFuture;

/**
 * Work that runs beside a conversion on a thread of its own, named for a
 * thread dump. The thread is a daemon: a caller that no longer needs the
 * result does not wait for it, and the interpreter's JVM can end meanwhile.
 */
public final class Background {
    private Background() {
    }

    /** What work gives, or the failure it throws. */
    public static <T> CompletableFuture<T> start(String name, Callable<T> work) {
        return start(name, 0, work);
    }

    /** The same on a stack of stackBytes (0: the platform's default), for work that recurses deep. */
    public static <T> CompletableFuture<T> start(String name, long stackBytes, Callable<T> work) {
        CompletableFuture<T> result = new CompletableFuture<>();
        Thread thread = new Thread(null, () -> {
            try {
                result.complete(work.call());
            } catch (Throwable e) {
                result.completeExceptionally(e);
            }
        }, name, stackBytes);
        thread.setDaemon(true);
        thread.start();
        return result;
    }

    /** Work whose only result is that it is done. */
    public static CompletableFuture<Void> run(String name, Runnable work) {
        return start(name, () -> {
            work.run();
            return null;
        });
    }
}

package org.vexora.toolboxes.quillmorph.core;

import java.util.concurrent.ExecutionException;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * When one page's conversion must stop: its thread was interrupted (the
 * interpreter's Ctrl-C), or the page has taken longer than the time limit.
 * The page writer and the stylesheet's extension functions ask often, so a
 * conversion stops within moments; the page's output is left as it was.
 */
public final class PageDeadline {
    private final long seconds;
    private final long end;
    /** Set once, on the page's own thread. */
    private Stopped stopped;

    /** A deadline seconds from now. */
    public PageDeadline(long seconds) {
        this.seconds = seconds;
        this.end = System.nanoTime() + seconds * 1_000_000_000L;
    }

    /**
     * Throws {@link Stopped} when the conversion must stop. The thread's
     * interruption is taken: it was meant for this conversion, and the next
     * one starts afresh.
     */
    public void check() {
        Stopped stop = stopping();
        if (stop != null) {
            throw stop;
        }
    }

    /**
     * Why the conversion must stop, or null, without throwing. Saxon keeps
     * only the text of what an extension function throws, and a read the
     * interruption broke fails as a read: the converter asks here.
     */
    public Stopped stopping() {
        if (stopped == null) {
            if (Thread.interrupted()) {
                stopped = interrupted();
            } else if (System.nanoTime() - end > 0) {
                stopped = new Stopped(say("it took longer than %d seconds (the Java property %s sets the limit)",
                    seconds, Settings.TIME_LIMIT_PROPERTY));
            }
        }
        return stopped;
    }

    /**
     * What task gives, waited for until the deadline: the time limit and
     * an interruption stop the wait, as they stop the conversion, and the
     * task is left to be abandoned by the caller. A failure of the task is
     * thrown as it is when unchecked.
     */
    public <T> T await(Future<T> task) {
        for (;;) {
            check();
            try {
                return task.get(Math.max(1, end - System.nanoTime()), TimeUnit.NANOSECONDS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            } catch (TimeoutException e) {
                // The next check says that the time is up.
            } catch (ExecutionException e) {
                if (e.getCause() instanceof RuntimeException) {
                    throw (RuntimeException) e.getCause();
                }
                throw new IllegalStateException(e.getCause());
            }
        }
    }

    /** The time left before the limit, in nanoseconds; 0 once it is past. */
    public long remainingNanos() {
        return Math.max(0, end - System.nanoTime());
    }

    /** The stop of a conversion whose thread was interrupted, once the interruption is taken. */
    static Stopped interrupted() {
        return new Stopped(say("it was interrupted"));
    }

    /** A conversion stopped before its end; unchecked, so that it passes through Saxon's calls. */
    public static final class Stopped extends RuntimeException {
        private static final long serialVersionUID = 1L;

        Stopped(String reason) {
            super(reason, null, false, false);
        }
    }
}

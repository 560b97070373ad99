package org.vexora.toolboxes.quillmorph.snapshot;

import com.icl.saxon.om.NamePool;

import java.lang.reflect.Field;
import java.util.Arrays;
import java.util.Vector;

/**
 * Saxon's default name pool, seen and replaced through reflection: a
 * restored stylesheet brings the pool its names are in, and Saxon gives a
 * Controller the default pool, so the restored pool must become the
 * default, and may only while no one has used the present one.
 */
public final class NamePoolState {
    private NamePoolState() {
    }

    /**
     * True when nothing has put a name in the default pool since the virtual
     * machine started. A pool only grows: one that holds as many names,
     * prefixes, URIs and signatures as a fresh pool with Saxon's standard
     * names holds no other.
     */
    static boolean defaultUntouched() {
        NamePool fresh = new NamePool();
        fresh.loadStandardNames();
        try {
            return Arrays.equals(sizes(NamePool.getDefaultNamePool()), sizes(fresh));
        } catch (ReflectiveOperationException e) {
            return false;
        }
    }

    /**
     * Puts a fresh default pool, with Saxon's standard names only, in place
     * of the one in use, which stays with the stylesheets and documents built
     * into it: the next stylesheet compiled or read from its snapshot takes
     * the fresh one. False when the pool could not be replaced.
     */
    public static boolean startAfresh() {
        NamePool fresh = new NamePool();
        fresh.loadStandardNames();
        try {
            useAsDefault(fresh);
            return true;
        } catch (ReflectiveOperationException e) {
            return false;
        }
    }

    static void useAsDefault(NamePool pool) throws ReflectiveOperationException {
        field(NamePool.class, "defaultNamePool").set(null, pool);
    }

    private static long[] sizes(NamePool pool) throws ReflectiveOperationException {
        Object[] slots = (Object[]) field(NamePool.class, "hashslots").get(pool);
        Field next = field(Class.forName(NamePool.class.getName() + "$NameEntry"), "nextEntry");
        long names = 0;
        for (Object entry : slots) {
            for (; entry != null; entry = next.get(entry)) {
                ++names;
            }
        }
        return new long[] {names, (Short) field(NamePool.class, "prefixesUsed").get(pool),
            (Short) field(NamePool.class, "urisUsed").get(pool),
            ((Vector<?>) field(NamePool.class, "signatures").get(pool)).size()};
    }

    private static Field field(Class<?> type, String name) throws NoSuchFieldException {
        Field field = type.getDeclaredField(name);
        field.setAccessible(true);
        return field;
    }
}

package org.vexora.toolboxes.quillmorph.core;

import java.util.Collection;

/**
 * The name an author most likely meant: the nearest of the names by edit
 * distance (a letter added, dropped, changed or two swapped), if it is near
 * enough to be a slip rather than another word.
 */
public final class NearestName {
    private NearestName() {
    }

    /** The nearest of names to typed (the first of equals, in the order given), or null when none is close. */
    public static String of(String typed, Collection<String> names) {
        String nearest = null;
        int best = Math.max(1, typed.length() / 3) + 1;
        for (String name : names) {
            if (name.equals(typed) || Math.abs(name.length() - typed.length()) >= best) {
                continue;
            }
            int distance = distance(typed.toLowerCase(java.util.Locale.ROOT), name.toLowerCase(java.util.Locale.ROOT));
            if (distance < best) {
                best = distance;
                nearest = name;
            }
        }
        return nearest;
    }

    /** Optimal string alignment distance: insertions, deletions, substitutions and adjacent swaps. */
    static int distance(String a, String b) {
        int[][] d = new int[a.length() + 1][b.length() + 1];
        for (int i = 0; i <= a.length(); ++i) {
            d[i][0] = i;
        }
        for (int j = 0; j <= b.length(); ++j) {
            d[0][j] = j;
        }
        for (int i = 1; i <= a.length(); ++i) {
            for (int j = 1; j <= b.length(); ++j) {
                int cost = a.charAt(i - 1) == b.charAt(j - 1) ? 0 : 1;
                d[i][j] = Math.min(Math.min(d[i - 1][j] + 1, d[i][j - 1] + 1), d[i - 1][j - 1] + cost);
                if (i > 1 && j > 1 && a.charAt(i - 1) == b.charAt(j - 2) && a.charAt(i - 2) == b.charAt(j - 1)) {
                    d[i][j] = Math.min(d[i][j], d[i - 2][j - 2] + 1);
                }
            }
        }
        return d[a.length()][b.length()];
    }
}

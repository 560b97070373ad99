package org.vexora.toolboxes.quillmorph.check;

import java.util.Locale;
import java.util.Set;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * xml:lang as the stylesheets read it: a language tag (fr, fr-CA,
 * sr-Latn), whose first part is a language's two- or three-letter code, and
 * which switches the page's generated words (the headings the stylesheets
 * write, the lang of the page). A language's name instead of its code
 * (french) switches nothing, in silence.
 */
final class LanguageTags {
    private static final Set<String> TWO_LETTER = Set.of(Locale.getISOLanguages());

    private LanguageTags() {
    }

    /** What to write instead of value, or null when it is a language tag. */
    static String mend(String value) {
        String primary = value.split("[-_]", 2)[0];
        if (primary.isEmpty() || (primary.length() == 2 && TWO_LETTER.contains(primary.toLowerCase(Locale.ROOT)))
            || (primary.length() == 3 && primary.chars().allMatch(Character::isLetter))) {
            return null;
        }
        String code = codeOf(primary);
        return code != null
            ? say("xml:lang=\"%s\" is a language's name, not its tag: write xml:lang=\"%s\", which also switches "
                + "the words the page is given (its headings) to that language", value, code)
            : say("xml:lang=\"%s\" is no language tag: write the language's code, such as fr or de-CH, which also "
                + "switches the words the page is given (its headings) to that language", value);
    }

    /** The two-letter code of the language named name in English or in its own language, or null. */
    private static String codeOf(String name) {
        for (String code : TWO_LETTER) {
            Locale language = new Locale(code);
            if (name.equalsIgnoreCase(language.getDisplayLanguage(Locale.ENGLISH))
                || name.equalsIgnoreCase(language.getDisplayLanguage(language))) {
                return code;
            }
        }
        return null;
    }
}

package org.vexora.toolboxes.quillmorph.core;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.MissingResourceException;
import java.util.ResourceBundle;

/**
 * The converter's words in the user's language. They come from the
 * catalogue the bridge's messages come from (po/, made into Catalogue_LL
 * classes by msgfmt --java2), and the language is chosen by the rule GNU
 * gettext applies to the bridge in the same process, so that one message
 * of the interpreter's never mixes two languages.
 */
public final class Translations {
    private static final String CATALOGUE_NAME = Translations.class.getPackageName() + ".Catalogue";
    private static final ResourceBundle CATALOGUE =
        catalogue(languages(System.getenv(), Locale.getDefault(Locale.Category.DISPLAY).getLanguage()));

    private Translations() {
    }

    /**
     * The format in the user's language, filled in as String.format does;
     * without arguments the text is used as it stands.
     */
    public static String say(String format, Object... arguments) {
        String text = format;
        if (CATALOGUE != null) {
            try {
                text = CATALOGUE.getString(format);
            } catch (MissingResourceException untranslated) {
                text = format;
            }
        }
        return arguments.length == 0 ? text : String.format(Locale.ROOT, text, arguments);
    }

    /**
     * The format for the count n, singular or plural as the user's language
     * has it (gettext's plural forms: French says "1 page", English "0
     * pages"), filled in as {@link #say} fills.
     */
    public static String sayPlural(String singular, String plural, long n, Object... arguments) {
        String text = n == 1 ? singular : plural;
        if (CATALOGUE != null) {
            try {
                Object forms = CATALOGUE.getClass().getMethod("lookup", String.class).invoke(CATALOGUE, singular);
                if (forms instanceof String[] && ((String[]) forms).length > 0) {
                    long form = (Long) CATALOGUE.getClass().getMethod("pluralEval", long.class).invoke(null, n);
                    String[] all = (String[]) forms;
                    text = all[(int) Math.max(0, Math.min(form, all.length - 1))];
                }
            } catch (ReflectiveOperationException | ClassCastException e) {
                // A catalogue without plural forms: the English ones stand.
            }
        }
        return String.format(Locale.ROOT, text, arguments);
    }

    /** "a, b and c" in the user's language. */
    public static String list(List<String> items) {
        if (items.size() < 2) {
            return String.join("", items);
        }
        return say("%s and %s", String.join(", ", items.subList(0, items.size() - 1)), items.get(items.size() - 1));
    }

    /**
     * The languages gettext would look for, best first: none when the
     * messages' locale (LC_ALL, LC_MESSAGES or LANG, the first one set) is
     * C or POSIX, else those of LANGUAGE up to a C, else the locale's; each
     * as ll_CC and then ll. The locale counts only when the C library took
     * it: the JDK reads the process's locale as setlocale left it, and
     * names a locale setlocale refused (one not generated, misspelt or too
     * long) English, where gettext falls back to C and its own English
     * whatever LANGUAGE says. displayLanguage is the language the JDK read.
     */
    static List<String> languages(Map<String, String> environment, String displayLanguage) {
        String locale = firstSet(environment, "LC_ALL", "LC_MESSAGES", "LANG");
        List<String> languages = new ArrayList<>();
        if (locale == null || locale.equals("C") || locale.startsWith("C.") || locale.equals("POSIX")
            || !language(locale).equals(displayLanguage)) {
            return languages;
        }
        String preferred = firstSet(environment, "LANGUAGE");
        for (String name : (preferred != null ? preferred : locale).split(":")) {
            String language = name.replaceAll("[.@].*", "");
            if (language.equals("C")) {
                break;
            }
            int underscore = language.indexOf('_');
            addOnce(languages, language);
            if (underscore > 0) {
                addOnce(languages, language.substring(0, underscore));
            }
        }
        languages.remove("");
        return languages;
    }

    /** The ll of a locale's name ll_CC.charset@modifier. */
    private static String language(String locale) {
        return locale.replaceAll("[_.@].*", "");
    }

    private static String firstSet(Map<String, String> environment, String... names) {
        for (String name : names) {
            String value = environment.get(name);
            if (value != null && !value.isEmpty()) {
                return value;
            }
        }
        return null;
    }

    private static void addOnce(List<String> languages, String language) {
        if (!languages.contains(language)) {
            languages.add(language);
        }
    }

    /** The first of the languages the converter has a catalogue for, or null for its own English. */
    private static ResourceBundle catalogue(List<String> languages) {
        ResourceBundle.Control classesOnly = ResourceBundle.Control.getNoFallbackControl(
            ResourceBundle.Control.FORMAT_CLASS);
        for (String language : languages) {
            try {
                return ResourceBundle.getBundle(CATALOGUE_NAME, Locale.forLanguageTag(language.replace('_', '-')),
                    Translations.class.getClassLoader(), classesOnly);
            } catch (MissingResourceException none) {
                // gettext goes on to the next language too.
            }
        }
        return null;
    }
}

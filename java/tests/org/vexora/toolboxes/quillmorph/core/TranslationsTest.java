package org.vexora.toolboxes.quillmorph.core;

import static org.junit.Assert.assertEquals;

import java.util.Collection;
import java.util.List;
import java.util.Map;

import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/** The languages looked for, by the rule gettext applies to the bridge's words in the same process. */
@RunWith(Parameterized.class)
public class TranslationsTest {
    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public Map<String, String> environment;
    /** The language the JDK read from the locale setlocale left: en for C, and for one it refused. */
    @Parameterized.Parameter(2)
    public String display;
    @Parameterized.Parameter(3)
    public List<String> languages;

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("no locale", Map.of(), "en", List.of()),
            row("the locale's language", Map.of("LANG", "fr_FR.UTF-8"), "fr", List.of("fr_FR", "fr")),
            row("LC_ALL before LC_MESSAGES", Map.of("LC_ALL", "fr_FR.UTF-8", "LC_MESSAGES", "C"), "fr",
                List.of("fr_FR", "fr")),
            row("the C locale ignores LANGUAGE", Map.of("LC_ALL", "C", "LANGUAGE", "fr"), "en", List.of()),
            row("C.UTF-8 too", Map.of("LC_MESSAGES", "C.UTF-8", "LANG", "fr_FR.UTF-8", "LANGUAGE", "fr"), "en",
                List.of()),
            row("LANGUAGE before the locale", Map.of("LANG", "en_US.UTF-8", "LANGUAGE", "de:fr"), "en",
                List.of("de", "fr")),
            row("LANGUAGE up to C", Map.of("LANG", "fr_FR.UTF-8", "LANGUAGE", "fr:C:de"), "fr", List.of("fr")),
            row("an empty LANGUAGE is unset", Map.of("LANG", "fr_CA.UTF-8", "LANGUAGE", ""), "fr",
                List.of("fr_CA", "fr")),
            row("a modifier", Map.of("LANG", "sr_RS.UTF-8@latin"), "sr", List.of("sr_RS", "sr")),
            row("a locale setlocale refused is C, whatever LANGUAGE says",
                Map.of("LC_ALL", "de_DE.UTF-8", "LANGUAGE", "fr:de"), "en", List.of()),
            row("a misspelt locale of a language there is a catalogue for", Map.of("LC_ALL", "fr_FR.@bogus"), "en",
                List.of()),
            row("a locale too long to be taken", Map.of("LC_ALL", "fr_FR." + "x".repeat(100000)), "en", List.of()));
    }

    private static Object[] row(String name, Map<String, String> environment, String display, List<String> languages) {
        return new Object[] {name, environment, display, languages};
    }

    @Test
    public void looksForTheLanguagesGettextWould() {
        assertEquals(languages, Translations.languages(environment, display));
    }
}

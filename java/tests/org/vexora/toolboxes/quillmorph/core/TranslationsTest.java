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
    @Parameterized.Parameter(2)
    public List<String> languages;

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            new Object[] {"no locale", Map.of(), List.of()},
            new Object[] {"the locale's language", Map.of("LANG", "fr_FR.UTF-8"), List.of("fr_FR", "fr")},
            new Object[] {"LC_ALL before LC_MESSAGES", Map.of("LC_ALL", "fr_FR.UTF-8", "LC_MESSAGES", "C"),
                List.of("fr_FR", "fr")},
            new Object[] {"the C locale ignores LANGUAGE", Map.of("LC_ALL", "C", "LANGUAGE", "fr"), List.of()},
            new Object[] {"C.UTF-8 too", Map.of("LC_MESSAGES", "C.UTF-8", "LANG", "fr_FR.UTF-8", "LANGUAGE", "fr"),
                List.of()},
            new Object[] {"LANGUAGE before the locale", Map.of("LANG", "en_US.UTF-8", "LANGUAGE", "de:fr"),
                List.of("de", "fr")},
            new Object[] {"LANGUAGE up to C", Map.of("LANG", "fr_FR.UTF-8", "LANGUAGE", "fr:C:de"), List.of("fr")},
            new Object[] {"an empty LANGUAGE is unset", Map.of("LANG", "fr_CA.UTF-8", "LANGUAGE", ""),
                List.of("fr_CA", "fr")},
            new Object[] {"a modifier", Map.of("LANG", "sr_RS.UTF-8@latin"), List.of("sr_RS", "sr")});
    }

    @Test
    public void looksForTheLanguagesGettextWould() {
        assertEquals(languages, Translations.languages(environment));
    }
}

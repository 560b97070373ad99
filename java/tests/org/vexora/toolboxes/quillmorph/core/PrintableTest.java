package org.vexora.toolboxes.quillmorph.core;

import static org.junit.Assert.assertEquals;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/** How a warning shows a text, row by row from the table the bridge's tests read too. */
@RunWith(Parameterized.class)
public class PrintableTest {
    private static final Pattern CHARACTER = Pattern.compile("\\{U\\+([0-9A-Fa-f]+)\\}");

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() throws Exception {
        List<Object[]> rows = new ArrayList<>();
        Path table = Path.of(System.getProperty("quillmorph.printable.cases", "tests/support/printable-cases.txt"));
        for (String line : Files.readAllLines(table, StandardCharsets.UTF_8)) {
            if (line.isEmpty() || line.startsWith("#")) {
                continue;
            }
            String[] columns = line.split("\t", -1);
            rows.add(new Object[] {columns[0], decoded(columns[1]), decoded(columns[2])});
        }
        return rows;
    }

    /** {U+XXXX} as that character; every other character as it is. */
    private static String decoded(String column) {
        Matcher matcher = CHARACTER.matcher(column);
        StringBuilder text = new StringBuilder();
        while (matcher.find()) {
            matcher.appendReplacement(text, Matcher.quoteReplacement(
                new String(Character.toChars(Integer.parseInt(matcher.group(1), 16)))));
        }
        return matcher.appendTail(text).toString();
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String text;
    @Parameterized.Parameter(2)
    public String shown;

    @Test
    public void showsTheTextByTheOneRule() {
        assertEquals(shown, PageWarnings.printable(text));
    }
}

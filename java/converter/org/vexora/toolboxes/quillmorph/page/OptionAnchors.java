package org.vexora.toolboxes.quillmorph.page;

/**
 * The id an option term is linked to by: "opt-" and its first word without
 * its leading dashes, so that -cmin, --cmin and the term "-cmin n" all give
 * #opt-cmin. A character that a fragment would have to escape is written as
 * x and its hexadecimal code, so the id reads the same in an address.
 */
public final class OptionAnchors {
    private OptionAnchors() {
    }

    public static String anchor(String term) {
        String word = term.strip().split("\\s+", 2)[0];
        String name = word.replaceFirst("^-+", "");
        if (name.isEmpty()) {
            name = word;
        }
        StringBuilder anchor = new StringBuilder("opt-");
        name.codePoints().forEach(character -> {
            if ((character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')
                || (character >= '0' && character <= '9') || character == '-' || character == '_' || character == '.') {
                anchor.appendCodePoint(character);
            } else {
                anchor.append('x').append(Integer.toHexString(character));
            }
        });
        return anchor.toString();
    }
}

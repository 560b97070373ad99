package org.vexora.toolboxes.quillmorph.core;

/** Texts that go into the converter's messages. */
public final class MessageText {
    private MessageText() {
    }

    /** The interpreter's message ends the sentence itself. */
    public static String withoutFullStop(String text) {
        String trimmed = text == null ? "" : text.trim();
        return trimmed.endsWith(".") ? trimmed.substring(0, trimmed.length() - 1) : trimmed;
    }
}

package org.vexora.toolboxes.quillmorph.stylesheet;

import com.icl.saxon.output.Emitter;

import java.util.ArrayList;
import java.util.List;

import org.xml.sax.Attributes;

/**
 * Receives what the stylesheets emit with xsl:message, so that nothing is
 * printed: one text per message.
 */
public final class MessageCollector extends Emitter {
    private final List<String> messages = new ArrayList<>();
    private final StringBuilder current = new StringBuilder();

    public List<String> messages() {
        return messages;
    }

    /** The first message that reports an error, or null. */
    public String firstError() {
        for (String message : messages) {
            if (message.regionMatches(true, 0, "error", 0, 5)) {
                return message;
            }
        }
        return null;
    }

    @Override
    public void startDocument() {
        current.setLength(0);
    }

    @Override
    public void endDocument() {
        messages.add(current.toString().trim());
        current.setLength(0);
    }

    @Override
    public void startElement(int nameCode, Attributes attributes, int[] namespaces, int namespaceCount) {
    }

    @Override
    public void endElement(int nameCode) {
    }

    @Override
    public void characters(char[] characters, int start, int length) {
        current.append(characters, start, length);
    }

    @Override
    public void processingInstruction(String target, String data) {
    }

    @Override
    public void comment(char[] characters, int start, int length) {
    }
}

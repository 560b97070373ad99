package org.vexora.toolboxes.quillmorph.core;

/** A conversion that failed; the message is a sentence the user can act on. */
public final class ConversionException extends Exception {
    private static final long serialVersionUID = 1L;

    public ConversionException(String message) {
        super(message);
    }

    public ConversionException(String message, Throwable cause) {
        super(message, cause);
    }
}

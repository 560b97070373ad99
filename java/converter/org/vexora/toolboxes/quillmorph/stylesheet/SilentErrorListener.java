package org.vexora.toolboxes.quillmorph.stylesheet;

import javax.xml.transform.ErrorListener;
import javax.xml.transform.TransformerException;

/**
 * Keeps Saxon from printing: warnings are dropped, errors fail the
 * conversion and reach the user through its exception.
 */
final class SilentErrorListener implements ErrorListener {
    @Override
    public void warning(TransformerException exception) {
    }

    @Override
    public void error(TransformerException exception) throws TransformerException {
        throw exception;
    }

    @Override
    public void fatalError(TransformerException exception) throws TransformerException {
        throw exception;
    }
}

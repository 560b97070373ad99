package org.vexora.toolboxes.quillmorph;

/** Test converter that cannot be made without an argument. */
public class XMLConvert5 {
    public XMLConvert5(String unused) {
        LiveInstances.register(this);
    }

    public void process(String inputPath, String outputPath) {
    }
}

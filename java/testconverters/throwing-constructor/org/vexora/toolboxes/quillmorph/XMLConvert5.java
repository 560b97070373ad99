package org.vexora.toolboxes.quillmorph;

/** Test converter whose constructor always fails. */
public class XMLConvert5 {
    public XMLConvert5() {
        LiveInstances.register(this);
        throw new IllegalStateException("the converter cannot start");
    }

    public void process(String inputPath, String outputPath) {
    }
}

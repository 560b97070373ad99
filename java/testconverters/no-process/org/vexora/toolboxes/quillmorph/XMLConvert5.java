package org.vexora.toolboxes.quillmorph;

/** Test converter whose process has the wrong signature. */
public class XMLConvert5 {
    public XMLConvert5() {
        LiveInstances.register(this);
    }

    public void process(String inputPath) {
    }
}

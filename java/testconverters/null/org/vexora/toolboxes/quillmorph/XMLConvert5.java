package org.vexora.toolboxes.quillmorph;

/** Test converter that does nothing: what a call costs without the work. */
public class XMLConvert5 {
    public XMLConvert5() {
    }

    public void process(String inputPath, String outputPath) {
    }
}

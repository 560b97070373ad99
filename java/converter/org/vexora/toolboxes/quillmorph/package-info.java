/**
 * The converter's entry: {@link org.vexora.toolboxes.quillmorph.XMLConvert5}, the class the interpreter's
 * bridge drives, and {@link org.vexora.toolboxes.quillmorph.Converter}, which owns what is worth keeping
 * between pages (the compiled stylesheet, each thread's transformer, the page indexes) and runs one
 * page's road: its input and output checked, its transformation beside its structure check, its warnings,
 * its images, its commit. {@code FolderConversion} runs that road for every page of a folder. This
 * package may use every other; none uses it.
 */
package org.vexora.toolboxes.quillmorph;

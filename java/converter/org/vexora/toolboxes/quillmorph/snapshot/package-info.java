/**
 * The compiled stylesheet's and the schema's snapshots: an optimisation beside them, read only from
 * files nobody else could have swapped, with a key that covers all they were made from, and Saxon's
 * name pool state they restore. Uses {@code core} alone.
 */
package org.vexora.toolboxes.quillmorph.snapshot;

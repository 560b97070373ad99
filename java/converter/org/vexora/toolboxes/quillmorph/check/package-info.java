/**
 * What is wrong with a page before and beside its conversion, said in the author's words at its line:
 * DocBook's schema (Jing) and what its messages mean, the damage a reader would meet, the page's bytes
 * and encoding, and the parser's errors with their mends. Uses {@code core} alone.
 */
package org.vexora.toolboxes.quillmorph.check;

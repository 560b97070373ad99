/**
 * Our layer over DocBook's XSL stylesheets, compiled once per converter or read from its snapshot,
 * the transformer each thread reuses, the documents built ahead of the first page, and what a
 * transformation may read ({@code TransformationResolver}). Uses {@code core}, {@code page},
 * {@code writer} and {@code snapshot}.
 */
package org.vexora.toolboxes.quillmorph.stylesheet;

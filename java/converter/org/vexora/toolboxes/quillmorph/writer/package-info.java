/**
 * The page's HTML as it is written: the syntax of HTML5 over Saxon's output, what a page may hold
 * ({@code Safelist}) and which addresses it may name ({@code SafeUrls}), and DocBook's style attributes
 * as classes of the page's CSS. Uses {@code core} alone.
 */
package org.vexora.toolboxes.quillmorph.writer;

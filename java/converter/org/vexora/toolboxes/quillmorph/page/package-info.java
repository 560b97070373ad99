/**
 * What the stylesheets ask of a page while it is converted, through extension functions that take
 * Saxon's context first: the page's state ({@code PageContext}), the index of the folder's ids and
 * names, links, images, listings, and the warnings only the conversion can give. Uses {@code core}
 * and {@code writer}.
 */
package org.vexora.toolboxes.quillmorph.page;

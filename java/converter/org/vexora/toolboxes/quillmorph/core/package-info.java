/**
 * What every other package stands on, depending on none of them: the settings, the page's input and
 * output files and their guards, the deadline, the warnings and their one escaping rule, the safe XML
 * parsers, the translations, and small helpers of text and threads.
 */
package org.vexora.toolboxes.quillmorph.core;

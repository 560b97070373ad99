<?xml version="1.0" encoding="UTF-8"?>
<!-- The page's own CSS, inline so that one file is the whole page: light and
     dark schemes with WCAG AA contrast, distinct admonitions, code at the
     text's size and always left to right, tables that scroll on a narrow
     window, figures without borders, and a plain print form. -->
<xsl:stylesheet version="1.0"
    xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:template name="user.head.content">
    <style>
:root { color-scheme: light dark;
  --text: #1f2328; --muted: #4f5760; --background: #ffffff; --surface: #f6f8fa; --border: #d0d7de; --link: #0a53c2;
  --note: #0a5cc2; --tip: #1a7f37; --important: #7a3fd1; --caution: #8a5a00; --warning: #c4212b;
  --keyword: #8a2bc2; --string: #0a3069; --comment: #5c6570; --number: #0550ae; --function: #6639ba; }
@media (prefers-color-scheme: dark) { :root {
  --text: #e6edf3; --muted: #a8b1bb; --background: #0d1117; --surface: #161b22; --border: #3b434c; --link: #79b8ff;
  --note: #58a6ff; --tip: #3fb950; --important: #b393f8; --caution: #d29922; --warning: #ff7b72;
  --keyword: #ff9bce; --string: #a5d6ff; --comment: #9aa4ae; --number: #79c0ff; --function: #d2a8ff; } }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body { margin: 0 auto; max-width: 50rem; padding: 1.5rem 1rem 3rem; color: var(--text); background: var(--background);
  font: 1rem/1.55 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans", sans-serif; overflow-wrap: break-word; }
h1 { font-size: 2rem; line-height: 1.2; margin: .5rem 0 0; overflow-wrap: anywhere; }
.refpurpose { font-size: 1.15rem; color: var(--muted); margin: .3rem 0 1.5rem; }
h2 { font-size: 1.35rem; margin: 2rem 0 .6rem; padding-bottom: .25rem; border-bottom: 1px solid var(--border); }
h3 { font-size: 1.1rem; margin: 1.5rem 0 .5rem; }
a { color: var(--link); }
a.missing-link { color: var(--warning); text-decoration: underline dotted; }
code, pre, kbd, samp { font-family: ui-monospace, "SFMono-Regular", "DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace;
  font-size: 1em; }
pre, code, .synopsis, .programlisting, .screen, .literal, .function, .varname, .parameter, .command { direction: ltr; unicode-bidi: isolate; }
code { background: var(--surface); border-radius: 4px; padding: 0 .2em; }
pre { background: var(--surface); border: 1px solid var(--border); border-radius: 6px; padding: .75rem 1rem;
  line-height: 1.45; overflow-x: auto; text-align: left; }
pre code { background: none; padding: 0; }
nav.toc { border: 1px solid var(--border); border-radius: 6px; padding: .4rem 1rem; margin: 0 0 1.5rem; background: var(--surface); }
nav.toc ul { margin: 0; padding: 0; list-style: none; display: flex; flex-wrap: wrap; gap: .2rem 1.4rem; }
dt { font-weight: 600; margin-top: .6rem; }
dd { margin-left: 1.5rem; }
.table-contents, .informaltable { overflow-x: auto; }
table { border-collapse: collapse; margin: .5rem 0; }
.table-contents td, .table-contents th, .informaltable td, .informaltable th { border: 1px solid var(--border);
  padding: .3rem .6rem; text-align: start; vertical-align: top; }
.table-title, .figure-title { font-weight: 600; margin-top: 1rem; }
.mediaobject img, .inlinemediaobject img { border: 0; max-width: 100%; height: auto; }
.note, .tip, .important, .caution, .warning { margin: 1rem 0; padding: .5rem 1rem; border: 1px solid var(--border);
  border-inline-start: .3rem solid; border-radius: 6px; background: var(--surface); }
.note > h3, .tip > h3, .important > h3, .caution > h3, .warning > h3 { margin: .2rem 0; font-size: 1rem; }
.note { border-inline-start-color: var(--note); } .note > h3 { color: var(--note); }
.tip { border-inline-start-color: var(--tip); } .tip > h3 { color: var(--tip); }
.important { border-inline-start-color: var(--important); } .important > h3 { color: var(--important); }
.caution { border-inline-start-color: var(--caution); } .caution > h3 { color: var(--caution); }
.warning { border-inline-start-color: var(--warning); } .warning > h3 { color: var(--warning); }
.hl-keyword { color: var(--keyword); font-weight: 600; }
.hl-string { color: var(--string); }
.hl-comment { color: var(--comment); font-style: italic; }
.hl-number { color: var(--number); }
.hl-function { color: var(--function); }
@media print {
  :root { --text: #000; --muted: #333; --background: #fff; --surface: #fff; --border: #888; --link: #000; }
  body { max-width: none; padding: 0; font-size: 11pt; }
  pre { white-space: pre-wrap; overflow: visible; }
  nav.toc { display: none; }
  h2, h3 { break-after: avoid; }
  pre, table, .mediaobject, .note, .tip, .important, .caution, .warning { break-inside: avoid; }
}
    </style>
  </xsl:template>

</xsl:stylesheet>

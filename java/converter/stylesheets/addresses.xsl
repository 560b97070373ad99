<?xml version="1.0" encoding="UTF-8"?>
<!-- Addresses a page gives (xlink:href on any element, fileref on media)
     whose scheme a browser would run, javascript: among them, are not
     written: the element keeps its text, with a warning. The page's writer
     drops such an href or src wherever it comes from; this says where. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:xlink="http://www.w3.org/1999/xlink"
    xmlns:saxon="http://icl.com/saxon"
    xmlns:urls="java:org.vexora.toolboxes.quillmorph.page.SafeUrls"
    xmlns:warnings="java:org.vexora.toolboxes.quillmorph.page.StylesheetWarnings"
    exclude-result-prefixes="d xlink saxon urls warnings">

  <xsl:template match="d:*[@xlink:href and not(urls:allowed(string(@xlink:href)))]
                     | d:*[@fileref and not(self::d:imagedata) and not(urls:allowed(string(@fileref)))]"
      priority="2">
    <xsl:value-of select="warnings:warn(concat('the address ', (@xlink:href | @fileref)[1],
        ' is not written, as its scheme could run script; the text stays'), saxon:line-number())"/>
    <xsl:apply-imports/>
  </xsl:template>

</xsl:stylesheet>

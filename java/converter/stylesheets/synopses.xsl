<?xml version="1.0" encoding="UTF-8"?>
<!-- Synopses as readers of C and of a shell read them: function prototypes
     in the ANSI form on one line, not a table; a command's option never
     split across lines. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    exclude-result-prefixes="d">

  <xsl:param name="funcsynopsis.style">ansi</xsl:param>

  <xsl:template match="d:funcprototype">
    <xsl:apply-templates select="." mode="ansi-nontabular"/>
  </xsl:template>

  <xsl:template match="d:cmdsynopsis//d:arg | d:cmdsynopsis//d:group">
    <span class="{local-name()}"><xsl:apply-imports/></span>
  </xsl:template>

</xsl:stylesheet>

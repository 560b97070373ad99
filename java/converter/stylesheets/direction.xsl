<?xml version="1.0" encoding="UTF-8"?>
<!-- Language and writing direction of the page go on <html>, where
     browsers, screen readers and hyphenation look for them; the language
     defaults to DocBook's, so that every page says its own. Code is left
     to right in every page: the page's CSS isolates it. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    exclude-result-prefixes="d">

  <xsl:template name="root.attributes">
    <xsl:attribute name="lang">
      <xsl:call-template name="l10n.language">
        <xsl:with-param name="target" select="/*"/>
      </xsl:call-template>
    </xsl:attribute>
    <xsl:if test="/*/@dir">
      <xsl:attribute name="dir"><xsl:value-of select="/*/@dir"/></xsl:attribute>
    </xsl:if>
  </xsl:template>

</xsl:stylesheet>

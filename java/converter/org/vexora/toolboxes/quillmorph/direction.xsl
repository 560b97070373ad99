<?xml version="1.0" encoding="UTF-8"?>
<!-- Language and writing direction of the page go on <html>, where
     browsers, screen readers and hyphenation look for them. Code is left
     to right in every page: the stylesheet's CSS isolates it. -->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    exclude-result-prefixes="d">

  <xsl:template name="root.attributes">
    <xsl:variable name="language" select="(/*/@xml:lang | /*/@lang)[1]"/>
    <xsl:if test="$language">
      <xsl:attribute name="lang"><xsl:value-of select="$language"/></xsl:attribute>
    </xsl:if>
    <xsl:if test="/*/@dir">
      <xsl:attribute name="dir"><xsl:value-of select="/*/@dir"/></xsl:attribute>
    </xsl:if>
  </xsl:template>

  <xsl:variable name="quillmorph.direction.css">
pre, code, .synopsis, .programlisting, .screen, .literal, .function, .varname, .parameter, .command { direction: ltr; unicode-bidi: isolate; }
pre, .synopsis { text-align: left; }
  </xsl:variable>

</xsl:stylesheet>

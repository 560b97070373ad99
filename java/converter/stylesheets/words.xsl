<?xml version="1.0" encoding="UTF-8"?>
<!-- The words our layer writes (the skip link, a missing image's
     alternative, a self-link's name) in the page's language, from words.xml
     as DocBook's own words come from its l10n files: the language as the
     page gives it, else its primary subtag, else English. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:l="http://docbook.sourceforge.net/xmlns/l10n/1.0"
    exclude-result-prefixes="l">

  <xsl:template name="quillmorph.gentext">
    <xsl:param name="key"/>
    <xsl:variable name="words" select="document('words.xml')/l:i18n/l:l10n"/>
    <xsl:variable name="language"
        select="translate(normalize-space((/*/@xml:lang | /*/@lang)[1]), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ_', 'abcdefghijklmnopqrstuvwxyz-')"/>
    <xsl:variable name="primary" select="substring-before(concat($language, '-'), '-')"/>
    <xsl:variable name="own" select="$words[@language = $language]/l:gentext[@key = $key]"/>
    <xsl:variable name="general" select="$words[@language = $primary]/l:gentext[@key = $key]"/>
    <xsl:choose>
      <xsl:when test="$own"><xsl:value-of select="$own/@text"/></xsl:when>
      <xsl:when test="$general"><xsl:value-of select="$general/@text"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$words[@language = 'en']/l:gentext[@key = $key]/@text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>

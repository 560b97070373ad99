<?xml version="1.0" encoding="UTF-8"?>
<!-- Language and writing direction. The page's go on <html>, where browsers,
     screen readers and hyphenation look for them; the language is the
     page's as written, else DocBook's default, so that every page says its
     own, and the direction follows from the language (its script, else the
     language itself) unless the page sets dir. A phrase or block in another language gets lang, and dir
     where its direction differs from its surroundings'. Code is left to
     right in every page: the page's CSS isolates it. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    exclude-result-prefixes="d">

  <!-- Languages written right to left, as BCP 47 primary subtags. -->
  <xsl:variable name="quillmorph.rtl.languages" select="' ar arc ckb dv fa he iw ks ps sd syr ug ur yi ji '"/>
  <xsl:variable name="quillmorph.rtl.scripts" select="' arab hebr thaa syrc nkoo adlm rohg mand samr '"/>
  <xsl:variable name="quillmorph.ltr.scripts" select="' latn cyrl grek deva '"/>

  <xsl:template name="quillmorph.direction">
    <xsl:param name="language"/>
    <xsl:variable name="tag" select="translate($language, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ_', 'abcdefghijklmnopqrstuvwxyz-')"/>
    <xsl:variable name="primary" select="substring-before(concat($tag, '-'), '-')"/>
    <xsl:variable name="rest" select="substring-after($tag, '-')"/>
    <xsl:variable name="script" select="substring-before(concat($rest, '-'), '-')"/>
    <xsl:choose>
      <xsl:when test="string-length($script) = 4 and contains($quillmorph.rtl.scripts, concat(' ', $script, ' '))">rtl</xsl:when>
      <xsl:when test="string-length($script) = 4 and contains($quillmorph.ltr.scripts, concat(' ', $script, ' '))">ltr</xsl:when>
      <xsl:when test="contains($quillmorph.rtl.languages, concat(' ', $primary, ' '))">rtl</xsl:when>
      <xsl:otherwise>ltr</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The direction in force at node: the nearest dir, else that of the nearest language. -->
  <xsl:template name="quillmorph.direction.at">
    <xsl:param name="node"/>
    <xsl:variable name="set" select="$node/ancestor-or-self::*[@dir][1]"/>
    <xsl:variable name="spoken" select="$node/ancestor-or-self::*[@xml:lang or @lang][1]"/>
    <xsl:choose>
      <xsl:when test="$set and (not($spoken) or count($set/ancestor-or-self::*) >= count($spoken/ancestor-or-self::*))">
        <xsl:value-of select="$set/@dir"/>
      </xsl:when>
      <xsl:when test="$spoken">
        <xsl:call-template name="quillmorph.direction">
          <xsl:with-param name="language" select="($spoken/@xml:lang | $spoken/@lang)[1]"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>ltr</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The page's language as written, whether or not DocBook has words for
       it (those may fall back to English; the page's language may not). -->
  <xsl:template name="root.attributes">
    <xsl:variable name="written" select="normalize-space((/*/@xml:lang | /*/@lang)[1])"/>
    <xsl:variable name="language">
      <xsl:choose>
        <xsl:when test="$written != ''"><xsl:value-of select="$written"/></xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="l10n.language">
            <xsl:with-param name="target" select="/*"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:attribute name="lang"><xsl:value-of select="$language"/></xsl:attribute>
    <xsl:variable name="direction">
      <xsl:choose>
        <xsl:when test="/*/@dir"><xsl:value-of select="/*/@dir"/></xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="quillmorph.direction">
            <xsl:with-param name="language" select="$language"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="/*/@dir or $direction = 'rtl'">
      <xsl:attribute name="dir"><xsl:value-of select="$direction"/></xsl:attribute>
    </xsl:if>
  </xsl:template>

  <!-- The page's own language is on <html>; below it, lang in HTML's form. -->
  <xsl:template name="generate.html.lang">
    <xsl:if test="(@xml:lang or @lang) and parent::*">
      <xsl:attribute name="lang"><xsl:value-of select="(@xml:lang | @lang)[1]"/></xsl:attribute>
      <xsl:if test="not(@dir)">
        <xsl:variable name="own">
          <xsl:call-template name="quillmorph.direction">
            <xsl:with-param name="language" select="(@xml:lang | @lang)[1]"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:variable name="around">
          <xsl:call-template name="quillmorph.direction.at">
            <xsl:with-param name="node" select=".."/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:if test="$own != $around">
          <xsl:attribute name="dir"><xsl:value-of select="$own"/></xsl:attribute>
        </xsl:if>
      </xsl:if>
    </xsl:if>
  </xsl:template>

</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- Equations: MathML written as HTML parsers read it, unprefixed and in the
     MathML namespace, whatever prefix the source used, so that browsers
     render it natively. Only what a browser renders as mathematics is
     written: the MathML Core presentation elements and attributes of the
     page's allowlist, semantics with its first child, annotation as text. An
     HTML parser reads whatever else sits in MathML's text and annotation
     points as HTML, script and all, so anything else is dropped, each with
     a warning. A mathphrase or an alt stays DocBook's business. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:mml="http://www.w3.org/1998/Math/MathML"
    xmlns:warnings="java:org.vexora.toolboxes.quillmorph.page.StylesheetWarnings"
    xmlns:safelist="java:org.vexora.toolboxes.quillmorph.writer.Safelist"
    exclude-result-prefixes="mml warnings safelist">

  <!-- What a page may hold: the writer's own list, so that the two never differ. -->
  <xsl:variable name="quillmorph.safelist" select="safelist:page()"/>

  <xsl:template match="mml:*">
    <xsl:choose>
      <xsl:when test="safelist:mathElement($quillmorph.safelist, local-name()) and not(self::mml:annotation)">
        <xsl:element name="{local-name()}" namespace="http://www.w3.org/1998/Math/MathML">
          <xsl:for-each select="@*">
            <xsl:call-template name="quillmorph.mathml.attribute"/>
          </xsl:for-each>
          <xsl:choose>
            <xsl:when test="self::mml:semantics">
              <xsl:apply-templates select="*[1]"/>
              <xsl:apply-templates select="*[position() > 1]" mode="quillmorph.annotation"/>
            </xsl:when>
            <xsl:otherwise><xsl:apply-templates/></xsl:otherwise>
          </xsl:choose>
        </xsl:element>
      </xsl:when>
      <xsl:otherwise>
        <xsl:apply-templates select="." mode="quillmorph.annotation"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- What follows the rendered child of semantics: annotations as text, all else dropped. -->
  <xsl:template match="mml:annotation" mode="quillmorph.annotation">
    <xsl:element name="annotation" namespace="http://www.w3.org/1998/Math/MathML">
      <xsl:if test="@encoding">
        <xsl:attribute name="encoding"><xsl:value-of select="@encoding"/></xsl:attribute>
      </xsl:if>
      <xsl:value-of select="."/>
    </xsl:element>
  </xsl:template>

  <!-- A name MathML does not have is the page check's to say, with the one meant; presentation
       MathML that MathML Core leaves out is told apart from content MathML. -->
  <xsl:template match="*" mode="quillmorph.annotation">
    <xsl:choose>
      <xsl:when test="self::mml:* and safelist:mathLeftOutOfCore($quillmorph.safelist, local-name())">
        <xsl:value-of select="warnings:presentationMathDropped(local-name())"/>
      </xsl:when>
      <xsl:when test="not(self::mml:*) or safelist:mathName($quillmorph.safelist, local-name())">
        <xsl:value-of select="warnings:contentMathDropped(local-name())"/>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- xml:id and xml:lang never reached the page; anything else not
       presentational is a warning. A style goes to the page's writer, which
       keeps of it what the page's CSS stands for, as for every element. -->
  <xsl:template name="quillmorph.mathml.attribute">
    <xsl:choose>
      <xsl:when test="namespace-uri() = 'http://www.w3.org/XML/1998/namespace'"/>
      <xsl:when test="namespace-uri() = '' and safelist:mathAttribute($quillmorph.safelist, local-name(..), local-name())">
        <xsl:attribute name="{local-name()}"><xsl:value-of select="."/></xsl:attribute>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="warnings:mathAttributeDropped(name(), local-name(..))"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- Section headings carry a link to themselves, shown on hover, so that a
     reader can copy where a section is: no script, only the heading's id.
     It is hidden from screen readers and the tab order, which reach the
     heading itself. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    exclude-result-prefixes="d">

  <xsl:template match="d:refsection/d:title | d:refsection/d:info/d:title">
    <xsl:variable name="level" select="count(ancestor-or-self::d:refsection) + count(ancestor::d:refsynopsisdiv)"/>
    <xsl:element name="h{substring('23456', $level, 1)}" namespace="http://www.w3.org/1999/xhtml">
      <xsl:apply-templates/>
      <xsl:call-template name="quillmorph.self.link">
        <xsl:with-param name="section" select="ancestor::d:refsection[1]"/>
      </xsl:call-template>
    </xsl:element>
  </xsl:template>

  <xsl:template match="d:refsynopsisdiv/d:title" mode="titlepage.mode">
    <xsl:apply-templates/>
    <xsl:call-template name="quillmorph.self.link">
      <xsl:with-param name="section" select=".."/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="quillmorph.self.link">
    <xsl:param name="section"/>
    <a class="self-link" aria-hidden="true" tabindex="-1">
      <xsl:attribute name="href">
        <xsl:text>#</xsl:text>
        <xsl:call-template name="object.id">
          <xsl:with-param name="object" select="$section"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:text>#</xsl:text>
    </a>
  </xsl:template>

</xsl:stylesheet>

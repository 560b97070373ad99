<?xml version="1.0" encoding="UTF-8"?>
<!-- What a page reaches through DocBook's features: nothing beyond itself,
     its images and the pages beside it. A file or address that a page
     names for DocBook to read (an include, an olink database, a
     bibliography or glossary collection, a text file to insert) is never
     read, and a second file is never written; each is a warning naming
     the feature, and the page keeps its own text. Markup of other
     vocabularies is not copied: an inline svg would bring script, styles
     and HTML of its own (an SVG picture goes through imagedata and its
     checks). Whatever these miss, the transformation's resolver and the
     page's writer refuse again. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:svg="http://www.w3.org/2000/svg"
    xmlns:xi="http://www.w3.org/2001/XInclude"
    xmlns:warnings="java:org.vexora.toolboxes.quillmorph.page.StylesheetWarnings"
    exclude-result-prefixes="d svg xi warnings">

  <!-- An XInclude is not followed: a page is read as one file. Its fallback, when it gives one, is
       shown in its place. -->
  <xsl:template match="xi:include">
    <xsl:value-of select="warnings:xincludeNotFollowed(string(@href))"/>
    <xsl:apply-templates select="xi:fallback/node()"/>
  </xsl:template>


  <xsl:template name="pi.dbhtml-include">
    <xsl:value-of select="warnings:includeNotFollowed()"/>
  </xsl:template>

  <xsl:template match="d:olink" name="olink">
    <xsl:value-of select="warnings:olinkNotFollowed(string(@targetdoc), string(@targetptr))"/>
    <span class="olink">
      <xsl:choose>
        <xsl:when test="node()"><xsl:apply-templates/></xsl:when>
        <xsl:otherwise><xsl:value-of select="@targetptr"/></xsl:otherwise>
      </xsl:choose>
    </span>
  </xsl:template>

  <xsl:template match="d:biblioentry[string(.) = ''] | d:bibliomixed[string(.) = '']">
    <xsl:value-of select="warnings:emptyBibliographyEntry(string((@xml:id | @id)[1]))"/>
    <div>
      <xsl:call-template name="common.html.attributes"/>
      <xsl:call-template name="id.attribute"/>
      <p><xsl:call-template name="biblioentry.label"/></p>
    </div>
  </xsl:template>

  <xsl:template match="d:biblioentry[string(.) = ''] | d:bibliomixed[string(.) = '']" mode="xref-to">
    <xsl:text>[</xsl:text>
    <xsl:value-of select="(@xml:id | @id)[1]"/>
    <xsl:text>]</xsl:text>
  </xsl:template>

  <xsl:template match="d:textdata | d:imagedata[@format = 'linespecific'] | d:inlinegraphic[@format = 'linespecific']"
      name="quillmorph.text.file">
    <xsl:value-of select="warnings:textFileNotInserted(string((@fileref | @entityref)[1]))"/>
  </xsl:template>

  <xsl:template name="write.chunk">
    <xsl:param name="filename"/>
    <xsl:value-of select="warnings:chunkNotWritten(string($filename))"/>
  </xsl:template>

  <xsl:template match="svg:*">
    <xsl:value-of select="warnings:inlineSvgNotWritten(local-name())"/>
  </xsl:template>

</xsl:stylesheet>

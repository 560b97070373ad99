<?xml version="1.0" encoding="UTF-8"?>
<!-- Tables: a table's title is its caption, and a table scrolls inside a
     region that screen readers name, instead of squeezing its words one per
     line on a narrow window; browsers let the keyboard focus a region only
     when it scrolls, so the page adds no tab stop of its own; a header cell
     says whether it heads a column or a row. Its rules come
     from the page's CSS (the writer turns DocBook's style attributes into
     classes). No empty spacer follows a table or any other formal object. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:h="http://www.w3.org/1999/xhtml"
    xmlns:saxon="http://icl.com/saxon"
    exclude-result-prefixes="d h saxon">


  <xsl:template match="d:table[d:tgroup]">
    <xsl:variable name="title">
      <xsl:apply-templates select="." mode="object.title.markup">
        <xsl:with-param name="allow-anchors" select="1"/>
      </xsl:apply-templates>
    </xsl:variable>
    <xsl:variable name="contents">
      <xsl:apply-templates/>
    </xsl:variable>
    <div class="table">
      <xsl:call-template name="id.attribute">
        <xsl:with-param name="conditional" select="0"/>
      </xsl:call-template>
      <section class="table-contents">
        <xsl:attribute name="aria-label">
          <xsl:value-of select="normalize-space($title)"/>
        </xsl:attribute>
        <xsl:apply-templates select="saxon:node-set($contents)/node()" mode="quillmorph.caption">
          <xsl:with-param name="caption" select="$title"/>
        </xsl:apply-templates>
      </section>
    </div>
  </xsl:template>

  <!-- An untitled table's region is "Table N", N its place among them: each landmark's name is its own. -->
  <xsl:template match="d:informaltable[d:tgroup]">
    <xsl:variable name="label">
      <xsl:call-template name="gentext">
        <xsl:with-param name="key" select="'Table'"/>
      </xsl:call-template>
      <xsl:text> </xsl:text>
      <xsl:value-of select="count(preceding::d:informaltable[d:tgroup]) + 1"/>
    </xsl:variable>
    <xsl:variable name="contents">
      <xsl:apply-templates/>
    </xsl:variable>
    <section class="informaltable" aria-label="{$label}">
      <xsl:call-template name="id.attribute"/>
      <xsl:apply-templates select="saxon:node-set($contents)/node()" mode="quillmorph.caption"/>
    </section>
  </xsl:template>

  <!-- A CALS table whose tgroup was left out: its rows and entries are shown as a table all the same
       (the structure check says to put them in a tgroup), not as their words glued together. -->
  <xsl:template match="d:row" mode="htmlTable">
    <tr><xsl:apply-templates select="d:entry" mode="htmlTable"/></tr>
  </xsl:template>

  <xsl:template match="d:row/d:entry" mode="htmlTable">
    <xsl:choose>
      <xsl:when test="../parent::d:thead"><th><xsl:apply-templates/></th></xsl:when>
      <xsl:otherwise><td><xsl:apply-templates/></td></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A header cell says what it heads: its column in the head, else its row. -->
  <xsl:template match="h:th[not(@scope)]" mode="quillmorph.caption">
    <xsl:copy>
      <xsl:attribute name="scope">
        <xsl:choose>
          <xsl:when test="ancestor::h:thead">col</xsl:when>
          <xsl:otherwise>row</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:copy-of select="@* | node()"/>
    </xsl:copy>
  </xsl:template>

  <!-- The contents as DocBook made them, with the title as the first table's caption. -->
  <xsl:template match="h:table" mode="quillmorph.caption">
    <xsl:param name="caption"/>
    <xsl:copy>
      <xsl:copy-of select="@*"/>
      <!-- The caption's words in a box of their own, which stays in view as a wide table scrolls. -->
      <xsl:if test="$caption">
        <caption><span class="caption-text"><xsl:copy-of select="$caption"/></span></caption>
      </xsl:if>
      <xsl:apply-templates mode="quillmorph.caption"/>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="node()" mode="quillmorph.caption">
    <xsl:param name="caption"/>
    <xsl:copy>
      <xsl:copy-of select="@*"/>
      <xsl:apply-templates mode="quillmorph.caption">
        <xsl:with-param name="caption" select="$caption"/>
      </xsl:apply-templates>
    </xsl:copy>
  </xsl:template>

</xsl:stylesheet>

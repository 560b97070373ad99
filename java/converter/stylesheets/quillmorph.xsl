<?xml version="1.0" encoding="UTF-8"?>
<!-- Our layer over the DocBook XSL stylesheets (their HTML5 form): one
     standalone HTML5 page per refentry, UTF-8 with its characters as they
     are. Each concern has its module: the page's frame, its CSS, equations,
     images, tables, headings, synopses, line-kept blocks, lists, links
     between pages, addresses, what a page reaches, language and direction,
     highlighting. -->
<xsl:stylesheet version="1.0"
    xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:saxon="http://icl.com/saxon"
    exclude-result-prefixes="d saxon">

  <xsl:import href="quillmorph-docbook:xhtml5/docbook.xsl"/>
  <xsl:import href="quillmorph-docbook:xhtml/highlight.xsl"/>
  <xsl:include href="page.xsl"/>
  <xsl:include href="style.xsl"/>
  <xsl:include href="mathml.xsl"/>
  <xsl:include href="images.xsl"/>
  <xsl:include href="tables.xsl"/>
  <xsl:include href="headings.xsl"/>
  <xsl:include href="synopses.xsl"/>
  <xsl:include href="literal.xsl"/>
  <xsl:include href="lists.xsl"/>
  <xsl:include href="links.xsl"/>
  <xsl:include href="addresses.xsl"/>
  <xsl:include href="reach.xsl"/>
  <xsl:include href="direction.xsl"/>
  <xsl:include href="words.xsl"/>
  <xsl:include href="highlighting.xsl"/>

  <!-- HTML syntax, as browsers parse a .html file; DocBook's HTML5 form
       writes the doctype. -->
  <xsl:output method="html" encoding="UTF-8" indent="no"
      saxon:character-representation="native" saxon:omit-meta-tag="yes"/>

  <!-- Ids from positions, not from generate-id(): the same page gives the
       same bytes whatever was converted before it. -->
  <xsl:param name="generate.consistent.ids" select="1"/>
  <xsl:param name="generate.id.attributes" select="1"/>
  <xsl:param name="generate.meta.abstract" select="0"/>
  <xsl:param name="make.valid.html" select="1"/>
  <xsl:param name="html.cleanup" select="1"/>
  <!-- The page carries its own CSS: no stylesheet file, no inline styles. -->
  <xsl:param name="docbook.css.source"/>
  <xsl:param name="html.stylesheet"/>
  <xsl:param name="admon.style"/>
  <xsl:param name="css.decoration" select="0"/>
  <!-- Table rules come from the page's CSS, not from style attributes. -->
  <xsl:param name="default.table.frame">none</xsl:param>
  <xsl:param name="default.table.rules">none</xsl:param>
  <xsl:param name="table.borders.with.css" select="1"/>

  <!-- The converter sets how a page of another kind is marked in the message that stops it, which
       gives the converter the root's name and namespace, a blank between them. -->
  <xsl:param name="quillmorph.wrong.root"/>

  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="/d:refentry">
        <xsl:apply-imports/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:message terminate="yes">
          <xsl:value-of select="concat($quillmorph.wrong.root, local-name(/*), ' ', namespace-uri(/*))"/>
        </xsl:message>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>

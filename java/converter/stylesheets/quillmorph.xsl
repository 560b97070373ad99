<?xml version="1.0" encoding="UTF-8"?>
<!-- Our layer over the DocBook XSL stylesheets (their HTML5 form): one
     standalone HTML5 page per refentry, UTF-8 with its characters as they
     are. Each concern has its module: the parameters, the page's frame, its CSS, equations,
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
  <xsl:include href="parameters.xsl"/>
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

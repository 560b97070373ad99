<?xml version="1.0" encoding="UTF-8"?>
<!-- Every top-level parameter of our layer, DocBook's and our own, in one
     place, each with what it does to a page. Included, not imported: they
     take precedence over DocBook's own defaults as the layer's templates do. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <!-- Ids from positions, not from generate-id(): the same page gives the
       same bytes whatever was converted before it. -->
  <xsl:param name="generate.consistent.ids" select="1"/>
  <!-- An id attribute on each element that has an xml:id, not an empty a element before it. -->
  <xsl:param name="generate.id.attributes" select="1"/>
  <!-- No meta description from the abstract: the page's head is our layer's alone. -->
  <xsl:param name="generate.meta.abstract" select="0"/>
  <!-- DocBook's own tidying of its HTML: no block left inside a p (make.valid.html), and the p that
       would hold one unwrapped (html.cleanup). -->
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
  <!-- No empty spacer after a table or any other formal object. -->
  <xsl:param name="formal.object.break.after" select="0"/>

  <!-- Function prototypes as C writes them: the return type, the name, then the parameters in parentheses. -->
  <xsl:param name="funcsynopsis.style">ansi</xsl:param>

  <!-- Remarks are notes for the page's authors, not its readers. -->
  <xsl:param name="show.comments" select="0"/>

  <!-- No collection is looked for where a page gives no entry: the default is an address on the web. -->
  <xsl:param name="bibliography.collection"/>
  <xsl:param name="glossary.collection"/>
  <!-- No long description file is written beside an image: a conversion writes the page and its images. -->
  <xsl:param name="html.longdesc" select="0"/>

  <!-- Listings highlighted by the XSLT Highlighter, with the configuration the
       converter sets: the one inside its jar. -->
  <xsl:param name="highlight.source" select="1"/>
  <xsl:param name="highlight.xslthl.config"/>

  <!-- Set by the converter. Media on another server would tell it who reads
       which page, and when: unless the converter's setting allows remote media
       (1), each becomes a link to its address, named by its text alternative. -->
  <xsl:param name="quillmorph.remote.media" select="0"/>
  <!-- Set by the converter: how a page of another kind is marked in the message that
       stops it, which gives the converter the root's name and namespace, a blank between them. -->
  <xsl:param name="quillmorph.wrong.root"/>
</xsl:stylesheet>

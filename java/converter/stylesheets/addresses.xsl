<?xml version="1.0" encoding="UTF-8"?>
<!-- Addresses a page gives (xlink:href on any element, fileref on media)
     whose scheme a browser would run, javascript: among them, or that name
     a host without a scheme (//host/x, \\host\share) are not written: the
     element keeps its text, with a warning. The page's writer
     drops such an href or src wherever it comes from; this says where. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:xlink="http://www.w3.org/1999/xlink"
    xmlns:urls="java:org.vexora.toolboxes.quillmorph.writer.SafeUrls"
    xmlns:links="java:org.vexora.toolboxes.quillmorph.page.PageLinks"
    xmlns:warnings="java:org.vexora.toolboxes.quillmorph.page.StylesheetWarnings"
    exclude-result-prefixes="d xlink urls links warnings">

  <!-- One template for every element with an address, whose choices are
       made inside it: a pattern that calls a Java function makes Saxon
       match each element by walking all its siblings, so no pattern of
       this layer calls one. -->
  <xsl:template match="d:*[@xlink:href] | d:*[@fileref and not(self::d:imagedata)]" priority="2">
    <!-- Each address judged once: every link of a page passes here. -->
    <xsl:variable name="link.refusal" select="urls:refusal(string(@xlink:href))"/>
    <xsl:variable name="refusal">
      <xsl:choose>
        <xsl:when test="$link.refusal != ''"><xsl:value-of select="$link.refusal"/></xsl:when>
        <xsl:when test="@fileref and not(self::d:imagedata)">
          <xsl:value-of select="urls:refusal(string(@fileref))"/>
        </xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$refusal != ''">
        <xsl:variable name="address" select="string((@xlink:href | @fileref)[1])"/>
        <xsl:value-of select="warnings:addressNotWritten(string($address), string($refusal))"/>
        <xsl:apply-imports/>
      </xsl:when>
      <!-- A file to insert is never read, whatever else the element says. -->
      <xsl:when test="self::d:textdata or self::d:imagedata[@format = 'linespecific']
                      or self::d:inlinegraphic[@format = 'linespecific']">
        <xsl:call-template name="quillmorph.text.file"/>
      </xsl:when>
      <xsl:when test="@xlink:href">
        <xsl:call-template name="quillmorph.written.link"/>
      </xsl:when>
      <xsl:otherwise><xsl:apply-imports/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A link the page wrote itself: one to a file beside the page that does
       not exist is a warning; one whose text is its address, or that has
       no text, shows the address once (print adds no copy of it). -->
  <xsl:template name="quillmorph.written.link">
    <xsl:value-of select="links:sibling(string(@xlink:href))"/>
    <xsl:choose>
      <xsl:when test="self::d:link and starts-with(@xlink:href, '#') and not(@linkend)">
        <xsl:call-template name="quillmorph.fragment.link"/>
      </xsl:when>
      <xsl:when test="(self::d:link or self::d:uri) and not(*)
                      and (normalize-space(.) = '' or normalize-space(.) = normalize-space(@xlink:href))">
        <a class="link bare-url" href="{@xlink:href}"><xsl:value-of select="normalize-space(@xlink:href)"/></a>
      </xsl:when>
      <xsl:otherwise><xsl:apply-imports/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>

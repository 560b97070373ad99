<?xml version="1.0" encoding="UTF-8"?>
<!-- Links between the pages of a toolbox: an id that the page itself holds
     is DocBook's business; one that a sibling page holds leads to that page
     (PAGE.html, or PAGE.html#ID for a part of it), and an xref to it shows
     the page's name, with the part's title for a part of it; a citerefentry
     leads to the page of that refname. An id that no page holds is a
     warning: the link keeps its text, or the id, points at ID.html and
     is marked as missing. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:xlink="http://www.w3.org/1999/xlink"
    xmlns:links="java:org.vexora.toolboxes.quillmorph.page.PageLinks"
    exclude-result-prefixes="d xlink links">

  <xsl:template match="d:link[@linkend] | d:xref[@linkend]">
    <xsl:choose>
      <!-- A link of blanks says where it leads, as an xref does. -->
      <xsl:when test="key('id', @linkend) and self::d:link and node() and not(*) and normalize-space(.) = ''">
        <a class="link">
          <xsl:attribute name="href">
            <xsl:text>#</xsl:text>
            <xsl:call-template name="object.id">
              <xsl:with-param name="object" select="key('id', @linkend)[1]"/>
            </xsl:call-template>
          </xsl:attribute>
          <xsl:apply-templates select="key('id', @linkend)[1]" mode="xref-to"/>
        </a>
      </xsl:when>
      <xsl:when test="key('id', @linkend)">
        <xsl:apply-imports/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="href" select="links:href(string(@linkend))"/>
        <a>
          <xsl:attribute name="href">
            <xsl:choose>
              <xsl:when test="$href != ''"><xsl:value-of select="$href"/></xsl:when>
              <xsl:otherwise>
                <xsl:value-of select="links:missing(string(@linkend))"/>
                <xsl:value-of select="links:fallback(string(@linkend))"/>
              </xsl:otherwise>
            </xsl:choose>
          </xsl:attribute>
          <xsl:if test="$href = ''">
            <xsl:attribute name="class">missing-link</xsl:attribute>
          </xsl:if>
          <xsl:choose>
            <xsl:when test="self::d:link and (* or normalize-space(.) != '')"><xsl:apply-templates/></xsl:when>
            <xsl:when test="$href != ''"><xsl:value-of select="links:text(string(@linkend))"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="@linkend"/></xsl:otherwise>
          </xsl:choose>
        </a>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A reference to another command's page leads to it when a page of the
       directory names it in a refnamediv (of its manvolnum, when several
       do); otherwise it cites a page elsewhere and stays text. -->
  <xsl:template match="d:citerefentry">
    <!-- Inside a link it is that link's text: a link inside a link is none. -->
    <xsl:variable name="linked" select="ancestor::d:link or ancestor::d:xref or ancestor::d:olink
                                        or ancestor::*[@xlink:href]"/>
    <xsl:variable name="href">
      <xsl:if test="not($linked)">
        <xsl:value-of select="links:page(string(d:refentrytitle), string(d:manvolnum))"/>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$href != ''">
        <a href="{$href}"><xsl:apply-imports/></a>
      </xsl:when>
      <xsl:otherwise><xsl:apply-imports/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- Links between the pages of a toolbox: an id that the page itself holds
     is DocBook's business; one that a sibling page holds leads to that page
     (PAGE.html, or PAGE.html#ID for a part of it), and an xref to it shows
     the page's name, with the part's title for a part of it; a citerefentry
     leads to the page of that refname. An id that no page holds is a
     warning: the link keeps its text, or the id, points at ID.html and
     is marked as missing. An option of the page is linked to by the id its
     term is given (#opt-v), by linkend or by xlink:href="#opt-v", wherever
     the term stands; a link to #ID that the page does not hold is a
     warning at its line, its text kept. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:xlink="http://www.w3.org/1999/xlink"
    xmlns:links="java:org.vexora.toolboxes.quillmorph.page.PageLinks"
    xmlns:anchors="java:org.vexora.toolboxes.quillmorph.page.PageIds"
    exclude-result-prefixes="d xlink links anchors">

  <!-- The page's option terms by the ids they are linked to: their first and second names'. -->
  <xsl:key name="quillmorph.option" match="d:varlistentry/d:term" use="anchors:termAnchor(string(.))"/>
  <xsl:key name="quillmorph.option" match="d:varlistentry/d:term[contains(., ', ')]"
      use="anchors:termAnchor(substring-after(string(.), ', '))"/>

  <!-- DocBook's own check of a link's target says "Error: no ID for constraint linkend" with no line,
       which would fail the page: what is wrong with a link is said at its line, here and by the page index. -->
  <xsl:template name="check.id.unique"/>

  <!-- A link to an id of this page, or to one of its options, by the address #ID (addresses.xsl hands
       over every element with an address). -->
  <xsl:template name="quillmorph.fragment.link">
    <xsl:variable name="id" select="substring(@xlink:href, 2)"/>
    <xsl:choose>
      <xsl:when test="key('id', $id) or key('quillmorph.option', $id)">
        <a class="link" href="#{$id}">
          <xsl:choose>
            <xsl:when test="* or normalize-space(.) != ''"><xsl:apply-templates/></xsl:when>
            <xsl:when test="key('id', $id)">
              <xsl:apply-templates select="key('id', $id)[1]" mode="xref-to"/>
            </xsl:when>
            <xsl:otherwise><xsl:value-of select="normalize-space(key('quillmorph.option', $id)[1])"/></xsl:otherwise>
          </xsl:choose>
        </a>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="links:missingHere(string($id))"/>
        <xsl:choose>
          <xsl:when test="* or normalize-space(.) != ''"><xsl:apply-templates/></xsl:when>
          <xsl:otherwise><xsl:value-of select="@xlink:href"/></xsl:otherwise>
        </xsl:choose>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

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
      <xsl:when test="key('quillmorph.option', @linkend)">
        <a class="link" href="#{@linkend}">
          <xsl:choose>
            <xsl:when test="self::d:link and (* or normalize-space(.) != '')"><xsl:apply-templates/></xsl:when>
            <xsl:otherwise><xsl:value-of select="normalize-space(key('quillmorph.option', @linkend)[1])"/></xsl:otherwise>
          </xsl:choose>
        </a>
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

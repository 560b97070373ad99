<?xml version="1.0" encoding="UTF-8"?>
<!-- Anchors people can use: section headings and option terms carry a link
     to themselves, so that a reader can copy where a section or an option
     is, no script, only an id. The link is shown on hover and on focus, and
     always where nothing hovers (a touch screen); screen readers name it.
     An option term's id comes from its text (#opt-cmin), numbered when the
     page has the same option twice or holds that id itself. Headings go
     down to h6, HTML's last level. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:anchors="java:org.vexora.toolboxes.quillmorph.page.PageIds"
    xmlns:saxon="http://icl.com/saxon"
    exclude-result-prefixes="d anchors saxon">

  <!-- A section's heading, nested refsections a level down each; a man
       page's numbered sections (refsect1 to refsect3) as DocBook heads them. -->
  <xsl:template match="d:refsection/d:title | d:refsection/d:info/d:title | d:refsect1/d:title
                       | d:refsect1/d:info/d:title | d:refsect2/d:title | d:refsect2/d:info/d:title
                       | d:refsect3/d:title | d:refsect3/d:info/d:title">
    <xsl:variable name="section"
        select="ancestor::*[self::d:refsection or self::d:refsect1 or self::d:refsect2 or self::d:refsect3][1]"/>
    <xsl:variable name="level">
      <xsl:choose>
        <xsl:when test="$section/self::d:refsection">
          <xsl:value-of select="count(ancestor-or-self::d:refsection) + count(ancestor::d:refsynopsisdiv)"/>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="substring(local-name($section), 8)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:element name="h{substring('234566', $level * ($level &lt; 6) + 6 * ($level &gt;= 6), 1)}"
        namespace="http://www.w3.org/1999/xhtml">
      <xsl:apply-templates/>
      <xsl:call-template name="quillmorph.self.link">
        <xsl:with-param name="section" select="$section"/>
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
    <xsl:param name="id">
      <xsl:call-template name="object.id">
        <xsl:with-param name="object" select="$section"/>
      </xsl:call-template>
    </xsl:param>
    <a class="self-link" href="#{$id}">
      <xsl:attribute name="aria-label">
        <xsl:call-template name="quillmorph.gentext">
          <xsl:with-param name="key" select="'quillmorph.self.link'"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:text>#</xsl:text>
    </a>
  </xsl:template>

  <xsl:template match="d:varlistentry/d:term">
    <xsl:variable name="id">
      <xsl:choose>
        <xsl:when test="@xml:id"><xsl:value-of select="@xml:id"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="anchors:id(generate-id(), string(.))"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <span class="term" id="{$id}">
      <xsl:for-each select="saxon:tokenize(anchors:others(generate-id(), string(.)))">
        <span id="{.}"></span>
      </xsl:for-each>
      <xsl:call-template name="simple.xlink">
        <xsl:with-param name="content"><xsl:apply-templates/></xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="quillmorph.self.link">
        <xsl:with-param name="id" select="$id"/>
      </xsl:call-template>
      <xsl:if test="position() != last()">
        <xsl:value-of select="$variablelist.term.separator"/>
        <xsl:if test="not($variablelist.term.break.after = '0')"><br/></xsl:if>
      </xsl:if>
    </span>
  </xsl:template>

</xsl:stylesheet>

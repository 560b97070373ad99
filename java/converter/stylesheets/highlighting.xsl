<?xml version="1.0" encoding="UTF-8"?>
<!-- Highlighted listings: DocBook hands programlisting language="vexora"
     (in any case) to the XSLT Highlighter with our language definition; each
     token becomes a span whose class the page's CSS colours in both
     schemes. Listings without a language stay plain; one in a language we do
     not define stays plain too, with a warning. -->
<xsl:stylesheet version="1.0"
    xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:xslthl="http://xslthl.sf.net"
    xmlns:swapped="xslthl"
    xmlns:warnings="java:org.vexora.toolboxes.quillmorph.page.StylesheetWarnings"
    xmlns:listings="java:org.vexora.toolboxes.quillmorph.page.ListingHighlighter"
    xmlns:s6hl="http://net.sf.xslthl/ConnectorSaxon6"
    xmlns:saxon="http://icl.com/saxon"
    exclude-result-prefixes="xslthl swapped warnings listings s6hl saxon">


  <!-- Debian's XSLT Highlighter 2.1.3 names its tokens with the namespace's
       prefix and URI swapped when it runs in Saxon 6: both forms are taken. -->
  <xsl:template match="xslthl:keyword | xslthl:string | xslthl:comment | xslthl:number | xslthl:constant
                       | swapped:keyword | swapped:string | swapped:comment | swapped:number | swapped:constant"
                mode="xslthl">
    <span class="hl-{local-name()}"><xsl:apply-templates mode="xslthl"/></span>
  </xsl:template>

  <!-- The transpose is an operator like any other: the text's colour. -->
  <xsl:template match="xslthl:operator | swapped:operator" mode="xslthl">
    <xsl:apply-templates mode="xslthl"/>
  </xsl:template>

  <!-- DocBook's call of the highlighter, through ours, which lets one
       listing at a time through: the highlighter is not safe from threads. -->
  <xsl:template name="apply-highlighting">
    <xsl:variable name="language">
      <xsl:if test="$highlight.source != 0">
        <xsl:call-template name="language.to.xslthl">
          <xsl:with-param name="context" select="."/>
        </xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$language != '' and function-available('s6hl:highlight')">
        <xsl:variable name="content">
          <xsl:apply-templates/>
        </xsl:variable>
        <xsl:apply-templates select="listings:highlight($language, saxon:node-set($content), $highlight.xslthl.config)"
            mode="xslthl"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:apply-templates/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Only the languages we define may be highlighted. -->
  <xsl:template name="language.to.xslthl">
    <xsl:param name="context"/>
    <xsl:variable name="language"
        select="translate($context/@language, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"/>
    <xsl:choose>
      <xsl:when test="$language = 'vexora'">vexora</xsl:when>
      <xsl:when test="$context/@language">
        <xsl:value-of select="warnings:languageNotHighlighted(string($context/@language))"/>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- Highlighted listings: DocBook hands programlisting language="vexora" to
     the XSLT Highlighter with our language definition; each token becomes a
     span whose class the page's CSS colours in both schemes. Listings in
     other languages, or none, stay plain. -->
<xsl:stylesheet version="1.0"
    xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:xslthl="http://xslthl.sf.net"
    xmlns:swapped="xslthl"
    exclude-result-prefixes="xslthl swapped">

  <xsl:param name="highlight.source" select="1"/>
  <!-- The converter sets it to the configuration inside its jar. -->
  <xsl:param name="highlight.xslthl.config"/>

  <!-- Debian's XSLT Highlighter 2.1.3 names its tokens with the namespace's
       prefix and URI swapped when it runs in Saxon 6: both forms are taken. -->
  <xsl:template match="xslthl:keyword | xslthl:string | xslthl:comment | xslthl:number | xslthl:function
                       | swapped:keyword | swapped:string | swapped:comment | swapped:number | swapped:function"
                mode="xslthl">
    <span class="hl-{local-name()}"><xsl:apply-templates mode="xslthl"/></span>
  </xsl:template>

  <!-- Only the languages we define may be highlighted. -->
  <xsl:template name="language.to.xslthl">
    <xsl:param name="context"/>
    <xsl:if test="$context/@language = 'vexora'">vexora</xsl:if>
  </xsl:template>

</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- Synopses as readers of C and of a shell read them: function prototypes
     in the ANSI form, not a table, the name and its opening parenthesis
     first and the parameters beside it, a line breaking only after a
     parameter's comma and each continuation under the first parameter, as a
     reference manual sets it (nothing scrolls, nothing is cut); a command's
     option never split across lines. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    exclude-result-prefixes="d">


  <xsl:template match="d:funcprototype">
    <p class="funcprototype">
      <xsl:apply-templates select="d:funcdef" mode="ansi-nontabular"/>
      <span class="parameters">
        <xsl:for-each select="d:void | d:varargs | d:paramdef">
          <xsl:if test="position() > 1"><xsl:text> </xsl:text></xsl:if>
          <span class="paramdef">
            <xsl:choose>
              <xsl:when test="self::d:paramdef">
                <xsl:apply-templates mode="ansi-nontabular"/>
                <xsl:choose>
                  <xsl:when test="following-sibling::*">,</xsl:when>
                  <xsl:otherwise><code>)</code>;</xsl:otherwise>
                </xsl:choose>
              </xsl:when>
              <xsl:otherwise><xsl:apply-templates select="." mode="ansi-nontabular"/></xsl:otherwise>
            </xsl:choose>
          </span>
        </xsl:for-each>
      </span>
    </p>
  </xsl:template>

  <!-- In running text an option is not split across lines (a browser breaks
       after a hyphen: the two dashes at a line's end, "now" on the next),
       unless it is longer than a narrow window's line. -->
  <xsl:template match="d:option[not(*)][string-length(.) &lt;= 30]">
    <xsl:call-template name="inline.monoseq">
      <xsl:with-param name="content"><span class="option-whole"><xsl:value-of select="."/></span></xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- A synopsis inside a listing is lines of that listing, not a block of its own (a pre inside a pre). -->
  <xsl:template match="d:programlisting//d:synopsis | d:screen//d:synopsis">
    <span class="synopsis"><xsl:apply-templates/></span>
  </xsl:template>

  <xsl:template match="d:cmdsynopsis//d:arg | d:cmdsynopsis//d:group">
    <span class="{local-name()}"><xsl:apply-imports/></span>
  </xsl:template>

</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- The page's frame, as help browsers show a command: the head (charset,
     viewport, "name — purpose" as the title), the command's names as the
     one h1 followed by its purpose, and a small table of contents for
     pages of more than three sections. -->
<xsl:stylesheet version="1.0"
    xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    exclude-result-prefixes="d">

  <xsl:template name="quillmorph.names">
    <xsl:for-each select="/d:refentry/d:refnamediv/d:refname">
      <xsl:if test="position() > 1">, </xsl:if>
      <xsl:value-of select="normalize-space(.)"/>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="head.content">
    <xsl:param name="node" select="."/>
    <meta charset="utf-8"/>
    <!-- A help page needs no script, plugin, frame or form: none may run,
         whatever the page smuggles in. Styles, images and links are free. -->
    <meta http-equiv="Content-Security-Policy"
        content="script-src 'none'; object-src 'none'; frame-src 'none'; form-action 'none'; base-uri 'none'"/>
    <meta name="viewport" content="width=device-width, initial-scale=1"/>
    <title>
      <xsl:call-template name="quillmorph.names"/>
      <xsl:if test="/d:refentry/d:refnamediv/d:refpurpose">
        <xsl:text> — </xsl:text>
        <xsl:value-of select="normalize-space(/d:refentry/d:refnamediv/d:refpurpose)"/>
      </xsl:if>
    </title>
  </xsl:template>

  <xsl:template match="d:refnamediv">
    <header class="refnamediv">
      <xsl:call-template name="id.attribute"/>
      <h1><xsl:call-template name="quillmorph.names"/></h1>
      <xsl:if test="d:refpurpose">
        <p class="refpurpose"><xsl:apply-templates select="d:refpurpose/node()"/></p>
      </xsl:if>
    </header>
    <xsl:variable name="sections" select="../d:refsynopsisdiv | ../d:refsection | ../d:refsect1"/>
    <xsl:if test="count($sections) > 3">
      <nav class="toc">
        <xsl:attribute name="aria-label">
          <xsl:call-template name="gentext">
            <xsl:with-param name="key" select="'TableofContents'"/>
          </xsl:call-template>
        </xsl:attribute>
        <ul>
          <xsl:for-each select="$sections">
            <li>
              <a>
                <xsl:attribute name="href">
                  <xsl:text>#</xsl:text>
                  <xsl:call-template name="object.id"/>
                </xsl:attribute>
                <xsl:apply-templates select="." mode="object.title.markup.textonly"/>
              </a>
            </li>
          </xsl:for-each>
        </ul>
      </nav>
    </xsl:if>
  </xsl:template>

</xsl:stylesheet>

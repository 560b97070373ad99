<?xml version="1.0" encoding="UTF-8"?>
<!-- Our layer over the DocBook XSL stylesheets: one standalone HTML page per
     refentry, UTF-8 with its characters as they are, and our own small CSS.
     Each concern has its module: equations, images, links between pages,
     language and direction. -->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:saxon="http://icl.com/saxon"
    exclude-result-prefixes="d saxon">

  <xsl:import href="quillmorph-docbook:html/docbook.xsl"/>
  <xsl:include href="mathml.xsl"/>
  <xsl:include href="images.xsl"/>
  <xsl:include href="links.xsl"/>
  <xsl:include href="direction.xsl"/>

  <xsl:output method="html" encoding="UTF-8" indent="no"
      saxon:character-representation="native"
      doctype-public="-//W3C//DTD HTML 4.01 Transitional//EN"
      doctype-system="http://www.w3.org/TR/html4/loose.dtd"/>

  <!-- Ids from positions, not from generate-id(): the same page gives the
       same bytes whatever was converted before it. -->
  <xsl:param name="generate.consistent.ids" select="1"/>
  <xsl:param name="refentry.generate.name" select="1"/>
  <xsl:param name="generate.meta.abstract" select="0"/>
  <xsl:param name="make.valid.html" select="1"/>
  <xsl:param name="html.cleanup" select="1"/>

  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="/d:refentry">
        <xsl:apply-imports/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:message terminate="yes">
          <xsl:text>quillmorph-wrong-root:</xsl:text>
          <xsl:value-of select="local-name(/*)"/>
          <xsl:choose>
            <xsl:when test="namespace-uri(/*) = ''"> (in no namespace)</xsl:when>
            <xsl:otherwise> (in the namespace <xsl:value-of select="namespace-uri(/*)"/>)</xsl:otherwise>
          </xsl:choose>
        </xsl:message>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="user.head.content">
    <style type="text/css">
body { font-family: sans-serif; line-height: 1.45; max-width: 52em; margin: 2em auto; padding: 0 1em; color: #222; }
h1, h2 { font-weight: normal; border-bottom: 1px solid #ccd; padding-bottom: .2em; }
h2 { font-size: 1.3em; margin-top: 1.6em; }
pre, code, .command, .function, .literal, .parameter, .varname { font-family: monospace; }
pre.programlisting, pre.screen, .synopsis { background: #f5f6f8; border: 1px solid #dde; padding: .6em .8em; overflow-x: auto; }
table { border-collapse: collapse; }
td, th { border: 1px solid #ccd; padding: .25em .6em; vertical-align: top; }
dt { font-weight: bold; margin-top: .5em; }
a { color: #1a4f9c; }
a.missing-link { color: #a33; text-decoration: underline dotted; }
<xsl:value-of select="$quillmorph.direction.css"/>
    </style>
  </xsl:template>

</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- Lists DocBook writes as layout tables: a vertical simplelist of one
     column is a list, and a revision history a list of revisions, each its
     number and date, then what it changed. A varlistentry that holds a
     block straight, without the listitem DocBook expects (systemd's shared
     variables do), shows it in its item, where it stands: DocBook's own
     template shows the listitem alone, and the block's words were lost;
     words straight in it, or in a list of items, are shown too: in the
     item, above the list. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    exclude-result-prefixes="d">

  <xsl:template match="d:simplelist[(not(@type) or @type = 'vert') and (not(@columns) or @columns = 1)]">
    <ul class="simplelist">
      <xsl:call-template name="id.attribute"/>
      <xsl:for-each select="d:member">
        <li><xsl:apply-templates/></li>
      </xsl:for-each>
    </ul>
  </xsl:template>

  <xsl:template match="d:varlistentry[*[not(self::d:term or self::d:listitem)] or text()[normalize-space()]]">
    <dt>
      <xsl:call-template name="id.attribute"/>
      <xsl:call-template name="anchor"/>
      <xsl:apply-templates select="d:term"/>
    </dt>
    <dd>
      <xsl:apply-templates select="*[not(self::d:term)] | text()[normalize-space()]"/>
    </dd>
  </xsl:template>

  <xsl:template match="d:itemizedlist[text()[normalize-space()]] | d:orderedlist[text()[normalize-space()]]">
    <p>
      <xsl:for-each select="text()[normalize-space()]">
        <xsl:if test="position() > 1"><xsl:text> </xsl:text></xsl:if>
        <xsl:value-of select="normalize-space(.)"/>
      </xsl:for-each>
    </p>
    <xsl:apply-imports/>
  </xsl:template>

  <xsl:template match="d:revhistory">
    <div class="revhistory">
      <xsl:call-template name="id.attribute"/>
      <p class="title">
        <strong>
          <xsl:call-template name="gentext">
            <xsl:with-param name="key" select="'RevHistory'"/>
          </xsl:call-template>
        </strong>
      </p>
      <dl>
        <xsl:for-each select="d:revision">
          <dt>
            <xsl:call-template name="gentext">
              <xsl:with-param name="key" select="'Revision'"/>
            </xsl:call-template>
            <xsl:text> </xsl:text>
            <xsl:apply-templates select="d:revnumber/node()"/>
            <xsl:if test="d:date">
              <xsl:text> — </xsl:text>
              <time><xsl:apply-templates select="d:date/node()"/></time>
            </xsl:if>
            <xsl:for-each select="d:authorinitials | d:author">
              <xsl:text>, </xsl:text>
              <xsl:apply-templates select="."/>
            </xsl:for-each>
          </dt>
          <dd>
            <xsl:apply-templates select="d:revremark/node() | d:revdescription/node()"/>
          </dd>
        </xsl:for-each>
      </dl>
    </div>
  </xsl:template>

</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- Images: found beside the source page, copied beside the output, and
     always given a text alternative: the textobject's phrase or the alt,
     else the file's name, with a warning; a missing image says so in its
     alternative. A width HTML cannot take is dropped with a warning, and an
     image with a caption is a figure. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:images="java:org.vexora.toolboxes.quillmorph.page.PageImages"
    xmlns:urls="java:org.vexora.toolboxes.quillmorph.writer.SafeUrls"
    xmlns:warnings="java:org.vexora.toolboxes.quillmorph.page.StylesheetWarnings"
    exclude-result-prefixes="d images urls warnings">

  <!-- An image with a caption is a figure. -->
  <xsl:template match="d:mediaobject[d:caption]">
    <figure class="mediaobject">
      <xsl:call-template name="id.attribute"/>
      <xsl:call-template name="select.mediaobject"/>
      <figcaption><xsl:apply-templates select="d:caption/node()"/></figcaption>
    </figure>
  </xsl:template>

  <!-- Media on another server become links to their addresses unless
       quillmorph.remote.media allows them (parameters.xsl). -->

  <xsl:template match="d:videoobject | d:audioobject">
    <xsl:variable name="remote" select="*[@fileref and urls:remote(string(@fileref))]"/>
    <xsl:choose>
      <xsl:when test="$remote and $quillmorph.remote.media != 1">
        <xsl:for-each select="$remote">
          <xsl:call-template name="quillmorph.remote.link"/>
        </xsl:for-each>
      </xsl:when>
      <xsl:otherwise><xsl:apply-imports/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The context is the data element with the remote address. -->
  <xsl:template name="quillmorph.remote.link">
    <xsl:variable name="media" select="ancestor::d:mediaobject[1] | ancestor::d:inlinemediaobject[1]"/>
    <xsl:variable name="described">
      <xsl:call-template name="quillmorph.described">
        <xsl:with-param name="media" select="$media"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:value-of select="warnings:remoteMedia(substring-before(local-name(..), 'object'), string(@fileref))"/>
    <a class="remote-media" href="{@fileref}">
      <xsl:choose>
        <xsl:when test="$described != ''"><xsl:value-of select="$described"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="@fileref"/></xsl:otherwise>
      </xsl:choose>
    </a>
  </xsl:template>

  <!-- The text alternative: the alt, the textobject's phrase, or else the
       text of a textobject of other content (an ASCII drawing in a listing). -->
  <xsl:template name="quillmorph.described">
    <xsl:param name="media"/>
    <xsl:choose>
      <xsl:when test="$media/d:alt">
        <xsl:value-of select="normalize-space($media/d:alt[1])"/>
      </xsl:when>
      <xsl:when test="$media/d:textobject/d:phrase">
        <xsl:value-of select="normalize-space($media/d:textobject/d:phrase[1])"/>
      </xsl:when>
      <xsl:when test="$media/d:textobject[normalize-space()]">
        <xsl:value-of select="normalize-space($media/d:textobject[normalize-space()][1])"/>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="d:imagedata[@fileref and not(@format = 'linespecific')]">
    <xsl:if test="*">
      <xsl:value-of select="warnings:imageContentNotWritten(string(@fileref))"/>
    </xsl:if>
    <xsl:choose>
      <xsl:when test="$quillmorph.remote.media != 1 and urls:remote(string(@fileref))">
        <xsl:call-template name="quillmorph.remote.link"/>
      </xsl:when>
      <xsl:otherwise><xsl:call-template name="quillmorph.image"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="quillmorph.image">
    <xsl:variable name="src" select="images:place(string(@fileref))"/>
    <xsl:variable name="media" select="ancestor::d:mediaobject[1] | ancestor::d:inlinemediaobject[1]"/>
    <xsl:variable name="described">
      <xsl:call-template name="quillmorph.described">
        <xsl:with-param name="media" select="$media"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="name">
      <xsl:call-template name="quillmorph.file.name">
        <xsl:with-param name="path" select="string(@fileref)"/>
      </xsl:call-template>
    </xsl:variable>
    <img>
      <xsl:attribute name="src">
        <xsl:choose>
          <xsl:when test="$src != ''"><xsl:value-of select="$src"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="@fileref"/></xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:attribute name="alt">
        <xsl:if test="$src = ''">
          <xsl:call-template name="quillmorph.gentext">
            <xsl:with-param name="key" select="'quillmorph.missing.image'"/>
          </xsl:call-template>
          <xsl:value-of select="@fileref"/>
          <xsl:if test="$described != ''">. </xsl:if>
        </xsl:if>
        <xsl:choose>
          <xsl:when test="$described != ''"><xsl:value-of select="$described"/></xsl:when>
          <xsl:when test="$src != ''">
            <xsl:value-of select="warnings:noAlternative(string(@fileref))"/>
            <xsl:value-of select="$name"/>
          </xsl:when>
        </xsl:choose>
      </xsl:attribute>
      <xsl:if test="$src = ''">
        <xsl:attribute name="class">missing-image</xsl:attribute>
      </xsl:if>
      <xsl:if test="@contentwidth | @width">
        <xsl:variable name="width" select="string((@contentwidth | @width)[1])"/>
        <xsl:choose>
          <xsl:when test="$width != '' and (translate($width, '0123456789', '') = '' or
                          (substring-before($width, 'px') != '' and
                           translate(substring-before($width, 'px'), '0123456789', '') = ''))">
            <xsl:attribute name="width">
              <xsl:value-of select="translate($width, 'px', '')"/>
            </xsl:attribute>
          </xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="warnings:widthNotWritten(string($width), string(@fileref))"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:if>
    </img>
  </xsl:template>

  <xsl:template name="quillmorph.file.name">
    <xsl:param name="path"/>
    <xsl:choose>
      <xsl:when test="contains($path, '/')">
        <xsl:call-template name="quillmorph.file.name">
          <xsl:with-param name="path" select="substring-after($path, '/')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$path"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- Line-kept blocks: a literallayout keeps its lines as the source breaks
     them, so it is a pre, copied as it is written (no <br>, no &nbsp;),
     without the blank lines the source opens and closes it with. A pre
     holds only phrasing content, so one that holds blocks (a listing, a
     synopsis, a table) is a div of its runs of lines, each a pre, and of its
     blocks, each as it is anywhere else. -->
<xsl:stylesheet version="1.0" xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    exclude-result-prefixes="d">

  <!-- What a literallayout holds that is a block, not lines. -->
  <xsl:variable name="quillmorph.literal.blocks"
      select="//d:literallayout/*[self::d:programlisting or self::d:screen or self::d:synopsis
              or self::d:funcsynopsis or self::d:cmdsynopsis or self::d:literallayout or self::d:address
              or self::d:informaltable or self::d:table or self::d:mediaobject or self::d:para or self::d:simpara
              or self::d:itemizedlist or self::d:orderedlist or self::d:variablelist or self::d:blockquote
              or self::d:example or self::d:informalexample]"/>

  <xsl:template match="d:literallayout">
    <xsl:variable name="blocks" select="$quillmorph.literal.blocks"/>
    <xsl:choose>
      <xsl:when test="*[count(. | $blocks) = count($blocks)]">
        <div class="literallayout">
          <xsl:call-template name="id.attribute"/>
          <xsl:call-template name="quillmorph.literal.runs">
            <xsl:with-param name="nodes" select="node()"/>
          </xsl:call-template>
        </div>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="quillmorph.literal.lines">
          <xsl:with-param name="run" select="node()"/>
          <xsl:with-param name="identified" select="1"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Siblings as the lines before the first block, the block, then the rest in the same way. -->
  <xsl:template name="quillmorph.literal.runs">
    <xsl:param name="nodes"/>
    <xsl:variable name="blocks" select="$quillmorph.literal.blocks"/>
    <xsl:variable name="block" select="$nodes[count(. | $blocks) = count($blocks)][1]"/>
    <xsl:choose>
      <xsl:when test="$block">
        <xsl:call-template name="quillmorph.literal.lines">
          <xsl:with-param name="run" select="$block/preceding-sibling::node()[count(. | $nodes) = count($nodes)]"/>
        </xsl:call-template>
        <xsl:apply-templates select="$block"/>
        <xsl:call-template name="quillmorph.literal.runs">
          <xsl:with-param name="nodes" select="$block/following-sibling::node()"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="quillmorph.literal.lines">
          <xsl:with-param name="run" select="$nodes"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- One run of lines as a pre; nothing for a run of blanks. -->
  <xsl:template name="quillmorph.literal.lines">
    <xsl:param name="run"/>
    <xsl:param name="identified" select="0"/>
    <xsl:choose>
      <xsl:when test="$run[self::* or self::text()[normalize-space()]]">
        <pre class="literallayout">
          <xsl:if test="$identified = 1">
            <xsl:call-template name="id.attribute"/>
          </xsl:if>
          <xsl:apply-templates select="$run" mode="quillmorph.literal">
            <xsl:with-param name="run" select="$run"/>
          </xsl:apply-templates>
        </pre>
      </xsl:when>
      <!-- An empty literallayout still holds its id. -->
      <xsl:when test="$identified = 1 and (@xml:id or @id)">
        <div class="literallayout"><xsl:call-template name="id.attribute"/></div>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="node()" mode="quillmorph.literal">
    <xsl:apply-templates select="."/>
  </xsl:template>

  <!-- The run's text without its opening blank lines and closing blanks. -->
  <xsl:template match="text()" mode="quillmorph.literal">
    <xsl:param name="run"/>
    <xsl:variable name="opens" select="not(preceding-sibling::node()[count(. | $run) = count($run)]
                                        [self::* or self::text()[normalize-space()]])"/>
    <xsl:variable name="closes" select="not(following-sibling::node()[count(. | $run) = count($run)]
                                         [self::* or self::text()[normalize-space()]])"/>
    <xsl:variable name="opened">
      <xsl:choose>
        <xsl:when test="$opens">
          <xsl:call-template name="quillmorph.without.blank.lines">
            <xsl:with-param name="text" select="string(.)"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$closes">
        <xsl:call-template name="quillmorph.without.closing.blanks">
          <xsl:with-param name="text" select="string($opened)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$opened"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="quillmorph.without.blank.lines">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '&#10;') and normalize-space(substring-before($text, '&#10;')) = ''">
        <xsl:call-template name="quillmorph.without.blank.lines">
          <xsl:with-param name="text" select="substring-after($text, '&#10;')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="normalize-space($text) = ''"/>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="quillmorph.without.closing.blanks">
    <xsl:param name="text"/>
    <xsl:variable name="last" select="substring($text, string-length($text))"/>
    <xsl:choose>
      <xsl:when test="$text != '' and normalize-space($last) = ''">
        <xsl:call-template name="quillmorph.without.closing.blanks">
          <xsl:with-param name="text" select="substring($text, 1, string-length($text) - 1)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>

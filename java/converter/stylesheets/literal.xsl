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
    xmlns:saxon="http://icl.com/saxon"
    exclude-result-prefixes="d saxon">

  <!-- What a literallayout holds that is a block, not lines: one test,
       compiled once, that picks blocks out of a run of siblings in a single
       pass (saxon:leading stops at the first block), so that the cost of a
       layout grows with its size alone. -->
  <xsl:variable name="quillmorph.literal.block.test"
      select="'self::d:programlisting or self::d:screen or self::d:synopsis
              or self::d:funcsynopsis or self::d:cmdsynopsis or self::d:literallayout or self::d:address
              or self::d:informaltable or self::d:table or self::d:mediaobject or self::d:para or self::d:simpara
              or self::d:itemizedlist or self::d:orderedlist or self::d:variablelist or self::d:blockquote
              or self::d:example or self::d:informalexample'"/>
  <xsl:variable name="quillmorph.literal.block" select="saxon:expression($quillmorph.literal.block.test)"/>
  <xsl:variable name="quillmorph.literal.line"
      select="saxon:expression(concat('not(', $quillmorph.literal.block.test, ')'))"/>

  <xsl:template match="d:literallayout">
    <xsl:choose>
      <xsl:when test="saxon:exists(*, $quillmorph.literal.block)">
        <div class="literallayout">
          <xsl:call-template name="id.attribute"/>
          <!-- The lines before the first block, then each block as it is
               anywhere else followed by the lines up to the next; only
               forward steps, which stop where the run does. -->
          <xsl:call-template name="quillmorph.literal.lines">
            <xsl:with-param name="run" select="saxon:leading(node(), $quillmorph.literal.line)"/>
          </xsl:call-template>
          <xsl:for-each select="*[saxon:exists(., $quillmorph.literal.block)]">
            <xsl:apply-templates select="."/>
            <xsl:call-template name="quillmorph.literal.lines">
              <xsl:with-param name="run" select="saxon:leading(following-sibling::node(), $quillmorph.literal.line)"/>
            </xsl:call-template>
          </xsl:for-each>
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

  <!-- One run of lines as a pre; nothing for a run of blanks. -->
  <xsl:template name="quillmorph.literal.lines">
    <xsl:param name="run"/>
    <xsl:param name="identified" select="0"/>
    <xsl:variable name="written" select="$run[self::* or self::text()[normalize-space()]]"/>
    <xsl:choose>
      <xsl:when test="$written">
        <pre class="literallayout">
          <xsl:if test="$identified = 1">
            <xsl:call-template name="id.attribute"/>
          </xsl:if>
          <xsl:apply-templates select="$run" mode="quillmorph.literal">
            <xsl:with-param name="first" select="$written[1]"/>
            <xsl:with-param name="last" select="$written[last()]"/>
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

  <!-- The run's text without its opening blank lines and closing blanks.
       Text opens the run when nothing written comes before it: it is the
       first written node, or blank with that node next after it (a text
       node's neighbours are never text, so either test takes a step or two). -->
  <!-- Above node()'s template, which has the same default priority: an
       ambiguous match makes Saxon spell out the node's path, a walk over its
       preceding siblings, for every text node. -->
  <xsl:template match="text()" mode="quillmorph.literal" priority="0">
    <xsl:param name="first"/>
    <xsl:param name="last"/>
    <xsl:variable name="blank" select="normalize-space() = ''"/>
    <xsl:variable name="opens" select="generate-id() = generate-id($first) or ($blank and generate-id(
        following-sibling::node()[self::* or self::text()[normalize-space()]][1]) = generate-id($first))"/>
    <xsl:variable name="closes" select="generate-id() = generate-id($last) or ($blank and generate-id(
        preceding-sibling::node()[self::* or self::text()[normalize-space()]][1]) = generate-id($last))"/>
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

  <!-- The text without the blank lines it opens with: its leading blanks up
       to their last line break go. -->
  <xsl:template name="quillmorph.without.blank.lines">
    <xsl:param name="text"/>
    <xsl:variable name="written" select="normalize-space($text)"/>
    <xsl:if test="$written != ''">
      <xsl:variable name="leading" select="substring-before($text, substring($written, 1, 1))"/>
      <xsl:choose>
        <xsl:when test="contains($leading, '&#10;')">
          <xsl:call-template name="quillmorph.after.last.break">
            <xsl:with-param name="text" select="$leading"/>
          </xsl:call-template>
          <xsl:value-of select="substring($text, string-length($leading) + 1)"/>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <!-- What follows the last line break of text, which holds one. Halving
       the text each step keeps the cost linear and the recursion shallow. -->
  <xsl:template name="quillmorph.after.last.break">
    <xsl:param name="text"/>
    <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
    <xsl:variable name="second" select="substring($text, $half + 1)"/>
    <xsl:choose>
      <xsl:when test="string-length($text) &lt;= 1"/>
      <xsl:when test="contains($second, '&#10;')">
        <xsl:call-template name="quillmorph.after.last.break">
          <xsl:with-param name="text" select="$second"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="quillmorph.after.last.break">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
        </xsl:call-template>
        <xsl:value-of select="$second"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The text without the blanks it closes with, found by halving. -->
  <xsl:template name="quillmorph.without.closing.blanks">
    <xsl:param name="text"/>
    <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
    <xsl:variable name="second" select="substring($text, $half + 1)"/>
    <xsl:choose>
      <xsl:when test="string-length($text) &lt;= 1">
        <xsl:if test="normalize-space($text) != ''"><xsl:value-of select="$text"/></xsl:if>
      </xsl:when>
      <xsl:when test="normalize-space($second) = ''">
        <xsl:call-template name="quillmorph.without.closing.blanks">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring($text, 1, $half)"/>
        <xsl:call-template name="quillmorph.without.closing.blanks">
          <xsl:with-param name="text" select="$second"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>

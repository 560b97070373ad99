<?xml version="1.0" encoding="UTF-8"?>
<!-- The page's frame, as help browsers show a command: the head (charset,
     the policy, viewport, "first name — purpose" as the title), the page's
     content as its main landmark with a skip link, the command's names as
     the one h1 followed by its purposes, a small table of contents for pages
     of more than three sections whose every entry lands on its section, and
     admonitions labelled without headings. -->
<xsl:stylesheet version="1.0"
    xmlns="http://www.w3.org/1999/xhtml"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="http://docbook.org/ns/docbook"
    xmlns:warnings="java:org.vexora.toolboxes.quillmorph.page.StylesheetWarnings"
    xmlns:ids="java:org.vexora.toolboxes.quillmorph.page.PageIds"
    exclude-result-prefixes="d warnings ids">

  <xsl:template name="quillmorph.names">
    <xsl:for-each select="/d:refentry/d:refnamediv/d:refname">
      <xsl:if test="position() > 1">, </xsl:if>
      <xsl:call-template name="quillmorph.breakable">
        <xsl:with-param name="text" select="normalize-space(.)"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <!-- A long name (org.freedesktop.systemd1) may break after a ".", "_" or
       "-" on a narrow screen, where a reader expects it, not inside a word.
       The name is halved down to its characters, so that its cost grows
       with its length alone; ends says that a piece ends the name, after
       which no break is written. -->
  <xsl:template name="quillmorph.breakable">
    <xsl:param name="text"/>
    <xsl:param name="ends" select="1"/>
    <xsl:choose>
      <xsl:when test="string-length($text) > 1">
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="quillmorph.breakable">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
          <xsl:with-param name="ends" select="0"/>
        </xsl:call-template>
        <xsl:call-template name="quillmorph.breakable">
          <xsl:with-param name="text" select="substring($text, $half + 1)"/>
          <xsl:with-param name="ends" select="$ends"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
        <xsl:if test="$ends = 0 and $text != '' and contains('._-', $text)"><wbr/></xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The words of text that fit in room characters, and an ellipsis when some do not. -->
  <xsl:template name="quillmorph.shortened">
    <xsl:param name="text"/>
    <xsl:param name="room"/>
    <xsl:choose>
      <xsl:when test="string-length($text) &lt;= $room"><xsl:value-of select="$text"/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="quillmorph.first.words">
          <xsl:with-param name="words" select="concat($text, ' ')"/>
          <xsl:with-param name="room" select="$room - 1"/>
        </xsl:call-template>
        <xsl:text>…</xsl:text>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="quillmorph.first.words">
    <xsl:param name="words"/>
    <xsl:param name="room"/>
    <xsl:param name="taken" select="''"/>
    <xsl:variable name="next" select="substring-before($words, ' ')"/>
    <xsl:variable name="longer" select="concat($taken, substring(' ', 1, string-length($taken)), $next)"/>
    <xsl:choose>
      <xsl:when test="$next != '' and string-length($longer) &lt;= $room">
        <xsl:call-template name="quillmorph.first.words">
          <xsl:with-param name="words" select="substring-after($words, ' ')"/>
          <xsl:with-param name="room" select="$room"/>
          <xsl:with-param name="taken" select="$longer"/>
        </xsl:call-template>
      </xsl:when>
      <!-- A first word longer than the room is cut. -->
      <xsl:when test="$taken = ''"><xsl:value-of select="substring($next, 1, $room)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$taken"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="head.content">
    <xsl:param name="node" select="."/>
    <meta charset="utf-8"/>
    <!-- A help page loads nothing but its own CSS, images and media: no
         script, plugin, frame, form, font, style sheet or connection,
         whatever the page smuggles in, and nothing from another server
         unless the converter's setting allows remote media. Links are free. -->
    <xsl:variable name="remote">
      <xsl:if test="$quillmorph.remote.media = 1"> http: https:</xsl:if>
    </xsl:variable>
    <meta http-equiv="Content-Security-Policy"
        content="default-src 'none'; style-src 'unsafe-inline'; img-src 'self' file: data:{$remote}; media-src 'self' file:{$remote}; form-action 'none'; base-uri 'none'"/>
    <meta name="viewport" content="width=device-width, initial-scale=1"/>
    <!-- The first name stands for the page: a tab or a bookmark shows no list of ten. The
         title stays within 70 characters, as a tab and a search result show it: the purpose
         is cut at a word, with an ellipsis; the page's own heading says it whole. -->
    <xsl:variable name="name" select="normalize-space(/d:refentry/d:refnamediv[1]/d:refname[1])"/>
    <title>
      <xsl:value-of select="$name"/>
      <xsl:if test="/d:refentry/d:refnamediv/d:refpurpose">
        <xsl:text> — </xsl:text>
        <xsl:call-template name="quillmorph.shortened">
          <xsl:with-param name="text" select="normalize-space(/d:refentry/d:refnamediv/d:refpurpose)"/>
          <xsl:with-param name="room" select="70 - string-length($name) - 3"/>
        </xsl:call-template>
      </xsl:if>
    </title>
  </xsl:template>

  <!-- Remarks are notes for the page's authors, not its readers (show.comments is 0). -->
  <xsl:template match="d:remark">
    <xsl:value-of select="warnings:remarkNotPublished()"/>
  </xsl:template>

  <!-- The page's content is its main landmark. -->
  <xsl:template match="d:refentry">
    <main>
      <xsl:apply-imports/>
    </main>
  </xsl:template>

  <!-- Every part that the contents list names can be linked to: DocBook
       writes ids only for parts that have one in the source. -->
  <xsl:template name="id.attribute">
    <xsl:param name="node" select="."/>
    <xsl:param name="conditional" select="1"/>
    <xsl:if test="$conditional = 0 or $node/@id or $node/@xml:id
                  or $node[self::d:refsynopsisdiv or self::d:refsection or self::d:refsect1
                           or self::d:refsect2 or self::d:refsect3 or self::d:section]">
      <xsl:attribute name="id">
        <xsl:call-template name="object.id">
          <xsl:with-param name="object" select="$node"/>
        </xsl:call-template>
      </xsl:attribute>
    </xsl:if>
  </xsl:template>

  <!-- DocBook's id for a part without one, from its position (id-1.2), is
       never an id the page holds itself: the page's own keeps its name, and
       ours (the skip link's and the contents' targets among them) moves on. -->
  <xsl:template name="object.id">
    <xsl:param name="object" select="."/>
    <xsl:choose>
      <xsl:when test="$object/@id"><xsl:value-of select="$object/@id"/></xsl:when>
      <!-- An id the page holds twice: the first keeps it (links land there), the others are numbered. -->
      <xsl:when test="$object/@xml:id">
        <xsl:for-each select="$object">
          <xsl:choose>
            <xsl:when test="generate-id(key('id', @xml:id)[1]) = generate-id()">
              <xsl:value-of select="@xml:id"/>
            </xsl:when>
            <xsl:otherwise><xsl:value-of select="ids:later(generate-id(), string(@xml:id))"/></xsl:otherwise>
          </xsl:choose>
        </xsl:for-each>
      </xsl:when>
      <xsl:otherwise>
        <xsl:for-each select="$object">
          <xsl:call-template name="quillmorph.free.id">
            <xsl:with-param name="id" select="ids:numbered()"/>
          </xsl:call-template>
        </xsl:for-each>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="quillmorph.free.id">
    <xsl:param name="id"/>
    <xsl:choose>
      <xsl:when test="key('id', $id)">
        <xsl:call-template name="quillmorph.free.id">
          <xsl:with-param name="id" select="concat($id, '-')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$id"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- One header for the page however many refnamediv it has: every name in
       the h1, with the manual's volume as a reader of man pages knows it
       (systemctl(1)), then a line per refnamediv, and what the refmeta says
       of the manual, the source and its version. -->
  <xsl:template match="d:refnamediv">
    <xsl:variable name="divisions" select="../d:refnamediv"/>
    <xsl:variable name="meta" select="../d:refmeta"/>
    <xsl:if test="not(preceding-sibling::d:refnamediv)">
      <header class="refnamediv">
        <xsl:call-template name="id.attribute"/>
        <h1>
          <xsl:call-template name="quillmorph.names"/>
          <xsl:if test="normalize-space($meta/d:manvolnum) != ''">
            <span class="manvolnum">(<xsl:value-of select="normalize-space($meta/d:manvolnum)"/>)</span>
          </xsl:if>
        </h1>
        <xsl:for-each select="$divisions[d:refpurpose]">
          <p class="refpurpose">
            <xsl:if test="count($divisions) > 1">
              <xsl:for-each select="d:refname">
                <xsl:if test="position() > 1">, </xsl:if>
                <xsl:value-of select="normalize-space(.)"/>
              </xsl:for-each>
              <xsl:text> — </xsl:text>
            </xsl:if>
            <xsl:apply-templates select="d:refpurpose/node()"/>
          </p>
        </xsl:for-each>
        <xsl:variable name="manual" select="normalize-space($meta/d:refmiscinfo[@class = 'manual'])"/>
        <xsl:variable name="source" select="normalize-space(concat($meta/d:refmiscinfo[@class = 'source'], ' ',
                                                                   $meta/d:refmiscinfo[@class = 'version']))"/>
        <xsl:if test="$manual != '' or $source != ''">
          <p class="refmiscinfo">
            <xsl:value-of select="$manual"/>
            <xsl:if test="$manual != '' and $source != ''"> · </xsl:if>
            <xsl:value-of select="$source"/>
          </p>
        </xsl:if>
      </header>
      <xsl:call-template name="quillmorph.contents"/>
    </xsl:if>
  </xsl:template>

  <!-- The page's sections, and a page of many sections their subsections too: a long page is read
       from its contents. -->
  <xsl:template name="quillmorph.contents">
    <xsl:variable name="sections" select="../d:refsynopsisdiv | ../d:refsection | ../d:refsect1"/>
    <xsl:if test="count($sections) > 3">
      <xsl:call-template name="quillmorph.skip.link">
        <xsl:with-param name="first" select="$sections[1]"/>
      </xsl:call-template>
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
              <xsl:variable name="subsections" select="d:refsection | d:refsect2"/>
              <xsl:if test="$subsections">
                <ul>
                  <xsl:for-each select="$subsections">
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
              </xsl:if>
            </li>
          </xsl:for-each>
        </ul>
      </nav>
    </xsl:if>
  </xsl:template>

  <!-- Past the contents list to the first section, for keyboard users;
       shown only when it has the focus. -->
  <xsl:template name="quillmorph.skip.link">
    <xsl:param name="first"/>
    <a class="skip-link">
      <xsl:attribute name="href">
        <xsl:text>#</xsl:text>
        <xsl:call-template name="object.id">
          <xsl:with-param name="object" select="$first"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:call-template name="quillmorph.gentext">
        <xsl:with-param name="key" select="'quillmorph.skip.link'"/>
      </xsl:call-template>
    </a>
  </xsl:template>

  <!-- An admonition's label is not a heading (the outline would fill with
       "Note"); a titled one says its kind before its title. -->
  <xsl:template name="nongraphical.admonition">
    <div>
      <xsl:call-template name="common.html.attributes">
        <xsl:with-param name="inherit" select="1"/>
      </xsl:call-template>
      <xsl:call-template name="id.attribute"/>
      <p class="title">
        <strong>
          <xsl:call-template name="gentext">
            <xsl:with-param name="key">
              <xsl:choose>
                <xsl:when test="self::d:warning">Warning</xsl:when>
                <xsl:when test="self::d:caution">Caution</xsl:when>
                <xsl:when test="self::d:tip">Tip</xsl:when>
                <xsl:when test="self::d:important">Important</xsl:when>
                <xsl:otherwise>Note</xsl:otherwise>
              </xsl:choose>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:if test="d:title or d:info/d:title">
            <xsl:text>: </xsl:text>
            <xsl:apply-templates select="(d:title | d:info/d:title)[1]/node()"/>
          </xsl:if>
        </strong>
      </p>
      <xsl:apply-templates/>
    </div>
  </xsl:template>

</xsl:stylesheet>

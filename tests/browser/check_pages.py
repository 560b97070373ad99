#!/usr/bin/python3
"""Converts help pages through vexora, validates them and checks them in a real browser.

The pages must be valid HTML5 under html-validate. Then Debian's Chromium
runs headless and is driven through the DevTools protocol: each equation must
be MathML with a layout box, each image must have loaded (a missing one only
says so in its text alternative and its class), each link to a sibling page (all but those
marked as missing) must name a file that exists, code must run left to right
in a right-to-left page, every #fragment must land on an element of its
page, the h1 must be the command's names, the first opening the title, highlighted
tokens must have their own colour, inline code the text's size, every kind
of text must reach WCAG AA contrast in the light and the dark scheme, and at
a 375-pixel-wide window nothing may scroll sideways but code blocks (at 1280
pixels nothing at all, and a code block or table too wide for the text column
takes the window's width before it scrolls), and
printed (pdftotext of Chromium's PDF) every word of every table cell is
kept and nothing scrolls.

No page runs script: with the page's Content-Security-Policy taken out,
none of the payloads a page smuggled in runs, and no link or image has an
address whose scheme would run script; with the policy in, a script and an
event handler planted by hand in a converted page do not run either. No
page brings markup of its own: what a page includes or writes as inline
SVG neither navigates nor restyles, frames or loads anything.

    check_pages.py --vexora VEXORA --output DIR --validator HTML_VALIDATE --config JSON PAGE.xml...
"""

import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

import websocket


def convert(vexora, output_dir, pages):
    statements = "\n".join(
        'XMLConvert5("%s", "%s")' % (page, os.path.join(output_dir, os.path.basename(page)[:-4] + ".html"))
        for page in pages)
    run = subprocess.run([vexora], input=statements, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("vexora failed:\n" + run.stderr)


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    sys.exit("no chromium on PATH")


class Browser:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="quillmorph-chromium-")
        command = [chromium(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--user-data-dir=" + self.profile, "--remote-debugging-port=0", "--window-size=1024,768",
                   "about:blank"]
        if os.geteuid() == 0:
            # Chromium refuses to start as root with its sandbox on.
            command.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                sys.exit("chromium did not start")
            time.sleep(0.05)
        with open(port_file) as lines:
            port = lines.readline().strip()
        with urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port) as answer:
            target = next(t for t in json.load(answer) if t["type"] == "page")
        self.socket = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=30)
        self.next_id = 0
        self.send("Page.enable")

    def send(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        return self.wait_for(lambda message: message.get("id") == self.next_id)

    def wait_for(self, matches):
        while True:
            message = json.loads(self.socket.recv())
            if matches(message):
                if "error" in message:
                    sys.exit("DevTools: %s" % message["error"])
                return message

    def width(self, pixels):
        self.send("Emulation.setDeviceMetricsOverride", width=pixels, height=800, deviceScaleFactor=1, mobile=True)

    def scheme(self, name):
        self.send("Emulation.setEmulatedMedia", features=[{"name": "prefers-color-scheme", "value": name}])

    def open(self, path):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": "Page.navigate",
                                     "params": {"url": "file://" + urllib.parse.quote(path)}}))
        self.wait_for(lambda message: message.get("method") == "Page.loadEventFired")

    def pdf(self):
        """The open page printed to PDF, as Chromium prints it (letter, default margins)."""
        answer = self.send("Page.printToPDF", printBackground=False)
        return base64.b64decode(answer["result"]["data"])

    def evaluate(self, expression):
        answer = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        result = answer["result"]
        if "exceptionDetails" in result:
            sys.exit("script failed: %s" % result["exceptionDetails"])
        return result["result"]["value"]

    def close(self):
        self.socket.close()
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


PAGE_FACTS = """(async () => {
  await Promise.all([...document.images].map(image => image.decode().catch(() => null)));
  const box = element => { const r = element.getBoundingClientRect(); return [r.width, r.height]; };
  return {
    maths: [...document.querySelectorAll('math')].map(math => ({
      namespace: math.namespaceURI, box: box(math)})),
    images: [...document.images].map(image => ({
      src: image.getAttribute('src'), missing: image.classList.contains('missing-image'), width: image.naturalWidth})),
    // A link to an id that no page holds is marked so, and warned about.
    links: [...document.querySelectorAll('a[href]:not(.missing-link)')].map(link => link.getAttribute('href')),
    ids: [...document.querySelectorAll('[id]')].map(element => element.id),
    directions: [...document.querySelectorAll('pre, code')].map(code => getComputedStyle(code).direction),
    rtl: document.documentElement.dir === 'rtl',
    // The names, without the manual's volume that follows them.
    h1: [...document.querySelectorAll('h1')].map(h1 => {
      const names = h1.cloneNode(true);
      names.querySelectorAll('.manvolnum').forEach(volume => volume.remove());
      return names.textContent.trim();
    }),
    // Each prototype's parameters: none past its right edge, each line's first under the first.
    prototypes: [...document.querySelectorAll('p.funcprototype')].map(prototype => {
      const edge = prototype.getBoundingClientRect().right;
      const parameters = [...prototype.querySelectorAll('.paramdef')].map(parameter => parameter.getBoundingClientRect());
      const first = parameters.length ? parameters[0].left : 0;
      return {text: prototype.textContent, cut: parameters.some(box => box.right > edge + 1),
              misaligned: parameters.some(box => box.left < first - 1)};
    }),
    title: document.title,
    tokens: [...document.querySelectorAll('pre [class^="hl-"]')].map(token => ({
      kind: token.className,
      own: getComputedStyle(token).color !== getComputedStyle(token.closest('pre')).color})),
    codeSizes: [...document.querySelectorAll('p code')].map(code =>
      [getComputedStyle(code).fontSize, getComputedStyle(code.closest('p')).fontSize]),
  };
})()"""

# The WCAG contrast of each kind of text against the background it is drawn on.
CONTRASTS = """(() => {
  const channel = value => { const c = value / 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
  const rgba = text => text.match(/[\\d.]+/g).map(Number);
  const luminance = ([r, g, b]) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
  const background = element => {
    for (let node = element; node; node = node.parentElement) {
      const color = rgba(getComputedStyle(node).backgroundColor);
      if (color.length < 4 || color[3] > 0) return color;
    }
    return rgba(getComputedStyle(document.documentElement).backgroundColor);
  };
  const kinds = 'p, a, .refpurpose, code, pre, [class^="hl-"], h1, h2, dt, ' +
    '.note > .title, .tip > .title, .important > .title, .caution > .title, .warning > .title, caption';
  const seen = {};
  for (const element of document.querySelectorAll(kinds)) {
    const kind = element.className ? element.tagName.toLowerCase() + '.' + element.className : element.tagName.toLowerCase();
    const [text, back] = [luminance(rgba(getComputedStyle(element).color)), luminance(background(element))];
    const ratio = (Math.max(text, back) + 0.05) / (Math.min(text, back) + 0.05);
    seen[kind] = Math.min(seen[kind] || Infinity, ratio);
  }
  return seen;
})()"""

# What sticks out sideways at the present width, code blocks and the tables
# that scroll inside their own box left aside.
OVERFLOW = """(() => {
  const width = document.documentElement.clientWidth;
  const inside = element => element.closest('pre, .table-contents, .informaltable, .cmdsynopsis, math');
  const wide = [...document.body.querySelectorAll('*')].filter(element =>
    !inside(element) && element.getBoundingClientRect().right > width + 1);
  return {scrolls: document.documentElement.scrollWidth > width,
          wide: wide.slice(0, 5).map(element => element.tagName + '.' + element.className)};
})()"""

# The prototypes with a parameter past their right edge, as an expression the page scripts below share.
CUT_PROTOTYPES_SCRIPT = """[...document.querySelectorAll('p.funcprototype')].filter(prototype => {
    const edge = prototype.getBoundingClientRect().right;
    return [...prototype.querySelectorAll('.paramdef')].some(parameter => parameter.getBoundingClientRect().right > edge + 1);
  }).map(prototype => prototype.textContent)"""

# At a wide window: the page still does not scroll sideways, no prototype is cut, and a listing,
# table or equation that scrolls inside its box has first taken the window's width.
WIDE = """(() => {
  const width = document.documentElement.clientWidth;
  const boxes = [...document.querySelectorAll('pre, .table-contents, .informaltable, math[display="block"]')];
  return {scrolls: document.documentElement.scrollWidth > width, cut: """ + CUT_PROTOTYPES_SCRIPT + """,
          cramped: boxes.filter(box => box.scrollWidth > box.clientWidth + 1
                                       && box.getBoundingClientRect().width < width - 80)
                        .map(box => box.tagName + '.' + box.className)};
})()"""

# At a narrow window: a table that scrolls sideways, scrolled to its end, still shows its caption from
# its first word.
CAPTIONS = """(() => [...document.querySelectorAll('.table-contents')]
  .filter(box => box.scrollWidth > box.clientWidth + 1 && box.querySelector('caption'))
  .map(box => {
    box.scrollLeft = document.documentElement.dir === 'rtl' ? -box.scrollWidth : box.scrollWidth;
    const shown = box.getBoundingClientRect();
    const words = (box.querySelector('caption .caption-text') || box.querySelector('caption')).getBoundingClientRect();
    return {caption: box.querySelector('caption').textContent,
            hidden: document.documentElement.dir === 'rtl' ? words.right > shown.right + 1 : words.left < shown.left - 1};
  }))()"""

# In the dark scheme every image has a backdrop of its own: a drawing's black lines on nothing stay seen.
IMAGE_BACKDROPS = """[...document.querySelectorAll('.mediaobject img, .inlinemediaobject img')]
  .filter(image => /rgba\\(0, 0, 0, 0\\)|transparent/.test(getComputedStyle(image).backgroundColor))
  .map(image => image.getAttribute('src'))"""

# An option in running text on one line: a box split across lines has more than one rectangle.
SPLIT_OPTIONS = """[...document.querySelectorAll('p .option-whole')]
  .filter(option => option.getClientRects().length > 1).map(option => option.textContent)"""

# The rows whose cells' first lines do not stand level: a cell that opens with a paragraph keeps its
# margin above the others' words.
UNEVEN_ROWS = """[...document.querySelectorAll('tr')].filter(row => {
    const tops = [...row.cells].map(cell => {
      const words = document.createRange();
      words.selectNodeContents(cell);
      const first = words.getClientRects()[0];
      return first ? first.top : null;
    }).filter(top => top !== null);
    return tops.length > 1 && Math.max(...tops) - Math.min(...tops) > 2;
  }).map(row => row.textContent.trim().slice(0, 40))"""

# Block equations that would scroll up and down: their box scrolls sideways only.
VERTICAL_SCROLLS = """[...document.querySelectorAll('math[display="block"]')]
  .filter(math => getComputedStyle(math).overflowY !== 'hidden' && getComputedStyle(math).overflowY !== 'visible')
  .map(math => math.textContent.trim().slice(0, 40))"""

# Boxes that scroll sideways without the shadow that says so at the edge they scroll past.
SHADOWLESS = """[...document.querySelectorAll('pre, .cmdsynopsis, .table-contents, .informaltable')]
  .filter(box => box.scrollWidth > box.clientWidth + 1
                 && !getComputedStyle(box).backgroundImage.includes('radial-gradient'))
  .map(box => box.tagName + '.' + box.className)"""

MATHML = "http://www.w3.org/1998/Math/MathML"

# What ran, and every address whose scheme a browser would run.
SCRIPT_FACTS = """(() => ({
  ran: window.ran === undefined ? null : String(window.ran),
  addresses: [...document.querySelectorAll('[href], [src]')]
    .map(element => element.href || element.src)
    .filter(address => address && !/^(https?|mailto|ftp|file):/.test(new URL(address, location.href).protocol + ':'))
}))()"""

POLICY = """<meta http-equiv="Content-Security-Policy" """
PLANTED = """<script>window.ran = 'planted script'</script><img src="x" onerror="window.ran = 'planted handler'">"""


# What a page smuggled in that would navigate, restyle, frame or load, a moment after it loaded.
REACH_FACTS = """new Promise(done => setTimeout(done, 300)).then(() => ({
  location: location.href,
  hidden: !document.querySelector('main') || getComputedStyle(document.querySelector('main')).display === 'none',
  foreign: [...document.querySelectorAll('body script, body style, body meta, body link, base, iframe, frame, ' +
    'object, embed, form, template, svg, [srcdoc]')].map(element => element.tagName.toLowerCase()),
  loaded: performance.getEntriesByType('resource').map(entry => entry.name).filter(name => !name.startsWith('file:')),
}))"""


def reach(browser, path):
    """What the page at path, without its policy, brings in of its own."""
    facts = browser.evaluate(REACH_FACTS)
    problems = ["the page holds %s" % element for element in facts["foreign"]]
    if facts["location"] != "file://" + urllib.parse.quote(path):
        problems.append("the page navigated to %s" % facts["location"])
    if facts["hidden"]:
        problems.append("the page's main content is hidden")
    problems += ["the page loaded %s" % name for name in facts["loaded"]]
    return problems


# The words of every table cell, which print must keep, and what would
# scroll or clip on paper.
PRINTED_FACTS = """(() => ({
  words: [...document.querySelectorAll('td, th')].flatMap(cell => cell.textContent.split(/\\s+/)).filter(word => word),
  // A listing's source line that paper wraps goes on indented: its first line's later rows start further in.
  unmarked: [...document.querySelectorAll('pre')].filter(listing => {
    const text = listing.textContent, end = text.indexOf('\\n');
    const range = document.createRange();
    range.setStart(listing, 0);
    const walker = document.createTreeWalker(listing, NodeFilter.SHOW_TEXT);
    let seen = 0, node;
    const stop = end < 0 ? text.length : end;
    while ((node = walker.nextNode()) && seen + node.length < stop) seen += node.length;
    if (!node) return false;
    range.setEnd(node, stop - seen);
    const rows = [...range.getClientRects()].filter(box => box.width > 0);
    const top = Math.min(...rows.map(box => box.top));
    const first = rows.filter(box => box.top < top + 2), later = rows.filter(box => box.top >= top + 2);
    return later.length > 0 && Math.min(...later.map(box => box.left)) < Math.min(...first.map(box => box.left)) + 8;
  }).map(listing => listing.textContent.slice(0, 40)),
  // On paper too, no prototype's parameter past its right edge.
  cutPrototypes: """ + CUT_PROTOTYPES_SCRIPT + """,
  scrolling: [...document.querySelectorAll('math, pre, table, .table-contents, .informaltable, .funcsynopsis')]
    .filter(element => getComputedStyle(element).overflowX !== 'visible').map(element => element.tagName.toLowerCase()),
}))()"""


def printed(browser):
    """What the open page loses in print: table words missing from the PDF's text, boxes that scroll."""
    browser.send("Emulation.setEmulatedMedia", media="print")
    try:
        facts = browser.evaluate(PRINTED_FACTS)
    finally:
        browser.send("Emulation.setEmulatedMedia", media="")
    problems = ["in print, a %s scrolls" % kind for kind in sorted(set(facts["scrolling"]))]
    problems += ["in print, the prototype %r is cut" % text for text in facts["cutPrototypes"]]
    problems += ["in print, the listing %r goes on unindented where its line wraps" % text
                 for text in facts["unmarked"]]
    if facts["words"]:
        text = subprocess.run(["pdftotext", "-", "-"], input=browser.pdf(), capture_output=True, check=True).stdout
        # The PDF's text runs a wrapped cell's lines among its neighbours' and may drop a space.
        kept = "".join(text.decode("utf-8", "replace").split())
        # A word that a narrow column breaks after its hyphen is kept in two pieces.
        lost = sorted(set(word for word in facts["words"]
                          if any(piece not in kept for piece in re.split(r"(?<=-)(?=.)", word))))
        if lost:
            problems.append("print loses %s" % ", ".join(lost[:8]))
    return problems


def scripts(browser, path):
    """What script the page at path runs without its policy, and whether its policy holds."""
    problems = []
    with open(path, encoding="utf-8") as page:
        html = page.read()
    if POLICY not in html:
        return ["the page carries no Content-Security-Policy"]
    start = html.index(POLICY)
    bare = os.path.join(os.path.dirname(path), ".without-policy-" + os.path.basename(path))
    planted = os.path.join(os.path.dirname(path), ".planted-" + os.path.basename(path))
    with open(bare, "w", encoding="utf-8") as page:
        page.write(html[:start] + html[html.index(">", start) + 1:])
    head = html.index("</head>")
    with open(planted, "w", encoding="utf-8") as page:
        page.write(html[:head] + PLANTED + html[head:])
    try:
        browser.open(bare)
        problems += reach(browser, bare)
        facts = browser.evaluate(SCRIPT_FACTS)
        if facts["ran"]:
            problems.append("without its policy, the page ran %s" % facts["ran"])
        for address in facts["addresses"]:
            problems.append("an address would run script: %s" % address)
        browser.open(planted)
        ran = browser.evaluate(SCRIPT_FACTS)["ran"]
        if ran:
            problems.append("the policy let %s run" % ran)
    finally:
        os.remove(bare)
        os.remove(planted)
    return problems


def check(path, facts):
    problems = []
    for math in facts["maths"]:
        if math["namespace"] != MATHML or min(math["box"]) <= 0:
            problems.append("an equation is not rendered as MathML: %s" % math)
    for image in facts["images"]:
        if image["width"] <= 0 and not image["missing"]:
            problems.append("the image %s did not load" % image["src"])
    for href in facts["links"]:
        target = urllib.parse.urlsplit(href)
        if target.scheme:
            continue
        fragment = urllib.parse.unquote(target.fragment)
        if not target.path:
            if fragment and fragment not in facts["ids"]:
                problems.append("the link %s lands on no element of the page" % href)
            continue
        linked = os.path.join(os.path.dirname(path), urllib.parse.unquote(target.path))
        if not os.path.isfile(linked):
            problems.append("the link %s names no file" % href)
        elif fragment:
            with open(linked, encoding="utf-8") as page:
                if ('id="%s"' % fragment) not in page.read():
                    problems.append("the link %s lands on no element of its page" % href)
    if facts["rtl"] and any(direction != "ltr" for direction in facts["directions"]):
        problems.append("code is not left to right: %s" % facts["directions"])
    if len(facts["h1"]) != 1 or not facts["title"].startswith(facts["h1"][0].split(", ")[0] + " — "):
        problems.append("the h1 %s does not begin with the name that opens the title %r" % (facts["h1"], facts["title"]))
    for token in facts["tokens"]:
        if not token["own"]:
            problems.append("a highlighted %s has the listing's colour" % token["kind"])
    for prototype in facts["prototypes"]:
        if prototype["cut"] or prototype["misaligned"]:
            problems.append("the prototype %r is %s" % (prototype["text"],
                            "cut" if prototype["cut"] else "not aligned under its first parameter"))
    for code, text in facts["codeSizes"]:
        if code != text:
            problems.append("inline code is %s in text of %s" % (code, text))
    return problems


def validate(validator, config, output_dir, pages):
    run = subprocess.run([validator, "--config", config] + pages, capture_output=True, text=True)
    print("html-validate: %s (%d pages)" % ("ok" if run.returncode == 0 else "FAILED", len(pages)))
    if run.returncode != 0:
        print(run.stdout + run.stderr)
    return run.returncode == 0


def main():
    options = argparse.ArgumentParser()
    options.add_argument("--vexora", required=True)
    options.add_argument("--output", required=True)
    options.add_argument("--validator", required=True)
    options.add_argument("--config", required=True)
    options.add_argument("pages", nargs="+")
    arguments = options.parse_args()
    os.makedirs(arguments.output, exist_ok=True)
    convert(arguments.vexora, arguments.output, arguments.pages)
    converted = [os.path.abspath(os.path.join(arguments.output, os.path.basename(page)[:-4] + ".html"))
                 for page in arguments.pages]
    failed = not validate(arguments.validator, arguments.config, arguments.output, converted)
    browser = Browser()
    try:
        for path in converted:
            browser.width(1024)
            browser.open(path)
            facts = browser.evaluate(PAGE_FACTS)
            problems = check(path, facts) + printed(browser) + scripts(browser, path)
            for scheme in ("light", "dark"):
                browser.scheme(scheme)
                browser.open(path)
                for kind, ratio in browser.evaluate(CONTRASTS).items():
                    # WCAG AA for normal text.
                    if ratio < 4.5:
                        problems.append("%s text %s has a contrast of %.2f:1" % (scheme, kind, ratio))
                if scheme == "dark":
                    problems += ["in the dark scheme the image %s has no backdrop" % src
                                 for src in browser.evaluate(IMAGE_BACKDROPS)]
            browser.scheme("light")
            browser.width(1280)
            browser.open(path)
            wide = browser.evaluate(WIDE)
            problems += ["the option %r breaks across lines at 1280 pixels" % text
                         for text in browser.evaluate(SPLIT_OPTIONS)]
            if wide["scrolls"]:
                problems.append("the page scrolls sideways at 1280 pixels")
            problems += ["the prototype %r is cut at 1280 pixels" % text for text in wide["cut"]]
            problems += ["the cells of the row %r do not begin level at 1280 pixels" % text
                         for text in browser.evaluate(UNEVEN_ROWS)]
            problems += ["the block equation %r may scroll up and down" % text
                         for text in browser.evaluate(VERTICAL_SCROLLS)]
            if wide["cramped"]:
                problems.append("these scroll in the text column at 1280 pixels: %s" % wide["cramped"])
            browser.width(375)
            browser.open(path)
            overflow = browser.evaluate(OVERFLOW)
            if overflow["scrolls"]:
                problems.append("the page scrolls sideways at 375 pixels: %s" % overflow["wide"])
            problems += ["the option %r breaks across lines at 375 pixels" % text
                         for text in browser.evaluate(SPLIT_OPTIONS)]
            problems += ["the %s scrolls at 375 pixels without the shadow at its edge" % box
                         for box in browser.evaluate(SHADOWLESS)]
            for table in browser.evaluate(CAPTIONS):
                if table["hidden"]:
                    problems.append("the caption %r scrolls out of view at 375 pixels" % table["caption"])
            print("%s: %s (%d equations, %d images, %d links, %d highlighted tokens)" % (
                os.path.basename(path), "FAILED" if problems else "ok", len(facts["maths"]),
                len(facts["images"]), len(facts["links"]), len(facts["tokens"])))
            for problem in problems:
                print("  " + problem)
            failed = failed or bool(problems)
    finally:
        browser.close()
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Converts help pages through vexora and checks them in a real browser.

Debian's Chromium runs headless and is driven through the DevTools protocol:
each equation must be MathML with a layout box, each image must have loaded
(a missing one only says so in its text alternative), each link to a sibling
page (all but those marked as missing) must name a file that exists, and code must run left to right in a
right-to-left page.

    check_pages.py VEXORA OUTPUT_DIR PAGE.xml...
"""

import json
import os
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

    def open(self, path):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": "Page.navigate",
                                     "params": {"url": "file://" + urllib.parse.quote(path)}}))
        self.wait_for(lambda message: message.get("method") == "Page.loadEventFired")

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
      src: image.getAttribute('src'), alt: image.alt, width: image.naturalWidth})),
    // A link to an id that no page holds is marked so, and warned about.
    links: [...document.querySelectorAll('a[href]:not(.missing-link)')].map(link => link.getAttribute('href')),
    directions: [...document.querySelectorAll('pre, code')].map(code => getComputedStyle(code).direction),
    rtl: document.documentElement.dir === 'rtl',
  };
})()"""

MATHML = "http://www.w3.org/1998/Math/MathML"


def check(path, facts):
    problems = []
    for math in facts["maths"]:
        if math["namespace"] != MATHML or min(math["box"]) <= 0:
            problems.append("an equation is not rendered as MathML: %s" % math)
    for image in facts["images"]:
        if image["width"] <= 0 and not image["alt"].startswith("Missing image: "):
            problems.append("the image %s did not load" % image["src"])
    for href in facts["links"]:
        target = urllib.parse.urlsplit(href)
        if target.scheme or not target.path:
            continue
        if not os.path.isfile(os.path.join(os.path.dirname(path), urllib.parse.unquote(target.path))):
            problems.append("the link %s names no file" % href)
    if facts["rtl"] and any(direction != "ltr" for direction in facts["directions"]):
        problems.append("code is not left to right: %s" % facts["directions"])
    return problems


def main():
    vexora, output_dir, pages = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(output_dir, exist_ok=True)
    convert(vexora, output_dir, pages)
    browser = Browser()
    failed = False
    try:
        for page in pages:
            path = os.path.abspath(os.path.join(output_dir, os.path.basename(page)[:-4] + ".html"))
            browser.open(path)
            facts = browser.evaluate(PAGE_FACTS)
            problems = check(path, facts)
            print("%s: %s (%d equations, %d images, %d links)" % (
                os.path.basename(path), "FAILED" if problems else "ok",
                len(facts["maths"]), len(facts["images"]), len(facts["links"])))
            for problem in problems:
                print("  " + problem)
            failed = failed or bool(problems)
    finally:
        browser.close()
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

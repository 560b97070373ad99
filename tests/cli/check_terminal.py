#!/usr/bin/env python3
"""The vexora command as a person runs it: at its prompt, on a terminal.

Ctrl-C is typed as the terminal's interrupt character, so that the terminal
sends SIGINT to the foreground process as it does for a user. Each case
types lines and control characters and checks what the session wrote,
printed and exited with.
"""
import argparse
import glob
import os
import pty
import select
import shutil
import sys
import time

CTRL_C = b"\x03"
CTRL_D = b"\x04"


class Terminal:
    """vexora on a pseudo-terminal, with what it printed so far."""

    def __init__(self, vexora, environment):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ.update(environment)
            os.execv(vexora, [vexora])
        self.printed = b""

    def read_until(self, text, timeout=60.0):
        """Reads until text appears after what was read before, or timeout seconds pass."""
        start = len(self.printed)
        end = time.monotonic() + timeout
        while text.encode() not in self.printed[start:] and time.monotonic() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    chunk = os.read(self.fd, 4096)
                except OSError:
                    return
                if not chunk:
                    return
                self.printed += chunk

    def type(self, data):
        os.write(self.fd, data)

    def end(self, timeout=60.0):
        """Types end of input and returns the exit status."""
        self.type(CTRL_D)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.read_until("\0", 0.1)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid != 0:
                return os.waitstatus_to_exitcode(status)
        os.kill(self.pid, 9)
        return "did not end"


def long_page(folder):
    path = os.path.join(folder, "long.xml")
    with open(path, "w", encoding="utf-8") as page:
        page.write('<refentry xmlns="http://docbook.org/ns/docbook" version="5.0"><refnamediv><refname>long'
                   '</refname><refpurpose>a long page</refpurpose></refnamediv><refsection><title>Text</title>')
        page.write("".join("<para>paragraph %d</para>" % index for index in range(200000)))
        page.write("</refsection></refentry>\n")
    return path


def convert(source, output):
    return 'XMLConvert5("%s", "%s")' % (source, output)


def wait_for_temporary(folder, timeout=60.0):
    end = time.monotonic() + timeout
    while not glob.glob(os.path.join(folder, ".quillmorph-*.tmp")) and time.monotonic() < end:
        time.sleep(0.01)


def ctrl_c_during_a_conversion(vexora, environment, examples, folder):
    """Ctrl-C stops the conversion; the next line's two conversions both run; end of input is status 0."""
    page = long_page(folder)
    terminal = Terminal(vexora, environment)
    terminal.read_until("--> ")
    terminal.type((convert(page, os.path.join(folder, "long.html")) + "\n").encode())
    wait_for_temporary(folder)
    terminal.type(CTRL_C)
    terminal.read_until("--> ")
    terminal.type((convert(os.path.join(examples, "hypot.xml"), os.path.join(folder, "a.html")) + "; "
                   + convert(os.path.join(examples, "besselj.xml"), os.path.join(folder, "b.html")) + "\n").encode())
    terminal.read_until("--> ")
    status = terminal.end()
    problems = []
    if status != 0:
        problems.append("status %s, not 0" % status)
    for name in ("a.html", "b.html"):
        if not os.path.exists(os.path.join(folder, name)):
            problems.append(name + " was not written")
    if os.path.exists(os.path.join(folder, "long.html")):
        problems.append("the stopped page was written")
    if glob.glob(os.path.join(folder, ".quillmorph-*.tmp")):
        problems.append("a temporary file is left")
    stopped = "The conversion of %s was stopped, as it was interrupted; the output is left as it was." % page
    if stopped.encode() not in terminal.printed:
        problems.append("the stop was not said")
    return problems, terminal.printed


def ctrl_c_at_an_idle_prompt(vexora, environment, examples, folder):
    """Ctrl-C with nothing running asks again; the session goes on and ends with status 0."""
    terminal = Terminal(vexora, environment)
    terminal.read_until("--> ")
    terminal.type(CTRL_C)
    terminal.read_until("--> ")
    terminal.type((convert(os.path.join(examples, "hypot.xml"), os.path.join(folder, "a.html")) + "\n").encode())
    terminal.read_until("--> ")
    status = terminal.end()
    problems = []
    if status != 0:
        problems.append("status %s, not 0" % status)
    if not os.path.exists(os.path.join(folder, "a.html")):
        problems.append("the line after Ctrl-C did not run")
    if terminal.printed.count(b"--> ") < 3:
        problems.append("Ctrl-C did not ask again")
    return problems, terminal.printed


CASES = [ctrl_c_during_a_conversion, ctrl_c_at_an_idle_prompt]


# What ctest counts as a test that could not run here (SKIP_RETURN_CODE).
SKIPPED = 77


def main():
    try:
        for end in os.openpty():
            os.close(end)
    except OSError as error:
        print("check_terminal: skipped, as no pseudo-terminal can be opened here (%s)" % error)
        return SKIPPED
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--vexora", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--docbook", required=True)
    parser.add_argument("--work", required=True)
    arguments = parser.parse_args()
    environment = {"LC_ALL": "C", "LANGUAGE": "", "VEXORA_DOCBOOK_XSL": arguments.docbook,
                   "VEXORA_JAVA_OPTIONS": "-Xcheck:jni", "TERM": "dumb"}
    failed = 0
    for case in CASES:
        folder = os.path.join(arguments.work, case.__name__)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        problems, printed = case(arguments.vexora, environment, arguments.examples, folder)
        print("%s: %s" % (case.__name__, "; ".join(problems) if problems else "ok"))
        if problems:
            failed += 1
            print(printed.decode("utf-8", "replace"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

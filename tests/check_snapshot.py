#!/usr/bin/python3
"""The compiled-stylesheet snapshot is a pure optimisation.

Every page converts to the same bytes with the snapshot as without it; a
snapshot whose key is stale (a stylesheet of a copied DocBook tree touched),
a truncated file and a corrupt file each make the converter compile, with
the same output again.

    check_snapshot.py --vexora VEXORA --java JAVA --classpath CP --snapshot FILE --work DIR PAGE.xml...
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys

DOCBOOK = "/usr/share/xml/docbook/stylesheet/docbook-xsl-ns"


def convert(options, output, snapshot, docbook=DOCBOOK):
    """Converts every page into output in one vexora run; returns what it reported."""
    os.makedirs(output, exist_ok=True)
    statements = "\n".join('XMLConvert5("%s", "%s")' % (page, os.path.join(output, os.path.basename(page)[:-4] + ".html"))
                           for page in options.pages)
    run = subprocess.run([options.vexora, "--snapshot", snapshot, "--docbook-xsl", docbook,
                          "-J", "-Dquillmorph.snapshot.report=true"],
                         input=statements, capture_output=True, text=True)
    reports = [line for line in run.stderr.splitlines() if line.startswith("quillmorph: ")
               and ("snapshot" in line or "compiled stylesheets" in line)]
    if len(reports) != 1:
        sys.exit("expected one report of the stylesheets, got:\n" + run.stderr)
    return reports[0]


def same_pages(options, one, other):
    names = [os.path.basename(page)[:-4] + ".html" for page in options.pages]
    _, mismatch, errors = filecmp.cmpfiles(one, other, names, shallow=False)
    return mismatch + errors


def main():
    parser = argparse.ArgumentParser()
    for name in ("--vexora", "--java", "--classpath", "--snapshot", "--work"):
        parser.add_argument(name, required=True)
    parser.add_argument("pages", nargs="+")
    options = parser.parse_args()
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    failed = False

    def expect(what, report, wanted, output):
        nonlocal failed
        differing = same_pages(options, os.path.join(options.work, "compiled"), output)
        ok = wanted in report and not differing
        print("%s: %s (%s)" % (what, "ok" if ok else "FAILED", report))
        if differing:
            print("  pages that differ from compiling: %s" % differing)
        failed = failed or not ok

    compiled = convert(options, os.path.join(options.work, "compiled"), os.path.join(options.work, "none.snapshot"))
    expect("without a snapshot", compiled, "is not used, as it does not exist", os.path.join(options.work, "compiled"))
    snapshot_output = os.path.join(options.work, "snapshot")
    expect("with the built snapshot", convert(options, snapshot_output, options.snapshot),
           "compiled stylesheets read from", snapshot_output)

    # A copy of the DocBook tree, its own snapshot, then one stylesheet touched.
    docbook = os.path.join(options.work, "docbook-xsl-ns")
    shutil.copytree(DOCBOOK, docbook, symlinks=True)
    copied_snapshot = os.path.join(options.work, "copied.snapshot")
    subprocess.run([options.java, "-cp", options.classpath, "-Dquillmorph.docbook.xsl=" + docbook,
                    "org.vexora.toolboxes.quillmorph.StylesheetSnapshot", copied_snapshot], check=True)
    fresh_output = os.path.join(options.work, "copied")
    expect("with a snapshot of the copied tree", convert(options, fresh_output, copied_snapshot, docbook),
           "compiled stylesheets read from", fresh_output)
    common = os.path.join(docbook, "common", "common.xsl")
    os.utime(common, (os.stat(common).st_atime, os.stat(common).st_mtime + 60))
    stale_output = os.path.join(options.work, "stale")
    expect("with a stale key", convert(options, stale_output, copied_snapshot, docbook),
           "have changed since it was made", stale_output)

    with open(options.snapshot, "rb") as whole:
        data = whole.read()
    truncated = os.path.join(options.work, "truncated.snapshot")
    with open(truncated, "wb") as part:
        part.write(data[:len(data) // 2])
    truncated_output = os.path.join(options.work, "truncated")
    expect("with a truncated snapshot", convert(options, truncated_output, truncated),
           "could not be read", truncated_output)
    corrupt = os.path.join(options.work, "corrupt.snapshot")
    with open(corrupt, "wb") as damaged:
        middle = len(data) // 2
        damaged.write(data[:middle] + bytes(byte ^ 0x5A for byte in data[middle:middle + 4096]) + data[middle + 4096:])
    corrupt_output = os.path.join(options.work, "corrupt")
    expect("with a corrupt snapshot", convert(options, corrupt_output, corrupt), "could not be read", corrupt_output)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

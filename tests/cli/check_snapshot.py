#!/usr/bin/python3
"""The compiled-stylesheet snapshot is a pure optimisation.

Every page converts to the same bytes with the snapshot as without it; a
snapshot whose key is stale (a stylesheet of a copied DocBook tree edited, its time kept,
the converter's jar changed), a truncated file, a corrupt one and one whose
header claims more than it holds each make the converter compile, with the
same output again. So does a snapshot that is not trusted like code: a file
writable by its group or others, one of another user, one below a directory
of another user or that others may write (unless it is sticky and what lies
in it is the user's), on any folder up to the root.

    check_snapshot.py --vexora VEXORA --java JAVA --classpath CP --snapshot FILE --docbook DIR --work DIR PAGE.xml...
"""

import argparse
import filecmp
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import zipfile



def convert(options, output, snapshot, docbook=None, classpath=None):
    """Converts every page into output in one vexora run; returns what it reported."""
    os.makedirs(output, exist_ok=True)
    statements = "\n".join('XMLConvert5("%s", "%s")' % (page, os.path.join(output, os.path.basename(page)[:-4] + ".html"))
                           for page in options.pages)
    command = [options.vexora, "--snapshot", snapshot, "--docbook-xsl", docbook or options.docbook,
               "-J", "-Dquillmorph.snapshot.report=true"]
    if classpath:
        command += ["--classpath", classpath]
    run = subprocess.run(command, input=statements, capture_output=True, text=True)
    reports = [line for line in run.stderr.splitlines() if line.startswith("quillmorph: ")
               and ("snapshot" in line or "compiled stylesheets" in line)
               and not line.startswith("quillmorph: the first page took") and "DocBook's schema" not in line]
    if len(reports) != 1:
        sys.exit("expected one report of the stylesheets, got:\n" + run.stderr)
    return reports[0]


def documents_taken(options, snapshot):
    """What the first page, an English one, says of the documents built ahead of it."""
    english = next(page for page in options.pages if 'xml:lang="en"' in open(page, encoding="utf-8").read())
    run = subprocess.run([options.vexora, "--snapshot", snapshot, "--docbook-xsl", options.docbook,
                          "-J", "-Dquillmorph.snapshot.report=true",
                          "-e", 'XMLConvert5("%s", "%s")' % (english, os.path.join(options.work, "english.html"))],
                         capture_output=True, text=True)
    taken = [line for line in run.stderr.splitlines() if line.startswith("quillmorph: the first page took")
             or "DocBook's schema" in line]
    return " / ".join(taken)


def header_length(data):
    """Bytes before the payload: magic and key (Java's writeUTF), the modules, length and checksum."""
    at = 0
    for _ in range(2):
        at += 2 + int.from_bytes(data[at:at + 2], "big")
    count = int.from_bytes(data[at:at + 4], "big")
    at += 4
    for _ in range(count):
        at += 2 + int.from_bytes(data[at:at + 2], "big")
    return at + 12


def same_pages(options, one, other):
    names = [os.path.basename(page)[:-4] + ".html" for page in options.pages]
    _, mismatch, errors = filecmp.cmpfiles(one, other, names, shallow=False)
    return mismatch + errors


def main():
    parser = argparse.ArgumentParser()
    for name in ("--vexora", "--java", "--classpath", "--snapshot", "--docbook", "--work"):
        parser.add_argument(name, required=True)
    parser.add_argument("pages", nargs="+")
    options = parser.parse_args()
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    failed = False

    def expect(what, report, wanted, output):
        nonlocal failed
        differing = same_pages(options, os.path.join(options.work, "compiled"), output)
        # Every snapshot here is named (--snapshot): one that is not used is said as a warning, whatever
        # the report setting, so the reason alone (which a report line holds too) does not tell.
        said = report.startswith("quillmorph: warning: ") if "is not used" in wanted else True
        ok = wanted in report and not differing and said
        print("%s: %s (%s)" % (what, "ok" if ok else "FAILED", report))
        if differing:
            print("  pages that differ from compiling: %s" % differing)
        failed = failed or not ok

    compiled = convert(options, os.path.join(options.work, "compiled"), os.path.join(options.work, "none.snapshot"))
    expect("without a snapshot", compiled, "is not used, as it does not exist", os.path.join(options.work, "compiled"))
    snapshot_output = os.path.join(options.work, "snapshot")
    expect("with the built snapshot", convert(options, snapshot_output, options.snapshot),
           "compiled stylesheets read from", snapshot_output)

    # The documents built ahead are the ones an English first page reads (a page of
    # another language reads its own language's words instead of English).
    # DocBook's schema comes from the snapshot beside the stylesheet's when that one is used.
    for what, snapshot, schema in (("with the built snapshot", options.snapshot, "DocBook's schema read from"),
                                   ("compiling", os.path.join(options.work, "none.snapshot"), None)):
        said = documents_taken(options, snapshot)
        ok = "took all" in said and (schema in said if schema else "DocBook's schema" not in said)
        print("an English first page takes every document built ahead of it, %s: %s (%s)"
              % (what, "ok" if ok else "FAILED", said))
        failed = failed or not ok

    # A copy of the DocBook tree, its own snapshot, then one stylesheet touched.
    docbook = os.path.join(options.work, "docbook-xsl-ns")
    shutil.copytree(options.docbook, docbook, symlinks=True)
    copied_snapshot = os.path.join(options.work, "copied.snapshot")
    subprocess.run([options.java, "-cp", options.classpath, "-Dquillmorph.docbook.xsl=" + docbook,
                    "org.vexora.toolboxes.quillmorph.SnapshotMaker", copied_snapshot], check=True)
    fresh_output = os.path.join(options.work, "copied")
    expect("with a snapshot of the copied tree", convert(options, fresh_output, copied_snapshot, docbook),
           "compiled stylesheets read from", fresh_output)
    # A same-size edit that keeps the file's time, as touch -r does: only its bytes tell.
    common = os.path.join(docbook, "common", "common.xsl")
    times = (os.stat(common).st_atime, os.stat(common).st_mtime)
    with open(common, "r+b") as module:
        text = module.read()
        module.seek(0)
        module.write(text.replace(b"<!-- ", b"<!--.", 1))
    os.utime(common, times)
    stale_output = os.path.join(options.work, "stale")
    expect("with a stale key", convert(options, stale_output, copied_snapshot, docbook),
           "have changed since it was made", stale_output)

    # The converter's jar changed, its snapshot not.
    jar = next(part for part in options.classpath.split(":") if part.endswith("quillmorph.jar"))
    changed_jar = os.path.join(options.work, "changed", "quillmorph.jar")
    os.makedirs(os.path.dirname(changed_jar))
    shutil.copy(jar, changed_jar)
    with zipfile.ZipFile(changed_jar, "a") as archive:
        archive.writestr("changed.txt", "a jar rebuilt without its snapshot\n")
    changed_output = os.path.join(options.work, "changed-jar")
    expect("with a changed converter jar", convert(options, changed_output, options.snapshot,
                                                   classpath=options.classpath.replace(jar, changed_jar)),
           "have changed since it was made", changed_output)

    with open(options.snapshot, "rb") as whole:
        data = whole.read()

    def snapshot(name, content=data, directory=options.work):
        """A snapshot with content in directory, beside a copy of the built list of its classes."""
        os.makedirs(directory, exist_ok=True)
        path = os.path.join(directory, name + ".snapshot")
        with open(path, "wb") as file:
            file.write(content)
        shutil.copy(options.snapshot + ".classes", path + ".classes")
        return path

    def case(what, path, wanted):
        output = os.path.join(options.work, "out-" + os.path.basename(os.path.dirname(path)) + "-"
                              + os.path.basename(path))
        expect(what, convert(options, output, path), wanted, output)

    case("with a truncated snapshot", snapshot("truncated", data[:len(data) // 2]), "its header claims a payload")
    middle = len(data) // 2
    case("with a corrupt snapshot",
         snapshot("corrupt", data[:middle] + bytes(byte ^ 0x5A for byte in data[middle:middle + 4096]) + data[middle + 4096:]),
         "its checksum does not match")
    # The payload's length is the int before the checksum, twelve bytes before the payload.
    huge = bytearray(data)
    length_at = header_length(data) - 12
    huge[length_at:length_at + 4] = (0x7FFFFFFF).to_bytes(4, "big")
    case("with a huge length in the header", snapshot("huge", bytes(huge)), "its header claims a payload of 2147483647")

    for mode, wanted in ((0o664, "writable by its group or by others"), (0o646, "writable by its group or by others")):
        path = snapshot("mode-%o" % mode)
        os.chmod(path, mode)
        case("with a snapshot of mode %o" % mode, path, wanted)
    writable = os.path.join(options.work, "writable")
    path = snapshot("in-writable", directory=writable)
    os.chmod(writable, 0o777)
    case("in a directory others may write", path, "its directory %s is writable by others" % writable)
    sticky = os.path.join(options.work, "sticky")
    path = snapshot("in-sticky", directory=sticky)
    os.chmod(sticky, 0o1777)
    case("the user's own in a sticky directory", path, "compiled stylesheets read from")
    # Every folder up to the root counts: one that others may write, or another
    # user's, lets the path be swapped between the check and the read.
    above = os.path.join(options.work, "above-writable")
    path = snapshot("below-writable", directory=os.path.join(above, "sub"))
    os.chmod(above, 0o777)
    case("below a folder others may write", path, "its directory %s is writable by others" % above)
    if os.stat("/tmp").st_mode & 0o1002 == 0o1002:
        in_tmp = tempfile.mkdtemp(prefix="quillmorph-snapshot-", dir="/tmp")
        try:
            case("in the user's own folder in the sticky /tmp", snapshot("in-tmp", directory=in_tmp),
                 "compiled stylesheets read from")
        finally:
            shutil.rmtree(in_tmp)
    if os.geteuid() == 0:
        owned = os.path.join(options.work, "above-owned")
        path = snapshot("below-owned", directory=os.path.join(owned, "sub"))
        os.chown(owned, pwd.getpwnam("nobody").pw_uid, -1)
        case("below a folder of another user", path, "its directory %s belongs to nobody, not to root" % owned)
        path = snapshot("of-another", directory=os.path.join(options.work, "other"))
        os.chown(path, pwd.getpwnam("nobody").pw_uid, -1)
        case("of another user", path, "it belongs to nobody, not to root")
        path = snapshot("of-another-in-sticky", directory=sticky)
        os.chown(path, pwd.getpwnam("nobody").pw_uid, -1)
        case("of another user in a sticky directory", path, "it belongs to nobody")
        classes = snapshot("list-of-another", directory=os.path.join(options.work, "list")) + ".classes"
        os.chown(classes, pwd.getpwnam("nobody").pw_uid, -1)
        case("with a list of classes of another user", classes[:-len(".classes")],
             "its list of classes %s is not trusted: it belongs to nobody" % classes)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

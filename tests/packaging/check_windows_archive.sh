#!/bin/sh
# Makes the Windows ZIP with CPack, unpacks it and checks what it holds and
# the import and export tables of its DLLs.
#   check_windows_archive.sh BUILD_DIR SOURCE_DIR WORK_DIR OBJDUMP
set -eu
build=$1 source=$2 work=$3 objdump=$4

rm -rf "$work"
mkdir -p "$work/unpacked"
(cd "$build" && cpack -G ZIP -B "$work" >/dev/null)
archive=$(ls "$work"/quillmorph-*-win32.zip)
(cd "$work/unpacked" && cmake -E tar xf "$archive")
root=$(ls -d "$work"/unpacked/*)
listing=$(cd "$root" && find . -type f | sed 's|^\./||' | grep -v '^share/doc/quillmorph/examples/' | sort | tr '\n' ' ')
expected="bin/libintl-8.dll bin/libquillmorph.dll bin/libvexora.dll bin/quillmorph.dll share/doc/quillmorph/README.md share/locale/fr/LC_MESSAGES/quillmorph.mo "
if [ "$listing" != "$expected" ]; then
  echo "FAILED: $archive holds '$listing', expected '$expected'"
  exit 1
fi
echo "ok: $(basename "$archive") holds $listing"
exec sh "$source/tests/packaging/check_library_tables.sh" pe "$objdump" "$root/bin/libquillmorph.dll" "$root/bin/quillmorph.dll"

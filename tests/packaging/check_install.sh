#!/bin/sh
# Installs the build into a prefix, moves the installed tree elsewhere and
# converts the examples with its vexora, in English and in French; the tree
# must not refer to the build or the source tree.
#   check_install.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -eu
build=$1 source=$2 work=$3
failed=0
fail() { echo "FAILED: $*"; failed=1; }

rm -rf "$work"
mkdir -p "$work/out"
cmake --install "$build" --prefix "$work/prefix" --strip >/dev/null
mv "$work/prefix" "$work/moved"
tree=$work/moved
examples=$tree/share/doc/quillmorph/examples

# Only the installed tree: no setting from the environment.
run() { env -u VEXORA_MODULE -u VEXORA_CLASSPATH -u VEXORA_LOCALEDIR -u VEXORA_DOCBOOK_XSL -u VEXORA_SNAPSHOT "$@"; }
statements=""
for page in "$examples"/*.xml; do
  statements="$statements XMLConvert5(\"$page\", \"$work/out/$(basename "$page" .xml).html\");"
done
if run env LC_ALL=C "$tree/bin/vexora" -e "$statements" >"$work/english.log" 2>&1; then
  grep -q '<h1>hypot</h1>' "$work/out/hypot.html" || fail "hypot.html has no h1"
  ls "$work/out/images/"hypot-*.svg >/dev/null 2>&1 || fail "the image of hypot.html was not copied"
  echo "ok: the moved tree converts $(find "$work/out" -maxdepth 1 -name '*.html' | wc -l) examples"
else
  fail "the moved tree's vexora failed: $(cat "$work/english.log")"
fi
run env LC_ALL=fr_FR.UTF-8 LANGUAGE= "$tree/bin/vexora" -e 'XMLConvert5("absent.xml", "absent.html")' \
  >"$work/french.log" 2>&1 || true
if grep -q "erreur lors de la conversion du fichier de documentation absent.xml" "$work/french.log"; then
  echo "ok: the moved tree speaks French"
else
  fail "no French message: $(cat "$work/french.log")"
fi

while IFS= read -r file; do
  if grep -q -F -e "$build" -e "$source" "$file"; then
    fail "$file refers to the build or source tree"
  fi
  if readelf -h "$file" >/dev/null 2>&1; then
    paths=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    # shellcheck disable=SC2016 # $ORIGIN is the loader's, not the shell's
    case "$paths" in *'$ORIGIN'*) ;; *) fail "$file has no \$ORIGIN run path: '$paths'" ;; esac
  fi
done <<EOF
$(find "$tree" -type f)
EOF
[ "$failed" = 0 ] && echo "ok: nothing in the installed tree refers to $source"
exit $failed

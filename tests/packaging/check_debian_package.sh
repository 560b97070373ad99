#!/bin/sh
# Makes the Debian package with CPack, installs it with apt and converts an
# example with the installed vexora; nothing it installs may refer to the
# build or the source tree. Installing needs root: elsewhere the package is
# only made and listed.
#   check_debian_package.sh BUILD_DIR SOURCE_DIR
set -eu
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
work=$build/package-check
rm -rf "$work"
mkdir -p "$work/out"
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
package=$(ls "$work"/quillmorph_*.deb)
echo "made $(basename "$package"): $(dpkg-deb -f "$package" Depends)"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing the package needs root"
  exit 0
fi
env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >/dev/null
trap 'env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quillmorph >/dev/null' EXIT
env -u VEXORA_MODULE -u VEXORA_CLASSPATH -u VEXORA_LOCALEDIR -u VEXORA_DOCBOOK_XSL -u VEXORA_SNAPSHOT LC_ALL=C \
  /usr/bin/vexora -e "XMLConvert5(\"/usr/share/doc/quillmorph/examples/hypot.xml\", \"$work/out/hypot.html\")"
grep -q '<h1>hypot</h1>' "$work/out/hypot.html"
for file in $(dpkg -L quillmorph); do
  [ -f "$file" ] || continue
  if grep -q -F -e "$build" -e "$source" "$file"; then
    echo "FAILED: $file refers to the build or source tree"
    exit 1
  fi
done
echo "ok: the installed package converts, and refers to no build or source path"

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

# The snapshot the package wrote is used, and follows an upgrade of the
# stylesheets (here: a module's bytes changed, then Debian's trigger; the
# module is put back as it was, time and all).
snapshot_report() {
  env -u VEXORA_MODULE -u VEXORA_CLASSPATH -u VEXORA_LOCALEDIR -u VEXORA_DOCBOOK_XSL -u VEXORA_SNAPSHOT LC_ALL=C \
    /usr/bin/vexora -J -Dquillmorph.snapshot.report=true \
    -e "XMLConvert5(\"/usr/share/doc/quillmorph/examples/hypot.xml\", \"$work/out/hypot.html\")" 2>&1
}
snapshot_report | grep -q "compiled stylesheets read from /usr/bin/../share/quillmorph/java/quillmorph.snapshot" || {
  echo "FAILED: the installed snapshot is not used"; snapshot_report; exit 1; }
docbook=$(sed -n '1s/^interest-noawait //p' "$build/debian/triggers")
module=$docbook/common/common.xsl
kept=$work/common.xsl.kept
cp -p "$module" "$kept"
trap 'cp -p "$kept" "$module"; env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quillmorph >/dev/null' EXIT
echo '<!-- an upgrade -->' >>"$module"
snapshot_report | grep -q "have changed since it was made" || { echo "FAILED: a changed module kept the snapshot"; exit 1; }
dpkg-trigger --no-await "$docbook"
dpkg --triggers-only --pending >/dev/null
snapshot_report | grep -q "compiled stylesheets read from" || {
  echo "FAILED: the trigger did not write the snapshot again"; snapshot_report; exit 1; }
cp -p "$kept" "$module"
echo "ok: the package's snapshot is used and follows the stylesheets' upgrades"
[ -s /usr/share/quillmorph/java/vexora.jsa ] || { echo "FAILED: the package made no class-data archive"; exit 1; }
loaded=$(env -u VEXORA_MODULE -u VEXORA_CLASSPATH -u VEXORA_LOCALEDIR -u VEXORA_DOCBOOK_XSL -u VEXORA_SNAPSHOT LC_ALL=C \
  /usr/bin/vexora -J -Xlog:class+load=info \
  -e "XMLConvert5(\"/usr/share/doc/quillmorph/examples/hypot.xml\", \"$work/out/hypot.html\")")
case "$loaded" in
  *"shared objects file (top)"*) ;;
  *) echo "FAILED: the installed vexora does not use its class-data archive"; exit 1 ;;
esac
echo "ok: the installed vexora uses the class-data archive the package trained"
for file in $(dpkg -L quillmorph); do
  [ -f "$file" ] || continue
  if grep -q -F -e "$build" -e "$source" "$file"; then
    echo "FAILED: $file refers to the build or source tree"
    exit 1
  fi
done
echo "ok: the installed package converts, and refers to no build or source path"
env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quillmorph >/dev/null
trap 'cp -p "$kept" "$module"' EXIT
if [ -e /usr/share/quillmorph ]; then
  echo "FAILED: removing the package leaves /usr/share/quillmorph behind"
  exit 1
fi
echo "ok: removing the package leaves nothing behind"

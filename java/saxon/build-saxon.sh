#!/bin/sh
# Builds Saxon 6.5.5 from Debian's source package of libsaxon-java, with
# Debian's own patches and ours (buffer-sizes.patch, void-elements.patch and top-level-array.patch,
# each saying why), as Debian builds it: saxon.jar without the JDOM bridge.
#   build-saxon.sh WORK_DIR JAR JAVAC JAR_TOOL PATCH...
# apt-get source needs a deb-src entry, which scripts/setup adds.
set -eu
work=$1 jar=$2 javac=$3 jar_tool=$4
shift 4

mkdir -p "$work"
cd "$work"
if ! ls libsaxon-java_*.orig.tar.gz >/dev/null 2>&1 || ! ls libsaxon-java_*.debian.tar.* >/dev/null 2>&1; then
  apt-get source --download-only libsaxon-java >download.log 2>&1 || {
    cat download.log >&2
    echo "build-saxon: apt-get source libsaxon-java failed; scripts/setup adds the deb-src entry it needs" >&2
    exit 1
  }
fi
rm -rf source debian classes
mkdir source classes
tar xzf "$(ls libsaxon-java_*.orig.tar.gz | head -n 1)" -C source --strip-components=1
tar xf "$(ls libsaxon-java_*.debian.tar.* | head -n 1)"
cd source
while read -r debian_patch; do
  case "$debian_patch" in ''|'#'*) continue ;; esac
  patch -p1 -s <"../debian/patches/$debian_patch"
done <../debian/patches/series
for ours in "$@"; do
  patch -p1 -s <"$ours"
done
find src -name '*.java' ! -path 'src/com/icl/saxon/jdom/*' >../sources.txt
"$javac" -nowarn --release 8 -encoding ISO-8859-1 -sourcepath src -d ../classes @../sources.txt 2>../javac.log || {
  cat ../javac.log >&2
  exit 1
}
cp -r src/META-INF ../classes/
cp ../debian/MANIFEST.MF ../classes/META-INF/
cd ../classes
"$jar_tool" -cfM "$jar.tmp" .
mv "$jar.tmp" "$jar"

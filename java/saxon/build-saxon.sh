#!/bin/sh
# Builds Saxon 6.5.5 from Debian's source package of libsaxon-java, with
# Debian's own patches and ours (the PATCH arguments, in order, each saying
# why), as Debian builds it: saxon.jar without the JDOM bridge.
#   build-saxon.sh WORK_DIR JAR JAVAC JAR_TOOL PATCH...
# apt-get source needs a deb-src entry, which scripts/setup adds.
set -eu
work=$1 jar=$2 javac=$3 jar_tool=$4
shift 4

# The source our patches were made against, and whose pages the tests expect: Debian 12's.
version=1:6.5.5-13
orig=libsaxon-java_6.5.5.orig.tar.gz
orig_sha256=7b6dae595e579167e1952f2cd89aa13f4bc77274f9e5e8671cf844d0935bd154
packaging=libsaxon-java_6.5.5-13.debian.tar.xz
packaging_sha256=93297ffb4a04789b8cf17beb799b01f2ca6e83b8c3f8b898c82096fca54d4cb1

mkdir -p "$work"
cd "$work"
if [ ! -f "$orig" ] || [ ! -f "$packaging" ]; then
  apt-get source --download-only "libsaxon-java=$version" >download.log 2>&1 || {
    cat download.log >&2
    echo "build-saxon: apt-get source libsaxon-java=$version failed; scripts/setup adds the deb-src entry it needs" >&2
    exit 1
  }
fi
printf '%s  %s\n%s  %s\n' "$orig_sha256" "$orig" "$packaging_sha256" "$packaging" | sha256sum --check --quiet || {
  echo "build-saxon: the source of libsaxon-java $version is not the one the build was made for" >&2
  exit 1
}
rm -rf source debian classes
mkdir source classes
tar xzf "$orig" -C source --strip-components=1
tar xf "$packaging"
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

#!/bin/sh
# Cross-builds GNU gettext's libintl for 32-bit Windows from Debian's source
# package of gettext: libintl-8.dll, its import library and libintl.h.
#   build-libintl.sh WORK_DIR PREFIX HOST
# Debian ships no MinGW build of it. The upstream tarball of the source
# package is built as it is: Debian's patches concern the tools, and applying
# them would ask for the autotools to regenerate the build files.
set -eu
work=$1 prefix=$2 host=$3

mkdir -p "$work" "$prefix/bin" "$prefix/lib" "$prefix/include"
cd "$work"
if ! ls gettext_*.orig.tar.* >/dev/null 2>&1; then
  apt-get source --download-only gettext >download.log 2>&1 || {
    cat download.log >&2
    echo "build-libintl: apt-get source gettext failed; scripts/setup --cross adds the deb-src entry it needs" >&2
    exit 1
  }
fi
tarball=$(ls gettext_*.orig.tar.* | head -n 1)
source=$(basename "$tarball" | sed 's/^gettext_\(.*\)\.orig\.tar\..*$/gettext-\1/')
rm -rf "$source"
tar xf "$tarball"
cd "$source/gettext-runtime"
./configure --host="$host" --enable-shared --disable-static --disable-java --disable-csharp \
  --disable-libasprintf --disable-openmp --quiet >"$work/configure.log" 2>&1 || {
  tail -n 30 "$work/configure.log" >&2
  exit 1
}
make -C intl -j"$(nproc)" >"$work/make.log" 2>&1 || {
  tail -n 30 "$work/make.log" >&2
  exit 1
}
cp intl/.libs/libintl-8.dll "$prefix/bin/"
cp intl/.libs/libintl.dll.a "$prefix/lib/"
cp intl/libintl.h "$prefix/include/"

#!/bin/sh
# Checks what the two libraries export and import.
#   check_library_tables.sh elf NM BRIDGE_SO GATEWAY_SO
#   check_library_tables.sh pe OBJDUMP BRIDGE_DLL GATEWAY_DLL
set -eu
format=$1 tool=$2 bridge=$3 gateway=$4
failed=0

expect() { # what, actual, expected
  if [ "$2" = "$3" ]; then echo "ok: $1: $2"; else echo "FAILED: $1: '$2', expected '$3'"; failed=1; fi
}

words() { sort | tr '\n' ' ' | sed 's/ $//'; }

if [ "$format" = elf ]; then
  exports() { "$tool" -D --defined-only "$1" | awk '$2 ~ /^[TDBRVW]$/ {print $3}' | words; }
  expect "exports of $bridge" "$(exports "$bridge")" "quillmorph"
  expect "exports of $gateway" "$(exports "$gateway")" "quillmorph_ vex_quillmorph"
  needed=$(objdump -p "$gateway" | awk '/NEEDED/ {print $2}' | grep -c '^libquillmorph.so$' || true)
  expect "$gateway needs libquillmorph.so" "$needed" "1"
else
  exports() { "$tool" -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | words; }
  # Member names that $1 imports from the DLL named $2.
  imports() {
    "$tool" -p "$1" | awk -v dll="$2" '
      /DLL Name:/ { current = $3; next }
      /^[[:space:]]*$/ { current = "" }
      current == dll && $1 ~ /^[0-9a-f]+$/ && NF >= 3 { print $NF }' | words
  }
  dlls() { "$tool" -p "$1" | awk '/DLL Name:/ {print $3}' | words; }
  expect "exports of $bridge" "$(exports "$bridge")" "quillmorph"
  expect "exports of $gateway" "$(exports "$gateway")" "quillmorph_ vex_quillmorph"
  expect "$gateway imports from libquillmorph.dll" "$(imports "$gateway" libquillmorph.dll)" "quillmorph"
  for library in "$bridge" "$gateway"; do
    # GNU gettext's libintl exports gettext under its own name.
    expect "$library imports gettext from libintl-8.dll" \
      "$(imports "$library" libintl-8.dll | tr ' ' '\n' | grep -cx 'libintl_gettext' || true)" "1"
    foreign=$(dlls "$library" | tr ' ' '\n' | grep -viE '^(kernel32|msvcrt|libvexora|libquillmorph|libintl-8)\.dll$' | words || true)
    expect "DLLs $library needs beyond the system, the host, libintl and the module" "$foreign" ""
  done
fi
exit $failed

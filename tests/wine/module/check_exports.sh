#!/usr/bin/env bash
# The plug-in's PE tables: a PE32 image that exports exactly the data records Linkage and ImportTable by name,
# and imports nothing but system libraries (everything else is linked in).
# usage: check_exports.sh OBJDUMP DLL
set -euo pipefail
objdump="$1"
dll="$2"
dump="$("$objdump" -p "$dll")"

# A 32-bit plug-in for a 32-bit simulator.
if ! grep -qE '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)' <<<"$dump"; then
    echo "not a PE32 image" >&2
    exit 1
fi

exports="$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -nE 's/^\s*\[ *[0-9]+\] ([A-Za-z_@0-9]+)$/\1/p' | sort -u | tr '\n' ' ')"
if [ "$exports" != "ImportTable Linkage " ]; then
    echo "exports are '$exports', expected 'ImportTable Linkage '" >&2
    exit 1
fi

status=0
system="KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll msvcrt.dll ntdll.dll"
imports="$(printf '%s\n' "$dump" | sed -n 's/^\s*DLL Name: //p')"
[ -n "$imports" ] || { echo "no import table found" >&2; exit 1; }
for name in $imports; do
    found=""
    for s in $system; do
        [ "${name,,}" = "${s,,}" ] && found=1
    done
    if [ -z "$found" ]; then
        echo "imports $name, which is not a system library" >&2
        status=1
    fi
done
echo "exports: $exports; imports: $(echo $imports)"
exit $status

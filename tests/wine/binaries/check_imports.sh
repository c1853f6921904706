#!/usr/bin/env bash
# Every function that the given PE images import by name is on the list of functions that Windows
# XP SP3 has; none is imported by ordinal.
# usage: check_imports.sh OBJDUMP LIST IMAGE...
set -euo pipefail
objdump="$1"
list="$2"
shift 2

# "dll function" pairs, DLL names in lower case.
allowed="$(sed -e 's/#.*//' "$list" | awk 'NF >= 2 { print tolower($1), $2 }' | sort -u)"

status=0
for image in "$@"; do
    imports="$("$objdump" -p "$image" |
        awk '/^[[:space:]]*DLL Name:/ { dll = tolower($3); next }
             /^[[:space:]]*vma: +Hint\/Ord/ { table = 1; next }
             table && NF == 0 { table = 0 }
             table && NF >= 3 { print dll, $3 }
             table && NF == 2 { print dll, "ordinal-" $2 }' | sort -u)"
    if [ -z "$imports" ]; then
        echo "$(basename "$image"): no import table found" >&2
        status=1
        continue
    fi
    unlisted="$(comm -23 <(echo "$imports") <(echo "$allowed"))"
    if [ -n "$unlisted" ]; then
        echo "$(basename "$image") imports functions that are not on $(basename "$list"):" >&2
        sed 's/^/    /' <<<"$unlisted" >&2
        echo "  Add each only after checking that Windows XP SP3 has it (its minimum supported client);" >&2
        echo "  otherwise look it up at run time with a fallback." >&2
        status=1
    fi
    echo "$(basename "$image"): $(wc -l <<<"$imports") imported functions"
done
exit $status

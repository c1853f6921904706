#!/usr/bin/env bash
# The given PE images load on Windows XP SP3: their headers ask for no newer Windows (subsystem
# and operating system version 5.1 at most), and every function they import by name is on the
# list of functions that XP SP3 has; none is imported by ordinal.
# usage: check_windows_xp.sh OBJDUMP LIST IMAGE...
set -euo pipefail
objdump="$1"
list="$2"
shift 2

# "dll function" pairs, DLL names in lower case.
allowed="$(sed -e 's/#.*//' "$list" | awk 'NF >= 2 { print tolower($1), $2 }' | sort -u)"

status=0
for image in "$@"; do
    dump="$("$objdump" -p "$image")"
    for field in Subsystem OSystem; do
        version="$(awk -v f="$field" '$1 == "Major" f "Version" { major = $2 }
                                      $1 == "Minor" f "Version" { minor = $2 }
                                      END { print major "." minor }' <<<"$dump")"
        if ! awk -v v="$version" 'BEGIN { split(v, p, ".")
                                          exit !(p[1] != "" && (p[1] < 5 || (p[1] == 5 && p[2] <= 1))) }'; then
            echo "$(basename "$image"): $field version $version is newer than Windows XP's 5.1" >&2
            status=1
        fi
    done
    imports="$(printf '%s\n' "$dump" |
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

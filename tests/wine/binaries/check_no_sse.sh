#!/usr/bin/env bash
# No instruction of the given PE images' code works on an SSE (xmm) or MMX (mm) register: they
# must run on processors without SSE2, some without SSE at all.
# usage: check_no_sse.sh OBJDUMP IMAGE...
set -euo pipefail
objdump="$1"
shift
status=0
for image in "$@"; do
    # The linker places the exception tables inside .text; they are data, not instructions.
    found="$("$objdump" -d --no-show-raw-insn "$image" |
        awk '/^[0-9a-f]+ <.*>:$/ { fn = $2; data = (fn ~ /^<\.gcc_except_table/) }
             !data && /%x?mm[0-9]/ { print fn " " $0 }')"
    if [ -n "$found" ]; then
        echo "$(basename "$image"): $(wc -l <<<"$found") instructions on SSE or MMX registers, first ones:" >&2
        head -n 20 <<<"$found" >&2
        status=1
    else
        echo "$(basename "$image"): x87 and integer instructions only"
    fi
done
exit $status

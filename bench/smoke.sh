#!/usr/bin/env bash
# Runs every benchmark program once, briefly, so that a broken benchmark shows in the tests; the
# measurements are scripts/bench's. One test for all programs: under Wine the server then starts
# once, not once per program.
#   smoke.sh [--emulator PROGRAM] BENCHMARK-PROGRAM...
set -u
emulator=()
if [ "${1:-}" = "--emulator" ]; then emulator=("$2"); shift 2; fi
failed=0
passed=0
# A file, not a pipe: the Wine server that the first program starts keeps what it inherited open
# for a while after the program ends.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for program in "$@"; do
    # zprobe's watch runs thousands of readings per run: left to scripts/bench.
    # A benchmark whose subject the programs do not offer yet says "unavailable:" and counts as run.
    if "${emulator[@]}" "$program" --benchmark_min_time=0.001 --benchmark_filter=-Reading/ZprobeWatch >"$log" 2>&1 &&
        ! grep "ERROR OCCURRED" "$log" | grep -vq "'unavailable:"; then
        grep "ERROR OCCURRED" "$log" | sed 's/^/note: /'
        passed=$((passed + 1))
    else
        echo "FAILED: $(basename "$program")"
        tail -n 20 "$log"
        failed=$((failed + 1))
    fi
done
echo "bench smoke: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

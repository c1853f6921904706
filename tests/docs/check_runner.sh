#!/usr/bin/env bash
# The example runner itself: on a document with one right and two wrong examples (a printed line
# that differs, a command that fails without showing output) it reports exactly the two.
# usage: check_runner.sh SHIPPED_FILE...
here="$(cd "$(dirname "$0")" && pwd)"
out="$(bash "$here/run_examples.sh" "$@" -- "$here/fixtures/mismatches.md")"
status=$?
echo "$out"
[ "$status" -ne 0 ] && [ "$(tail -n 1 <<<"$out")" = "3 examples, 2 failed" ] &&
    grep -q '^ok    mismatches.md:4  zprobe --help$' <<<"$out"

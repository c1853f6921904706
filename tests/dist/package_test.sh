#!/usr/bin/env bash
# The release zip as a user meets it: unpacked into a folder whose name has spaces and letters
# beyond ASCII, it holds exactly the shipped files, and every program starts from there under
# Wine: zprobe --help; simhost with the module copied into its Modules folder (found by its
# window, served through the module, closed by a close message, the log written); Vornalk (found
# by its window, closed through its closing question); and every example command of the
# README.txt it holds gives what the guide shows. Needs a DISPLAY.
#
# usage: package_test.sh ZIP
set -uo pipefail

zip="$(realpath "$1")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win32

work="$(mktemp -d "${TMPDIR:-/tmp}/package-test.XXXXXX")"
place="$work/Scenery tools Ærø Ünïcødé Ελλάδα"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {  # <description> <command...>
    if "${@:2}"; then echo "ok    $1"; else echo "FAIL  $1"; failures=$((failures + 1)); fi
}
wait_until() {  # <seconds> <command...>
    local limit=$(($1 * 10)); shift
    for _ in $(seq 1 "$limit"); do "$@" && return 0; sleep 0.1; done
    return 1
}

mkdir -p "$place"
unzip -q "$zip" -d "$place" || { echo "FAIL  unzip $zip"; exit 1; }
name="$(basename "$zip" .zip)"
dir="$place/$name"
version="${name#Vornalk-}"

listing() { (cd "$place" && find . -type f | LC_ALL=C sort | tr '\n' ' '); }
expected=""
for file in LICENSE.txt README.txt Vornalk.exe Zandrovelmist.dll simhost.exe zprobe.exe; do
    expected+="./$name/$file "
done
check "the zip holds one folder $name with the shipped files" test "$(listing)" = "$expected"
readme_names_version() {
    local readme="$dir/README.txt"
    grep -qx "Version $version"$'\r' "$readme" && ! grep -q "@VERSION@" "$readme" &&
        [ "$(grep -c $'\r$' "$readme")" -eq "$(grep -c '' "$readme")" ]
}
check "README.txt names version $version and ends its lines in CR LF" readme_names_version
check "README.txt starts with a UTF-8 byte order mark" \
    bash -c '[ "$(head -c 3 "$1" | od -An -tx1 | tr -d " ")" = efbbbf ]' _ "$dir/README.txt"
check "LICENSE.txt is the MIT licence of the Vornalk authors" \
    grep -q "Copyright (c) 2026 the Vornalk authors" "$dir/LICENSE.txt"

# The version resource's texts are UTF-16; its full check runs on the build (version_resource_tests).
carries_version() {
    local texts
    texts="$(strings -e l "$1")"
    grep -qx "$version" <<<"$texts" && grep -qx "$(basename "$1")" <<<"$texts" &&
        grep -qx "Copyright (c) 2026 the Vornalk authors" <<<"$texts"
}
for file in Vornalk.exe Zandrovelmist.dll zprobe.exe simhost.exe; do
    check "$file carries version $version in its version resource" carries_version "$dir/$file"
done

in_dir() { (cd "$dir" && timeout 30 wine "$@" 2>&1 | tr -d '\r'; exit "${PIPESTATUS[0]}"); }
help_works() {
    local out
    out="$(in_dir zprobe.exe --help)" && grep -q '^usage: zprobe COMMAND' <<<"$out"
}
check "zprobe --help prints the usage and succeeds" help_works

# What the guide says: the module goes into the Modules folder of the simulator's folder.
mkdir -p "$dir/Modules" && cp "$dir/Zandrovelmist.dll" "$dir/Modules/"
(cd "$dir" && exec wine simhost.exe --at 47.2602,11.3439 --ground 1906 >/dev/null 2>&1) &
simhost=$!
pids+=("$simhost")
window_of() { xdotool search --all --pid "$1" --name "^$2\$" >/dev/null 2>&1; }
module_answers() { [ "$(in_dir zprobe.exe read 0 4)" = "01 00 00 00" ]; }
check "simhost starts and shows its window" wait_until 30 window_of "$simhost" simhost
check "the module in the Modules folder answers zprobe" wait_until 30 module_answers
check "simhost ends on a close message" \
    bash -c 'cd "$1" && timeout 30 wine taskkill /im simhost.exe >/dev/null 2>&1' _ "$dir"
ended() { ! kill -0 "$1" 2>/dev/null; }
check "simhost has ended" wait_until 20 ended "$simhost"
log_complete() {
    [ "$(head -n 1 "$dir/Modules/Zandrovelmist.out" 2>/dev/null | tr -d '\r')" = "Zandrovelmist init OK!" ] &&
        [ "$(tail -n 1 "$dir/Modules/Zandrovelmist.out" | tr -d '\r')" = "Zandrovelmist deinit OK!" ]
}
check "the module's log in the Modules folder holds its start and its end" log_complete

(cd "$dir" && exec wine Vornalk.exe >/dev/null 2>&1) &
vornalk=$!
pids+=("$vornalk")
check "Vornalk starts and shows its window" wait_until 30 window_of "$vornalk" Vornalk
check "Vornalk is still running" kill -0 "$vornalk"
# A close message asks the closing question ("Exiting"); Enter takes its default answer, Yes.
answer_exiting() {
    local box
    box="$(xdotool search --all --pid "$vornalk" --name '^Exiting$' 2>/dev/null | head -n 1)"
    [ -n "$box" ] || return 1
    asked=1
    xdotool windowfocus --sync "$box" key --clearmodifiers Return 2>/dev/null
}
asked=""
close_message() { (cd "$dir" && timeout 30 wine taskkill /im Vornalk.exe >/dev/null 2>&1); }
yes_until_ended() {
    ended "$vornalk" && return 0
    answer_exiting
    return 1
}
check "a close message reaches Vornalk" close_message
check "Vornalk closes after Yes to its closing question" wait_until 30 yes_until_ended
check "Vornalk asked its closing question, titled \"Exiting\"" test -n "$asked"

# The guide that ships, as written: its examples run with the shipped programs in a folder
# under the same name with spaces and letters beyond ASCII.
guide_examples() {
    TMPDIR="$place" bash "$root/tests/docs/run_examples.sh" "$dir"/*.exe "$dir"/*.dll -- "$dir/README.txt" |
        sed 's/^/      /'
    return "${PIPESTATUS[0]}"
}
check "every example of README.txt prints what it shows, run with the shipped programs" guide_examples

echo "package test: $failures failed"
[ "$failures" -eq 0 ]

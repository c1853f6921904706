#!/usr/bin/env bash
# The release zip as a user meets it: unpacked into a folder whose name has spaces and letters
# beyond ASCII, it holds exactly the shipped files (among them the guide as a web page with every
# picture it shows and nothing it does not), and every program starts from there under
# Wine: zprobe --help; simhost with the module copied into its Modules folder (found by its
# window, served through the module, closed by a close message, the log written); Vornalk (found
# by its window, closed through its closing question); and every example command of the
# README.txt and of the web page it holds gives what the guide shows. Needs a DISPLAY.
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

# The guide's pictures, links and example commands, read from the page as a browser reads it.
guide="$dir/Guide.html"
read_page() {  # <pictures|links|ids|examples>
    python3 - "$1" "$guide" <<'PY'
import html.parser, sys
what, page = sys.argv[1], sys.argv[2]
class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.found, self.pre = [], 0
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if what == "pictures" and tag == "img": self.found.append(attrs.get("src") or "")
        if what == "links" and tag == "a": self.found.append(attrs.get("href") or "")
        if what == "ids" and "id" in attrs: self.found.append(attrs["id"])
        if tag == "pre": self.pre += 1
    def handle_endtag(self, tag):
        if tag == "pre":
            self.pre -= 1
            if what == "examples": self.found.append("\n")
    def handle_data(self, data):
        if what == "examples" and self.pre: self.found.append(data)
page_reader = Page()
with open(page, encoding="utf-8") as f: page_reader.feed(f.read())
print(("" if what == "examples" else "\n").join(page_reader.found))
PY
}
pictures="$([ -f "$guide" ] && read_page pictures)"

listing() { (cd "$place" && find . -type f | LC_ALL=C sort | tr '\n' ' '); }
expected=""
for file in Guide.html LICENSE.txt README.txt Vornalk.exe Zandrovelmist.dll simhost.exe zprobe.exe $pictures; do
    expected+="./$name/$file "
done
expected="$(tr ' ' '\n' <<<"$expected" | grep . | LC_ALL=C sort | tr '\n' ' ')"
check "the zip holds one folder $name with the shipped files and the guide's pictures" \
    test "$(listing)" = "$expected"
# Every picture of docs/editor-guide.md, each a PNG as the demo took it.
pictures_shipped() {
    local source shown
    source="$(grep -o '](images/[^)]*)' "$root/docs/editor-guide.md" | sed 's/^](//; s/)$//')"
    [ -n "$source" ] && [ "$source" = "$pictures" ] || { echo "      the guide shows: $pictures"; return 1; }
    for shown in $pictures; do
        cmp -s "$dir/$shown" "$root/docs/$shown" && [ "$(head -c 4 "$dir/$shown" | od -An -c | tr -d ' ')" = "211PNG" ] ||
            { echo "      $shown is missing or not the PNG of docs/$shown"; return 1; }
    done
}
check "Guide.html shows every picture of the editor guide, each in the zip" pictures_shipped
links_lead_somewhere() {
    local link ids status=0
    ids="$(read_page ids)"
    while IFS= read -r link; do
        case "$link" in
            "" | *://*) ;;
            "#"*) grep -qxF "${link#\#}" <<<"$ids" || { echo "      no heading for $link"; status=1; } ;;
            *) [ -f "$dir/${link%%#*}" ] || { echo "      $link is not in the zip"; status=1; } ;;
        esac
    done < <(read_page links)
    return $status
}
check "every link of Guide.html leads to a heading of it or a file of the zip" links_lead_somewhere
readme_names_version() {
    local readme="$dir/README.txt"
    grep -qx "Version $version"$'\r' "$readme" && ! grep -q "@VERSION@" "$readme" &&
        [ "$(grep -c $'\r$' "$readme")" -eq "$(grep -c '' "$readme")" ]
}
check "README.txt names version $version and ends its lines in CR LF" readme_names_version
# Its first screen says what each shipped file is for and how to try the editor with simhost.
first_screen_tells() {
    local screen file status=0
    screen="$(head -n 40 "$dir/README.txt" | tr -d '\r')"
    for file in Vornalk.exe Zandrovelmist.dll simhost.exe zprobe.exe Guide.html LICENSE.txt; do
        grep -q "^  $file  " <<<"$screen" || { echo "      $file is not described"; status=1; }
    done
    grep -q '^  C:\\Vornalk>start simhost ' <<<"$screen" && grep -q '^  C:\\Vornalk>start Vornalk$' <<<"$screen" ||
        { echo "      no commands that start simhost and Vornalk"; status=1; }
    return $status
}
check "README.txt's first 40 lines describe every shipped file and start the editor with simhost" first_screen_tells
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
# The commands the web page shows, as its reader sees them.
page_examples() {
    read_page examples >"$work/Guide.html.txt" &&
        TMPDIR="$place" bash "$root/tests/docs/run_examples.sh" "$dir"/*.exe "$dir"/*.dll -- "$work/Guide.html.txt" |
        sed 's/^/      /'
    return "${PIPESTATUS[0]}"
}
check "every example of Guide.html prints what it shows, run with the shipped programs" page_examples

echo "package test: $failures failed"
[ "$failures" -eq 0 ]

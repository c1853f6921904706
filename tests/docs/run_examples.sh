#!/usr/bin/env bash
# Runs every example command of the given documents under Wine and compares what it prints with
# what the document shows.
#
# An example is a line whose text starts, after any indentation, with a command prompt such as
# "C:\Vornalk>" followed by the command. The lines right after it, up to a blank line, a code
# fence or the next prompt, are its output; a line "..." stands for any number of lines. An
# example that shows no output must succeed (exit status 0); one that shows output must print
# exactly that (standard output and error together, line ends and trailing blanks aside).
#
# Each document runs in a fresh folder that holds the shipped files, as after unpacking the
# release zip. "start PROGRAM ..." starts the program without waiting, as cmd's start does; for
# simhost the run then waits until the module answers. "taskkill /im PROGRAM" waits until the
# program has ended. Programs still running at the end of a document are ended.
#
# usage: run_examples.sh SHIPPED_FILE... -- DOCUMENT_OR_FOLDER...
# (a folder stands for its *.md and *.txt files)
set -uo pipefail

shipped=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do shipped+=("$(realpath "$1")"); shift; done
[ $# -gt 0 ] && shift
documents=()
for arg in "$@"; do
    if [ -d "$arg" ]; then
        for doc in "$arg"/*.md "$arg"/*.txt; do [ -f "$doc" ] && documents+=("$doc"); done
    else
        documents+=("$arg")
    fi
done
if [ ${#shipped[@]} -eq 0 ] || [ ${#documents[@]} -eq 0 ]; then
    echo "usage: run_examples.sh SHIPPED_FILE... -- DOCUMENT_OR_FOLDER..." >&2
    exit 2
fi
export WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "$0")/../.." && pwd)/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win32

work="$(mktemp -d "${TMPDIR:-/tmp}/doc-examples.XXXXXX")"
started=()     # "pid program" of programs started by "start"
failures=0
examples=0

stop_started() {
    local entry pid
    for entry in "${started[@]}"; do
        pid="${entry%% *}"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    started=()
}
trap 'stop_started; rm -rf "$work"' EXIT

# The command's words go to cmd one by one, so Wine quotes none of them.
in_session() {
    local words
    read -r -a words <<<"$1"
    (cd "$session" && timeout 60 wine cmd /c "${words[@]}" 2>&1 | tr -d '\r'; exit "${PIPESTATUS[0]}")
}

module_answers() { (cd "$session" && timeout 15 wine zprobe.exe read 0 4 >/dev/null 2>&1); }

wait_until() {  # <seconds> <command...>
    local limit=$(($1 * 10)); shift
    for _ in $(seq 1 "$limit"); do "$@" && return 0; sleep 0.1; done
    return 1
}

# Starts "PROGRAM ARGS..." in the session folder without waiting.
start_program() {
    local words program pid
    read -r -a words <<<"$1"
    program="${words[0]}"
    [[ "$program" == *.exe ]] || program="$program.exe"
    (cd "$session" && exec wine "$program" "${words[@]:1}" >/dev/null 2>&1) &
    pid=$!
    started+=("$pid ${program,,}")
    if [ "${program,,}" = simhost.exe ]; then
        wait_until 30 module_answers || { echo "module did not answer after: start $1"; return 1; }
    fi
}

# Ends once every program of that name started here has ended.
wait_ended() {
    local name="${1,,}" entry pid keep=()
    [[ "$name" == *.exe ]] || name="$name.exe"
    for entry in "${started[@]}"; do
        pid="${entry%% *}"
        if [ "${entry#* }" = "$name" ]; then
            wait_until 20 eval "! kill -0 $pid 2>/dev/null" || return 1
            wait "$pid" 2>/dev/null
        else
            keep+=("$entry")
        fi
    done
    started=("${keep[@]}")
}

# Compares the printed lines with the shown ones; "..." matches any number of lines.
matches() {  # <actual file> <expected file>
    local actual="$1" expected="$2"
    if ! grep -qx '\.\.\.' "$expected"; then
        diff -q "$actual" "$expected" >/dev/null
        return
    fi
    local head tail
    head="$(sed '/^\.\.\.$/,$d' "$expected")"
    tail="$(sed '1,/^\.\.\.$/d' "$expected")"
    local nh nt na
    nh=$(printf '%s' "$head" | grep -c '')
    nt=$(printf '%s' "$tail" | grep -c '')
    na=$(grep -c '' "$actual")
    [ $((nh + nt)) -le "$na" ] || return 1
    [ "$(head -n "$nh" "$actual")" = "$head" ] || return 1
    [ "$nt" -eq 0 ] || [ "$(tail -n "$nt" "$actual")" = "$tail" ]
}

run_example() {  # <document> <line number> <command> <expected file>
    local doc="$1" line="$2" command="$3" expected="$4" actual="$work/actual" status=0
    examples=$((examples + 1))
    case "$command" in
        start\ *)
            start_program "${command#start }" >"$actual"; status=$? ;;
        *)
            in_session "$command" | sed -e 's/[[:space:]]*$//' >"$actual"; status=${PIPESTATUS[0]}
            if [[ "${command,,}" =~ ^taskkill\ .*/im\ +([^ ]+) ]]; then
                wait_ended "${BASH_REMATCH[1]}" || { echo "${BASH_REMATCH[1]} did not end" >>"$actual"; status=1; }
            fi ;;
    esac
    local ok=1
    if [ -s "$expected" ]; then
        matches "$actual" "$expected" || ok=0
    else
        [ "$status" -eq 0 ] || ok=0
    fi
    if [ "$ok" -eq 1 ]; then
        echo "ok    $doc:$line  $command"
    else
        failures=$((failures + 1))
        echo "FAIL  $doc:$line  $command  (exit status $status)"
        if [ -s "$expected" ]; then
            diff -u --label shown --label printed "$expected" "$actual" | sed 's/^/      /'
        else
            sed 's/^/      /' "$actual"
        fi
    fi
}

prompt='^([[:space:]]*)[A-Z]:\\[^>]*>[[:space:]]?(.*)$'

for doc in "${documents[@]}"; do
    name="$(basename "$doc")"
    session="$work/$name session"
    mkdir -p "$session"
    cp "${shipped[@]}" "$session"/
    command="" cmdline=0 indent=""
    : >"$work/expected"
    flush() {
        if [ -n "$command" ]; then run_example "$name" "$cmdline" "$command" "$work/expected"; fi
        command=""
        : >"$work/expected"
    }
    number=0
    while IFS= read -r text || [ -n "$text" ]; do
        number=$((number + 1))
        text="${text%$'\r'}"
        if [[ "$text" =~ $prompt ]]; then
            local_indent="${BASH_REMATCH[1]}" local_command="${BASH_REMATCH[2]}"
            flush
            indent="$local_indent" command="$local_command" cmdline=$number
        elif [ -n "$command" ]; then
            if [[ -z "${text//[[:space:]]/}" || "$text" =~ ^[[:space:]]*\`\`\` ]]; then
                flush
            else
                printf '%s\n' "${text#"$indent"}" | sed -e 's/[[:space:]]*$//' >>"$work/expected"
            fi
        fi
    done <"$doc"
    flush
    stop_started
done

echo "$examples examples, $failures failed"
[ "$examples" -gt 0 ] && [ "$failures" -eq 0 ]

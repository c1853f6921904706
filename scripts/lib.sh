# Shared by scripts/test, scripts/demo, scripts/dist and scripts/bench: paths, building, an X
# display and a Wine prefix, and stopping everything that was started.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
# ZV_JOBS caps the parallel build jobs (on a machine shared with other builds); all cores unless set.
jobs="${ZV_JOBS:-$(nproc 2>/dev/null || echo 2)}"

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32

started_xvfb=""
# The prefix whose Wine server is this script's: ensure_wine found none running for it.
own_wine_prefix=""

cleanup() {
    if [ -n "$own_wine_prefix" ]; then
        # That prefix's server and the programs still running in it; never another prefix's.
        WINEPREFIX="$own_wine_prefix" wineserver -k >/dev/null 2>&1 || true
    fi
    if [ -n "$started_xvfb" ]; then
        kill "$started_xvfb" >/dev/null 2>&1 || true
        wait "$started_xvfb" 2>/dev/null || true
    fi
}

configure_and_build() {  # <tree> <build type> [cmake args...] [-- targets...]
    local tree="$1" type="$2" args=() targets=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake -S "$root" -B "$build/$tree" -DCMAKE_BUILD_TYPE="$type" "${args[@]}" >/dev/null || return 1
    cmake --build "$build/$tree" -j"$jobs" "${targets[@]}" >"$build/$tree.log" 2>&1 || {
        tail -n 60 "$build/$tree.log"
        echo "build of the $tree tree failed (full log: $build/$tree.log)" >&2
        return 1
    }
}

build_native() { configure_and_build native RelWithDebInfo; }
toolchain="$root/cmake/toolchain-i686-mingw.cmake"
build_win32() { configure_and_build win32 RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$toolchain"; }
# The win32 tree in Release: what ships (scripts/dist packages its programs); given target names,
# only those.
build_release() { configure_and_build release Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" -- "$@"; }
# Both trees in Debug, in build dirs of their own: warnings are errors in every build type.
build_debug() {
    configure_and_build native-debug Debug && configure_and_build win32-debug Debug -DCMAKE_TOOLCHAIN_FILE="$toolchain"
}
build_fuzz() { CC=clang CXX=clang++ configure_and_build fuzz RelWithDebInfo -DZV_FUZZ=ON; }

# Starts Xvfb on a free display when DISPLAY is unset, with a screen of the given size
# (1280x1024 unless told): the first free one from ZV_XVFB_DISPLAY on (90 unless set).
ensure_display() {
    if [ -n "${DISPLAY:-}" ]; then return 0; fi
    local n="${ZV_XVFB_DISPLAY:-90}" size="${1:-1280x1024}"
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    started_xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on :$n" >&2
    return 1
}

# Creates the Wine prefix on first use (10-30 s) and starts its server. The server is this
# script's, and cleanup stops it, only when none was running for the prefix: one that was is
# someone else's (another script's, or programs the user started) and stays.
ensure_wine() {
    prepare_prefix || return 1
    # Starts the server unless one is running (then it answers 2); it ends by itself a few seconds
    # after its last program, and the next program starts it again.
    if wineserver </dev/null >/dev/null 2>&1; then
        own_wine_prefix="$WINEPREFIX"
    fi
}

# The Wine prefix WINEPREFIX as every script uses it, made when missing; cmake/wine-run makes the
# template of the tests' prefixes with it too.
prepare_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix in $WINEPREFIX ..."
        wineboot -i </dev/null >/dev/null 2>&1 || true
        wineserver -w || true
    fi
    install_caption_font
}

# Wine draws the minimise, maximise and close buttons of a title bar as glyphs of the Marlett
# font. Debian's Wine does not look in the folder of its own fonts (fonts-wine puts them in
# /usr/share/wine/fonts), so without this the buttons show the letters "0 1 r". A font in the
# prefix's Fonts folder is found by every Wine process started afterwards.
caption_font=/usr/share/wine/fonts/marlett.ttf
install_caption_font() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    cmp -s "$caption_font" "$fonts/marlett.ttf" && return 0
    [ -f "$caption_font" ] || { echo "$caption_font is missing (package fonts-wine)" >&2; return 1; }
    mkdir -p "$fonts" && cp "$caption_font" "$fonts/marlett.ttf"
}

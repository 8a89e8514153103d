# Sourced by the benches: a private Xvfb on a display it picks itself, a
# private temp folder ($tmp), both gone at exit.
# usage: start_xvfb NAME WIDTHxHEIGHT
start_xvfb() {
    local name=$1 size=$2
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/plonkies-$name.XXXXXX")
    chmod 700 "$tmp"
    xvfb_pid=
    trap cleanup_xvfb EXIT
    # Xvfb picks a free display itself and writes its number to fd 3.
    exec 3>"$tmp/displayfd"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "${size}x24" >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [[ -s $tmp/displayfd ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; exit 1; }
        sleep 0.1
    done
    [[ -s $tmp/displayfd ]] || { echo "$name: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(tr -dc 0-9 <"$tmp/displayfd")"
    export QT_QPA_PLATFORM=xcb
}

cleanup_xvfb() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}

#!/usr/bin/env bash
# Idle CPU benchmark of the main window on a private Xvfb (the real xcb
# platform, so the caption and the repaints go through an X server).
# usage: bench/idle.sh BIN_DIR [SECONDS]
set -euo pipefail
bin=$(cd "$1" && pwd)
seconds=${2:-${BENCH_IDLE_SECONDS:-30}}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plonkies-idle.XXXXXX")
chmod 700 "$tmp"
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
exec 3>"$tmp/displayfd"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [[ -s $tmp/displayfd ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
[[ -s $tmp/displayfd ]] || { echo "idle.sh: Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$(tr -dc 0-9 <"$tmp/displayfd")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY SESSION_MANAGER QT_QPA_PLATFORMTHEME
cd "$bin"
"$bin/bench_idle" "$seconds"

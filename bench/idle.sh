#!/usr/bin/env bash
# Idle CPU benchmark of the main window on a private Xvfb (the real xcb
# platform, so the caption and the repaints go through an X server).
# usage: bench/idle.sh BIN_DIR [SECONDS]
set -euo pipefail
bin=$(cd "$1" && pwd)
seconds=${2:-${BENCH_IDLE_SECONDS:-30}}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb idle 1600x1000
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY SESSION_MANAGER QT_QPA_PLATFORMTHEME
cd "$bin"
"$bin/bench_idle" "$seconds"

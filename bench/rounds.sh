#!/usr/bin/env bash
# Memory over 300 rounds with a theme switch every ten, and the switches'
# times, on a private 1280 x 1024 Xvfb, with the shipped themes.
# usage: bench/rounds.sh BIN_DIR [ROUNDS]
set -euo pipefail
bin=$(cd "$1" && pwd)
rounds=${2:-${BENCH_ROUNDS:-300}}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb rounds 1280x1024
export XDG_RUNTIME_DIR=$tmp/runtime XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset WAYLAND_DISPLAY SESSION_MANAGER QT_QPA_PLATFORMTHEME DBUS_SESSION_BUS_ADDRESS
cd "$bin"
out=$("$bin/bench_rounds" "$rounds" 2>"$tmp/err") || { cat "$tmp/err" >&2; exit 1; }
first=$(sed -n 's/^first \([0-9.]*\).*/\1/p' <<<"$out")
echo "Rounds with a theme switch every ten ($rounds rounds; load average $(cut -d' ' -f1-3 /proc/loadavg))"
awk -v first="$first" '
    /^first/ { printf "  %-22s %7.1f MB   (heap %s MB)\n", "first board", $2, $4 }
    /^after/ { printf "  %-22s %7.1f MB   (heap %s MB)  %+.1f MB against the first; goal within 2: %s\n",
                      "after " $2 " rounds", $3, $5, $3 - first, ($3 - first <= 2) ? "met" : "missed" }
    /^switches/ { printf "  theme switch, \"Sluiten\" to the board painted: %s switches over %s themes, median %s ms, slowest %s ms; first visit of each theme: median %s ms, slowest %s ms; goal under 150 ms: %s\n",
                         $2, $4, $6, $9, $14, $17, ($9 < 150) ? "met" : "missed" }
    /^rss/ { printf "  resident at the end    %7.1f MB; goal at most 50: %s\n", $2, ($2 <= 50) ? "met" : "missed" }
    /^part/ { $1 = ""; printf "    %s\n", $0 }' <<<"$out"

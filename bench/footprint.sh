#!/usr/bin/env bash
# Memory and idle CPU of the game on the board (music playing, the instruction
# spoken) against a bare Qt window shown maximised, on a private 1280 x 1024
# Xvfb. Runs alternate between the two; the figures are medians.
# usage: bench/footprint.sh BIN_DIR
# env:   BENCH_FOOTPRINT_RUNS=3     runs of each program
#        BENCH_CPU_SECONDS=20       CPU measured over this long in each run
set -euo pipefail
bin=$(cd "$1" && pwd)
runs=${BENCH_FOOTPRINT_RUNS:-3}
seconds=${BENCH_CPU_SECONDS:-20}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb footprint 1280x1024
export XDG_RUNTIME_DIR=$tmp/runtime XDG_CONFIG_HOME=$tmp/config
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
# No sound card on a build machine: SDL's dummy driver paces the mixer as a card would.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset WAYLAND_DISPLAY SESSION_MANAGER QT_QPA_PLATFORMTHEME DBUS_SESSION_BUS_ADDRESS
cd "$bin"

run() { # name command... ; appends "rss cpu" to $tmp/name, keeps the last breakdown
    local name=$1 out
    shift
    out=$("$@" 2>"$tmp/$name.err") || { echo "footprint.sh: $name failed:" >&2; cat "$tmp/$name.err" >&2; exit 1; }
    grep '^part ' <<<"$out" >"$tmp/$name.parts"
    grep '^thread ' <<<"$out" >"$tmp/$name.threads" || true
    echo "$(sed -n 's/^rss //p' <<<"$out") $(sed -n 's/^cpu //p' <<<"$out")" >>"$tmp/$name"
}
for i in $(seq "$runs"); do
    if ((i % 2)); then
        run bare "$bin/bare_window" --footprint "$seconds"; run game "$bin/bench_footprint" "$seconds"
    else
        run game "$bin/bench_footprint" "$seconds"; run bare "$bin/bare_window" --footprint "$seconds"
    fi
done

median() { # file column
    awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
g_rss=$(median "$tmp/game" 1); b_rss=$(median "$tmp/bare" 1)
g_cpu=$(median "$tmp/game" 2); b_cpu=$(median "$tmp/bare" 2)
ok() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "ok" : "OVER TARGET" }'; }
echo "Footprint on the board, music and voice on, 1280x1024 ($runs runs each, interleaved; load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf '  %-40s %8s MB   bare window maximised %6s MB   (target <= 50 MB) %s\n' "resident memory" "$g_rss" "$b_rss" "$(ok "$g_rss" 50)"
printf '  %-40s %8s %%    bare window maximised %6s %%    (target <= 1.0 %%) %s\n' "CPU idle with the music, of one core" "$g_cpu" "$b_cpu" "$(ok "$g_cpu" 1.0)"
echo "  resident memory by kind, last run (game / bare, MB):"
join -t'|' -a1 -a2 -e - -o 0,1.2,2.2 \
    <(sed 's/^part \([^ ]*\) \(.*\)$/\2|\1/' "$tmp/game.parts" | sort) \
    <(sed 's/^part \([^ ]*\) \(.*\)$/\2|\1/' "$tmp/bare.parts" | sort) |
    awk -F'|' '{ printf "    %-40s %7s %7s\n", $1, $2, $3 }'
echo "  CPU by thread, last run (% of one core, to the kernel's 10 ms tick):"
for name in game bare; do
    awk -v who="$name" '{ pct = $2; $1 = ""; $2 = ""; sub(/^ +/, ""); printf "    %-5s %-36s %6s\n", who, $0, pct }' "$tmp/$name.threads"
done

#!/usr/bin/env bash
# A card dragged without a pause on a private Xvfb: the big board at
# 1920 x 1080 and at 3840 x 2160 against the board as designed at 1280 x 1024.
# Each run has its own server at its own size; runs alternate between the
# three (and a baseline build when given), the figures are medians of runs.
# usage: bench/drag.sh BIN_DIR
# env:   BENCH_DRAG_RUNS=3         runs of each
#        BENCH_DRAG_SECONDS=10     the drag's length
#        BENCH_DRAG_RATE=125       pointer moves per second
#        BENCH_DRAG_BASELINE=PATH  another bench_drag (an older build) to
#                                  run alongside, compared against
set -euo pipefail
bin=$(cd "$1" && pwd)
runs=${BENCH_DRAG_RUNS:-3}
seconds=${BENCH_DRAG_SECONDS:-10}
rate=${BENCH_DRAG_RATE:-125}
baseline=${BENCH_DRAG_BASELINE:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
results=$(mktemp -d "${TMPDIR:-/tmp}/plonkies-drag.XXXXXX")
trap 'rm -rf "$results"' EXIT
unset WAYLAND_DISPLAY SESSION_MANAGER QT_QPA_PLATFORMTHEME DBUS_SESSION_BUS_ADDRESS
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd "$bin"

builds=(now)
[[ -n $baseline ]] && builds=(before now)
configs=("normal 1280x1024" "big 1920x1080" "big 3840x2160")

one() { # build mode size: appends one result line to $results/build-mode-size
    local build=$1 mode=$2 size=$3 program=$bin/bench_drag
    [[ $build == before ]] && program=$baseline
    (
        source "$here/xvfb.sh"
        start_xvfb drag "$size"
        export XDG_RUNTIME_DIR=$tmp/runtime XDG_CONFIG_HOME=$tmp/config BENCH_XSERVER_PID=$xvfb_pid
        mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
        "$program" "$mode" "$seconds" "$rate" 2>"$tmp/err" >>"$results/$build-$mode-$size" ||
            { echo "drag.sh: $build $mode $size failed:" >&2; cat "$tmp/err" >&2; exit 1; }
    )
}
for i in $(seq "$runs"); do
    # Each round in another order, so a busy spell of the machine falls on each in turn.
    order=()
    for b in "${builds[@]}"; do for c in "${configs[@]}"; do order+=("$b $c"); done; done
    n=${#order[@]}
    for k in $(seq 0 $((n - 1))); do
        one ${order[$(((k + i) % n))]}
    done
done

field() { # file name: the median over runs of one figure
    awk -v f="$2" '{ for (i = 1; i < NF; i += 2) if ($i == f) print $(i + 1) }' "$1" | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
highest() { # file name: the highest over runs
    awk -v f="$2" '{ for (i = 1; i < NF; i += 2) if ($i == f) print $(i + 1) }' "$1" | sort -g | tail -1
}
echo "Dragging a card for $seconds s at $rate moves/s, Xvfb; medians of $runs runs each, interleaved" \
    "(load average $(cut -d' ' -f1-3 /proc/loadavg))"
echo "  a frame: from the move sent by XTest to its repaint flushed and a round trip answered by the server;"
echo "  paint: the GUI thread's own repaint and flush of a frame (wall clock, and CPU); max: the highest of all runs"
printf '  %-6s %-22s %6s %6s %6s %7s %6s %6s %8s %6s %8s %6s %6s %6s %6s %6s\n' build board "median" p95 p99 "max" \
    over16 paint "p.max" "p.cpu" "p.cpumax" "cpu%" "xcpu%" "rss" "rss0" "buf"
for b in "${builds[@]}"; do
    for c in "${configs[@]}"; do
        set -- $c
        f=$results/$b-$1-$2
        printf '  %-6s %-22s %6s %6s %6s %7s %6s %6s %8s %6s %8s %6s %6s %6s %6s %6s\n' "$b" "$1 $2" \
            "$(field "$f" median)" "$(field "$f" p95)" "$(field "$f" p99)" "$(highest "$f" max)" \
            "$(highest "$f" over16)" "$(field "$f" paint)" "$(highest "$f" paintmax)" "$(field "$f" paintcpu)" \
            "$(highest "$f" paintcpumax)" "$(field "$f" cpu)" "$(field "$f" xcpu)" "$(field "$f" rss)" \
            "$(field "$f" rssbefore)" "$(field "$f" backbuffer)"
    done
done
echo "  (rss: MB at the drag's highest; rss0: before the drag; buf: the window's back buffer, MB)"
ok() { awk -v v="$1" -v t="$2" 'BEGIN { print (v + 0 <= t + 0) ? "met" : "NOT MET" }'; }
for b in "${builds[@]}"; do
    normal=$results/$b-normal-1280x1024
    echo "  goals ($b):"
    for size in 1920x1080 3840x2160; do
        f=$results/$b-big-$size
        cpu_ratio=$(awk -v a="$(field "$f" cpu)" -v n="$(field "$normal" cpu)" 'BEGIN { printf "%.2f", a / n }')
        growth=$(awk -v a="$(field "$f" rss)" -v n="$(field "$normal" rss)" 'BEGIN { printf "%.1f", a - n }')
        buffer=$(awk -v a="$(field "$f" backbuffer)" -v n="$(field "$normal" backbuffer)" 'BEGIN { printf "%.1f", a - n }')
        printf '    %-10s every frame < 16 ms: max %s ms %s (%s frames over); median < 8 ms: %s ms %s\n' "$size" \
            "$(highest "$f" max)" "$(awk -v v="$(highest "$f" max)" 'BEGIN { print (v < 16) ? "met" : "NOT MET" }')" \
            "$(highest "$f" over16)" \
            "$(field "$f" median)" "$(awk -v v="$(field "$f" median)" 'BEGIN { print (v < 8) ? "met" : "NOT MET" }')"
        printf '    %-10s the repaint itself: median %s ms, highest %s ms (CPU %s ms, highest %s ms)\n' "$size" \
            "$(field "$f" paint)" "$(highest "$f" paintmax)" "$(field "$f" paintcpu)" "$(highest "$f" paintcpumax)"
        printf '    %-10s CPU against the normal board %sx (<= 1.5x) %s; memory %s MB more, back buffer %s MB more %s\n' \
            "$size" "$cpu_ratio" "$(ok "$cpu_ratio" 1.5)" "$growth" "$buffer" "$(ok "$growth" "$buffer")"
    done
done

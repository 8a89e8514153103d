#!/usr/bin/env bash
# Start-up benchmark: time from exec to the first complete frame of the first
# window (the intro, its text and logo drawn), for the game and for a bare Qt
# window, on a private Xvfb so no desktop or window manager disturbs the figures.
#
# With BENCH_PROGRAM=plonkies-maker: Plonkies Maker with a theme of its own (15
# lines, 60 library pictures) until its window settles with the library shown,
# against a bare window of the Maker's size.
#
# usage: bench/startup.sh [BIN_DIR]     (default: <project>/build/bin)
# env:   BENCH_RUNS=15          measured runs per program (after 2 warm-ups)
#        BENCH_TIMEOUT=10       seconds mapwait waits for a window
#        BENCH_EXPECT_SIZE=481x342  size of the game's first window; a window
#                               of another size (an error box?) fails the run;
#                               empty accepts any size
#        BENCH_STRICT=1         exit 3 when the ratio is over the target
#        BENCH_VERBOSE=1        print every run
#        BENCH_DBUS=0           no private session bus (see below)
#        BENCH_UNTIL=map        measure to the map instead of the whole frame
#        BENCH_UNTIL=first      to the first drawing, not checked to be whole
#        BENCH_UNTIL=settled    to the last drawing that 300 ms of quiet follow
#                               (the Maker's default: its pictures come after
#                               its first frame)
#        BENCH_PROGRAM=plonkies-maker  time the Maker instead of the game
#        BENCH_SHOT=FILE.ppm    the program's window at the end point of its
#                               first measured run
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
bin=${1:-$root/build/bin}
bin=$(cd "$bin" && pwd) || { echo "startup.sh: no such directory: ${1:-}" >&2; exit 1; }

runs=${BENCH_RUNS:-15}
timeout=${BENCH_TIMEOUT:-10}
program=${BENCH_PROGRAM:-plonkies}
expect=${BENCH_EXPECT_SIZE-481x342}
target=1.2
bare_args=()
until=${BENCH_UNTIL:-frame}
if [[ $program == plonkies-maker ]]; then
    # Shown at 1366 x 768 on this 1600 x 1000 screen.
    expect=${BENCH_EXPECT_SIZE-1366x768}
    target=1.5
    bare_args=(--size 1366x768)
    until=${BENCH_UNTIL:-settled}
elif [[ $program != plonkies ]]; then
    echo "startup.sh: BENCH_PROGRAM is plonkies or plonkies-maker, not '$program'" >&2
    exit 1
fi
warmups=2

if ! [[ $runs =~ ^[1-9][0-9]*$ ]]; then
    echo "startup.sh: BENCH_RUNS must be a positive integer, not '$runs'" >&2
    exit 1
fi
for exe in mapwait bare_window "$program"; do
    if [[ ! -x $bin/$exe ]]; then
        echo "startup.sh: $bin/$exe is missing; build it first" \
             "(cmake --build <build> --target bench-startup)" >&2
        exit 1
    fi
done
command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is not installed" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/plonkies-bench.XXXXXX")
chmod 700 "$tmp"
xvfb_pid=
dbus_pid=

cleanup() {
    if [[ -n $dbus_pid ]]; then
        kill "$dbus_pid" 2>/dev/null || true
        wait "$dbus_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null || true
        # Give it a moment to remove its lock and socket, then insist.
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb writes its display number to -displayfd once it accepts connections,
# which saves polling; a taken display makes it exit, and we try the next.
# -noreset: no server reset between runs, when the last client leaves.
start_xvfb() {
    local n
    for n in $(seq 97 160); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        : >"$tmp/displayfd"
        Xvfb ":$n" -nolisten tcp -noreset -screen 0 1600x1000x24 -displayfd 3 \
            3>"$tmp/displayfd" >"$tmp/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 100); do # up to 10 s
            if [[ -s $tmp/displayfd ]]; then
                display=":$(tr -dc 0-9 <"$tmp/displayfd")"
                return 0
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    done
    echo "startup.sh: could not start Xvfb; its last log:" >&2
    cat "$tmp/xvfb.log" >&2 || true
    return 1
}
start_xvfb

export DISPLAY=$display
if command -v xdpyinfo >/dev/null; then
    xdpyinfo >/dev/null 2>&1 || { echo "startup.sh: Xvfb on $DISPLAY does not answer" >&2; exit 1; }
fi
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy
# No desktop session here: keep Qt from looking for one.
unset WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORMTHEME

# Qt's accessibility bridge connects to the session bus before the first
# window with child widgets maps. A desktop has a bus; without one libdbus
# tries to autolaunch a bus in every run, which costs more and may leave
# daemons behind. So the programs get a private, empty bus, as on a desktop.
bus_note="no session bus"
if [[ ${BENCH_DBUS:-1} != 0 ]] && command -v dbus-daemon >/dev/null; then
    cat >"$tmp/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    dbus-daemon --config-file="$tmp/bus.conf" --nofork --nopidfile --print-address=3 \
        3>"$tmp/bus.address" >"$tmp/bus.log" 2>&1 &
    dbus_pid=$!
    for _ in $(seq 50); do # up to 5 s
        [[ -s $tmp/bus.address ]] && break
        kill -0 "$dbus_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -s $tmp/bus.address ]]; then
        DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/bus.address")
        export DBUS_SESSION_BUS_ADDRESS
        bus_note="private session bus"
    else
        echo "startup.sh: warning: the private dbus-daemon did not start; going on without a bus" >&2
        cat "$tmp/bus.log" >&2 || true
    fi
fi
# A private working directory, so nothing the programs write lands elsewhere.
mkdir "$tmp/cwd"
cd "$tmp/cwd"

# By default the first drawing after which the window shows what it settles
# on, read back from the X server: the whole intro, as a child sees it.
until_flag=(-c)
until_text="first complete frame (read back)"
case $until in
map) until_flag=() until_text="first mapped window" ;;
first) until_flag=(-f) until_text="first drawing" ;;
settled) until_flag=(-s 300) until_text="settled window (300 ms without drawing)" ;;
esac

# The Maker's own theme, as a teacher has one: its first theme, opened at the
# start, 15 lines of 60 library pictures named by their files.
if [[ $program == plonkies-maker ]]; then
    export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache
    theme=$XDG_DATA_HOME/plonkies/themas/eigen-thema
    mkdir -p "$theme/Data" "$theme/Beeld" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
    mapfile -t library < <(cd "$bin/Bibliotheek" && ls ./*.svg | sed 's|^\./||' | awk 'NR % 5 == 1' | head -60)
    if ((${#library[@]} != 60)); then
        echo "startup.sh: $bin/Bibliotheek has too few pictures for the Maker's theme" >&2
        exit 1
    fi
    for ((n = 0; n < 15; n++)); do
        line= names=
        for ((f = 0; f < 4; f++)); do
            file=${library[4 * n + f]}
            cp "$bin/Bibliotheek/$file" "$theme/Beeld/$file"
            line+="\\Beeld\\$file|"
            names+="${file%.svg}|"
        done
        printf '%s%s\r\n' "$line" "${names%|}" >>"$theme/Data/plonkies.txt"
    done
    printf 'naam|Eigen thema\r\nbeeld|\\Beeld\\%s\r\n' "${library[0]}" >"$theme/thema.txt"
fi

# Runs one program under mapwait; appends "ms rss cpu_ms" to $tmp/<name>.
run_one() {
    local name=$1 line ms rss size cpu
    local rc=0 shot=() args=()
    [[ $name == bare_window ]] && args=("${bare_args[@]}")
    if [[ $name == "$program" && -n ${BENCH_SHOT:-} && -n ${measuring:-} && ! -e $tmp/shot-taken ]]; then
        shot=(-o "$BENCH_SHOT")
        : >"$tmp/shot-taken"
    fi
    line=$("$bin/mapwait" -t "$timeout" "${until_flag[@]}" "${shot[@]}" "$bin/$name" "${args[@]}" 2>"$tmp/$name.err") || rc=$?
    ((rc > 128)) && exit "$rc" # interrupted
    if ((rc != 0)); then
        echo "startup.sh: $name did not show a window:" >&2
        cat "$tmp/$name.err" >&2
        exit 1
    fi
    read -r ms rss size cpu <<<"$line"
    if [[ $name == "$program" && -n $expect && $size != "$expect" ]]; then
        echo "startup.sh: $program first mapped a ${size} window, not ${expect}" \
             "(an error box?); its output:" >&2
        cat "$tmp/$name.err" >&2
        exit 1
    fi
    [[ ${BENCH_VERBOSE:-} == 1 ]] && printf '  %-12s %8s ms %7s MB  %s  CPU %s ms\n' "$name" "$ms" "$rss" "$size" "$cpu" >&2
    echo "$ms $rss $cpu" >>"$tmp/$name"
}

# Other work on the machine compresses the ratio (it slows the shared parts
# of both programs), so say so when the machine is busy.
cpu_busy() {
    local a b
    a=($(awk '/^cpu / { print $5 + $6, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat))
    sleep 0.5
    b=($(awk '/^cpu / { print $5 + $6, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat))
    awk -v i="$((b[0] - a[0]))" -v t="$((b[1] - a[1]))" 'BEGIN { printf "%d", (t > 0) ? 100 * (1 - i / t) : 0 }'
}
busy=$(cpu_busy)

for _ in $(seq $warmups); do
    run_one bare_window
    run_one "$program"
done
: >"$tmp/bare_window"
: >"$tmp/$program"
measuring=1

# Interleaved, alternating which goes first, so drift hits both alike.
for i in $(seq "$runs"); do
    if ((i % 2)); then
        run_one bare_window; run_one "$program"
    else
        run_one "$program"; run_one bare_window
    fi
done

# median min max of column $2 of file $1
stats() {
    awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '
        { v[NR] = $1 }
        END {
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.1f %.1f %.1f\n", m, v[1], v[NR]
        }'
}

read -r b_med b_min b_max <<<"$(stats "$tmp/bare_window" 1)"
read -r p_med p_min p_max <<<"$(stats "$tmp/$program" 1)"
read -r b_rss _ _ <<<"$(stats "$tmp/bare_window" 2)"
read -r p_rss _ _ <<<"$(stats "$tmp/$program" 2)"
read -r b_cpu _ _ <<<"$(stats "$tmp/bare_window" 3)"
read -r p_cpu _ _ <<<"$(stats "$tmp/$program" 3)"
ratio=$(awk -v p="$p_med" -v b="$b_med" 'BEGIN { printf "%.2f", p / b }')
cpu_ratio=$(awk -v p="$p_cpu" -v b="$b_cpu" 'BEGIN { printf "%.2f", p / b }')
verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t) ? "ok" : "OVER TARGET" }')

echo "Start-up to the $until_text ($runs runs each, interleaved, $warmups warm-ups, Xvfb $DISPLAY, $bus_note)"
printf '  %-14s %10s %10s %10s %10s %14s\n' program "median ms" "min ms" "max ms" "CPU ms" "peak RSS MB"
printf '  %-14s %10s %10s %10s %10s %14s\n' bare_window "$b_med" "$b_min" "$b_max" "$b_cpu" "$b_rss"
printf '  %-14s %10s %10s %10s %10s %14s\n' "$program" "$p_med" "$p_min" "$p_max" "$p_cpu" "$p_rss"
echo "  ratio $program/bare_window: wall $ratio (target <= $target) $verdict, CPU $cpu_ratio"
echo "  (CPU: medians over runs, the threads' run time at the frame with the default end point, else" \
     "to the kill; peak RSS to the kill; load average $(cut -d' ' -f1-3 /proc/loadavg))"

if ((busy > 20)); then
    echo "  warning: the CPUs were ${busy}% busy with other work before the runs;" \
         "these figures are unreliable (the ratio comes out too low)"
fi

if [[ ${BENCH_STRICT:-} == 1 && $verdict != ok ]]; then
    exit 3
fi

#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs them.
#   fuzz/run.sh replay       each target once over its seed corpus (-runs=0), as CI does
#   fuzz/run.sh [SECONDS]    each target for SECONDS (default 60), or FUZZ_RUNS executions
#                            when set; what they learn goes to build-fuzz/corpus/, findings
#                            to build-fuzz/findings/
# env: FUZZ_TARGETS="pairs help"   only these targets
#      FUZZ_PARALLEL=1                timed runs of all targets at once
#      FUZZ_BUILD=DIR                 build there instead of build-fuzz/
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
out=${FUZZ_BUILD:-$root/build-fuzz}
command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed (scripts/deps)" >&2; exit 1; }
if [[ ! -f $out/build.ninja ]]; then
    CXX=clang++ cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" >/dev/null
fi
cmake --build "$out" -j"${JOBS:-$(nproc)}"

targets=${FUZZ_TARGETS:-pairs safefile help agreement pronunciation svg midi speakable themeinfo settings jpeg recording themezip}
# Qt's own allocations at exit are no finding of ours. A small quarantine: with
# the default one each run maps fresh pages, and the targets run at a third of
# the speed.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=1}
mode=${1:-60}
# A timed run drives the libraries behind the readers too (fuzz_speakable's
# espeak-ng); the replay stays cheap.
[[ $mode == replay ]] || export FUZZ_SECONDS=$mode
for t in $targets; do
    seeds=$here/corpus/$t
    if [[ $mode == replay ]]; then
        "$out/fuzz_$t" -runs=0 "$seeds" 2>"$out/$t.log" || { cat "$out/$t.log" >&2; exit 1; }
        echo "fuzz_$t: $(find "$seeds" -type f | wc -l) seeds replayed"
        continue
    fi
    mkdir -p "$out/corpus/$t" "$out/findings/$t"
    if [[ -n ${FUZZ_RUNS:-} ]]; then limit=(-runs="$FUZZ_RUNS"); else limit=(-max_total_time="$mode"); fi
    fuzz_one() {
        "$out/fuzz_$1" "${limit[@]}" -print_final_stats=1 -artifact_prefix="$out/findings/$1/" \
            "$out/corpus/$1" "$here/corpus/$1" 2>"$out/$1.log" || { tail -40 "$out/$1.log" >&2; return 1; }
        echo "fuzz_$1: $(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$1.log") executions, no finding"
    }
    if [[ ${FUZZ_PARALLEL:-} == 1 ]]; then
        fuzz_one "$t" &
    else
        fuzz_one "$t"
    fi
done
status=0
for job in $(jobs -p); do wait "$job" || status=1; done
exit "$status"

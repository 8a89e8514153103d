#!/usr/bin/env python3
"""The checker on one theme (its pairs file and thirty pictures) against its
own start and exit (--help), runs interleaved: medians of wall and CPU time.

usage: bench/checker.py BIN_DIR [THEME]      (THEME default: Themas/boerderij)
env:   BENCH_RUNS=21
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_MS = 100


def run(program, args, env):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run([program, *args], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode not in (0, 1):
        sys.exit(f"checker.py: {program} {' '.join(args)} ended with {done.returncode}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall * 1000, cpu * 1000


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    theme = sys.argv[2] if len(sys.argv) > 2 else "Themas/boerderij"
    runs = int(os.environ.get("BENCH_RUNS", "21"))
    program = os.path.join(bin_dir, "plonkies-controle")
    with tempfile.TemporaryDirectory(prefix="plonkies-checker.") as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        os.chdir(bin_dir)
        for _ in range(2):  # warm the page cache
            run(program, [theme], env)
        floor, checked = [], []
        for i in range(runs):
            pair = [(floor, ["--help"]), (checked, [theme])]
            for figures, args in pair if i % 2 else reversed(pair):
                figures.append(run(program, args, env))
    med = lambda figures, k: statistics.median(f[k] for f in figures)
    load = open("/proc/loadavg").read().split()[:3]
    print(f"Checker on {theme} ({runs} runs each, interleaved; load average {' '.join(load)})")
    print(f"  {'':28} {'wall ms':>9} {'CPU ms':>9}")
    print(f"  {'start and exit (--help)':28} {med(floor, 0):9.1f} {med(floor, 1):9.1f}")
    print(f"  {'the theme checked':28} {med(checked, 0):9.1f} {med(checked, 1):9.1f}")
    print(f"  ratio to the floor: wall {med(checked, 0) / med(floor, 0):.2f}, CPU {med(checked, 1) / med(floor, 1):.2f};"
          f" goal under {GOAL_MS} ms wall: {'met' if med(checked, 0) < GOAL_MS else 'missed'}")


main()

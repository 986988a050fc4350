#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the whole game (build/bench/whole-game) and reports its slowest frames per screen.

The walk: splash, main menu, Profile Choose, a stacking-game level to its Level Completed
panel, My States with all 50 states, Pile Up, Map It, Puzzler, Capital Drop, Learn and
Flashcards, with the main menu in between; every frame drawn with offscreen OpenGL, as a
window would be. Main-thread work of a frame = simulation + prepare + submit (the
--frame-times columns); presenting is the display's part and is left out.

For each size and screen it prints the worst frame over all runs (and the range of the
per-run worsts), the frame it happened on in the worst run, the most draw batches of any of
its frames, and how many frames of all runs were over the budget. --many-states plays a
longer walk with many states in play (a tower of ten states, Pile Up played for 30 seconds,
Map It answered right up to 40 times, Puzzler for 15 seconds).

Examples:
  bench/scenario.py                              # 768x1024 and 1080x2340, 3 runs each
  bench/scenario.py --runs 5 --size 1080x2340 --keep /tmp/walk
  bench/scenario.py --runs 1 --many-states       # the batches with many states
"""
import argparse
import csv
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def run_once(args, size, path, data):
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    cmd = [args.walk, "--size", size, "--frame-times", path, "--data-dir", data]
    if args.many_states:
        cmd.append("--many-states")
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if p.returncode != 0:
        sys.exit(f"scenario.py: {' '.join(cmd)} failed ({p.returncode}):\n{p.stderr[-2000:]}")
    for line in p.stdout.splitlines():
        print(f"  {size}: {line}")
    rows = []
    with open(path) as f:
        for r in csv.DictReader(f):
            work = float(r["simulation_ms"]) + float(r["prepare_ms"]) + float(r["submit_ms"])
            rows.append((r["screen"], int(r["frame"]), work, r))
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--walk", default=os.path.join(ROOT, "build", "bench", "whole-game"))
    ap.add_argument("--size", action="append", help="WxH (repeatable; default 768x1024 and 1080x2340)")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--budget", type=float, default=20.0, help="milliseconds of main-thread work a frame may take")
    ap.add_argument("--keep", help="keep the frame-times files in this folder")
    ap.add_argument("--many-states", action="store_true", help="the longer walk with many states in play")
    args = ap.parse_args()
    sizes = args.size or ["768x1024", "1080x2340"]
    tmp = tempfile.mkdtemp(prefix="fiftyup-walk-")
    keep = args.keep
    if keep:
        os.makedirs(keep, exist_ok=True)
    worst_all = 0.0
    try:
        for size in sizes:
            per_screen = {}  # screen -> list of (worst, frame, row) per run
            batches = {}  # screen -> (most batches, frame, drawables, bodies)
            order = []
            over = 0
            total = 0
            for i in range(args.runs):
                path = os.path.join(keep or tmp, f"walk-{size}-{i + 1}.csv")
                rows = run_once(args, size, path, os.path.join(tmp, "data"))
                worst = {}
                for screen, frame, work, r in rows:
                    if screen not in order:
                        order.append(screen)
                    total += 1
                    over += work > args.budget
                    b = int(r["batches"])
                    if screen not in batches or b > batches[screen][0]:
                        batches[screen] = (b, frame, int(r["drawables"]), int(r["bodies"]))
                    if screen not in worst or work > worst[screen][0]:
                        worst[screen] = (work, frame, r)
                for screen, w in worst.items():
                    per_screen.setdefault(screen, []).append(w)
            print(f"\n{size}, {args.runs} runs, main-thread work per frame (simulation + prepare + submit):")
            print(f"  {'screen':18} {'worst ms':>9} {'per-run worst':>16} {'at frame':>9}  of that frame: sim / prepare / submit"
                  f"   most batches (frame, drawables, bodies)")
            for screen in order:
                ws = per_screen[screen]
                w, frame, r = max(ws, key=lambda t: t[0])
                lo = min(t[0] for t in ws)
                worst_all = max(worst_all, w)
                b = batches[screen]
                split = f"{float(r['simulation_ms']):.2f} / {float(r['prepare_ms']):.2f} / {float(r['submit_ms']):.2f}"
                print(f"  {screen:18} {w:9.2f} {lo:7.2f}-{w:<8.2f} {frame:9d}  {split:<26}"
                      f"   {b[0]:4d} ({b[1]}, {b[2]}, {b[3]})")
            print(f"  frames over {args.budget:g} ms: {over} of {total}")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print(f"\nworst frame of all: {worst_all:.2f} ms (budget {args.budget:g} ms)")


if __name__ == "__main__":
    main()

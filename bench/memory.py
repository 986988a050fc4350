#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the game's resident memory goes, beside the minimal SDL2 program's.

Runs the game and bench/minimal/MinimalSdl.cpp once each (windowed under a private Xvfb, or
headless with a screenshot as bench/startup.py does), reads /proc/PID/smaps every 20 ms, and
keeps the reading with the most resident memory (the peak, give or take 20 ms). Printed for
both: the peak, then what it is made of: the heap, other anonymous memory (large blocks,
thread heaps, textures in a software GL driver) and each mapped file, largest differences
first, marking the files only the game maps.

Examples:
  bench/memory.py --all-states --game-args "--start-screen 'My States' --seed 7" --frames 300
  bench/memory.py --mode headless --screenshot-frame 299 --all-states \\
      --game-args "--start-screen 'My States' --seed 7" --frames 300
"""
import argparse
import collections
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup  # noqa: E402  (the same store and Xvfb as the start-up figures)

MAPPING = re.compile(r"^[0-9a-f]+-[0-9a-f]+ ")


def peak_smaps(cmd, env):
    """Runs cmd; returns (peak resident KiB by /proc/PID/status VmHWM, the smaps read at the peak)."""
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    best, best_rss, hwm = "", 0, 0
    while p.poll() is None:
        try:
            with open(f"/proc/{p.pid}/smaps") as f:
                text = f.read()
            with open(f"/proc/{p.pid}/status") as f:
                status = f.read()
        except OSError:
            break
        m = re.search(r"VmHWM:\s+(\d+)", status)
        if m:
            hwm = max(hwm, int(m.group(1)))
        rss = sum(int(v) for v in re.findall(r"^Rss:\s+(\d+)", text, re.M))
        if rss > best_rss:
            best, best_rss = text, rss
        time.sleep(0.02)
    p.wait()
    if p.returncode != 0:
        sys.exit(f"memory.py: {' '.join(cmd)} failed with {p.returncode}")
    return max(hwm, best_rss), best


def by_mapping(smaps):
    """Resident KiB per kind: [heap], [anon] (every unnamed mapping), [stack], each file's name."""
    kinds = collections.Counter()
    name = None
    for line in smaps.splitlines():
        if MAPPING.match(line):
            parts = line.split(None, 5)
            path = parts[5] if len(parts) > 5 else "[anon]"
            name = os.path.basename(path) if path.startswith("/") else path
            if name.startswith("[stack"):
                name = "[stack]"
        elif line.startswith("Rss:") and name:
            kinds[name] += int(line.split()[1])
    return kinds


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(startup.ROOT, "build", "fifty-up"))
    ap.add_argument("--minimal", default=os.path.join(startup.ROOT, "build", "bench", "minimal-sdl"))
    ap.add_argument("--size", default="768x1024")
    ap.add_argument("--frames", type=int, default=1)
    ap.add_argument("--mode", choices=["windowed", "headless"], default="windowed")
    ap.add_argument("--screenshot-frame", type=int, default=0, help="headless: the frame to take (0: the first, as bench/startup.py)")
    ap.add_argument("--game-args", default="", help="more options for the game (one string)")
    ap.add_argument("--all-states", action="store_true", help="a player who has earned all 50 states")
    ap.add_argument("--top", type=int, default=25, help="how many rows to print")
    args = ap.parse_args()
    w, h = (int(v) for v in args.size.split("x"))
    tmp = tempfile.mkdtemp(prefix="fiftyup-memory-")
    xvfb = None
    try:
        if args.all_states:
            startup.prepare_store(args, tmp)
        env = dict(os.environ)
        game = [args.game, "--size", args.size, "--frames", str(args.frames),
                "--data-dir", os.path.join(tmp, "data")] + shlex.split(args.game_args)
        minimal = [args.minimal, "--size", args.size]
        if args.mode == "windowed":
            xvfb, env["DISPLAY"] = startup.start_xvfb(w, h)
            env.pop("SDL_VIDEODRIVER", None)
        else:
            game += ["--headless", "--screenshot", os.path.join(tmp, "game.png") + f"@{args.screenshot_frame}"]
            minimal += ["--headless", "--screenshot", os.path.join(tmp, "minimal.png")]
        game_peak, game_smaps = peak_smaps(game, env)
        minimal_peak, minimal_smaps = peak_smaps(minimal, env)
        g, m = by_mapping(game_smaps), by_mapping(minimal_smaps)
        mib = lambda kib: kib / 1024.0
        print(f"{args.mode}, {args.size}: peak resident game {mib(game_peak):.1f} MiB, minimal "
              f"{mib(minimal_peak):.1f} MiB = {game_peak / minimal_peak:.2f}x")
        print(f"read at the peak: game {mib(sum(g.values())):.1f} MiB, minimal {mib(sum(m.values())):.1f} MiB")
        only = sum(v for k, v in g.items() if k not in m)
        print(f"files only the game maps: {mib(only):.1f} MiB")
        print(f"  {'game':>8} {'minimal':>8} {'diff':>8}  (MiB)")
        rows = sorted(set(g) | set(m), key=lambda k: -abs(g.get(k, 0) - m.get(k, 0)))
        for k in rows[:args.top]:
            mark = "  (game only)" if k not in m else ""
            print(f"  {mib(g.get(k, 0)):8.2f} {mib(m.get(k, 0)):8.2f} {mib(g.get(k, 0) - m.get(k, 0)):+8.2f}  {k}{mark}")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()

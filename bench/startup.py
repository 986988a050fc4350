#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times the game's start-up and measures its peak memory beside a minimal SDL2 program.

Both programs run in turns, the same number of times, at the same window size: the minimal
program (bench/minimal/MinimalSdl.cpp) opens a window, presents once and quits; the game runs
one frame (or more, --frames) and quits. Reported per program: the median time from starting
the process to the first presented frame (the game's --frame-times clock, the minimal
program's printed clock), the median time to exit, and the median peak resident memory; then
the game's figures as ratios to the minimal program's.

  windowed: under Xvfb (started here on a free display unless DISPLAY is set and --no-xvfb)
  headless: the game's --headless with a screenshot (offscreen OpenGL and a read-back),
            the minimal program's --headless --screenshot

Examples:
  bench/startup.py                                   # both modes, 768x1024, 15 runs each
  bench/startup.py --size 1080x2340 --mode headless
  bench/startup.py --all-states --game-args "--start-screen 'My States'" --frames 1500
                                                     # memory on My States with 50 states
"""
import argparse
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def run(cmd, env):
    """Runs one process; returns (seconds to exit, peak RSS in KiB, start clock ms, stdout)."""
    start_ms = time.monotonic() * 1000.0
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = p.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(p.pid, 0)
    elapsed = time.perf_counter() - t0
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit(f"startup.py: {' '.join(cmd)} failed with {p.returncode}")
    return elapsed, usage.ru_maxrss, start_ms, out


def first_frame_ms_game(csv_path, start_ms):
    with open(csv_path) as f:
        header = f.readline().strip().split(",")
        row = f.readline().strip().split(",")
    if "clock_ms" not in header:
        return None
    return float(row[header.index("clock_ms")]) - start_ms


def first_frame_ms_minimal(out, start_ms):
    for line in out.splitlines():
        if line.startswith("presented_ms="):
            return float(line.split("=", 1)[1]) - start_ms
    return None


def start_xvfb(width, height):
    for display in range(97, 120):
        if os.path.exists(f"/tmp/.X11-unix/X{display}") or os.path.exists(f"/tmp/.X{display}-lock"):
            continue
        proc = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", f"{width + 200}x{height + 200}x24",
                                 "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                return proc, f":{display}"
            time.sleep(0.05)
        proc.terminate()
    sys.exit("startup.py: could not start Xvfb")


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def prepare_store(args, tmp):
    """A store of the game's own with the player "Rosa" current, holding all 50 states."""
    data = os.path.join(tmp, "data")
    shutil.rmtree(data, ignore_errors=True)
    subprocess.run([args.game, "--headless", "--frames", "1", "--data-dir", data],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    states = ",".join(str(i) for i in range(1, 51))
    subprocess.run(["sqlite3", os.path.join(data, "store.sqlite3"),
                    "INSERT OR REPLACE INTO kv VALUES('CurrentProfile','1'),('P1-Name','Rosa'),"
                    f"('P1-State','43'),('P1-StatesAchieved','{states}');"], check=True)


def measure(mode, args, env, tmp):
    w, h = args.size.split("x")
    game_cmd = [args.game, "--size", args.size, "--frames", str(args.frames),
                "--data-dir", os.path.join(tmp, "data")] + shlex.split(args.game_args)
    minimal_cmd = [args.minimal, "--size", args.size]
    csv = os.path.join(tmp, "frames.csv")
    if args.frame_times:
        game_cmd += ["--frame-times", csv]
    if mode == "headless":
        game_cmd += ["--headless", "--screenshot", os.path.join(tmp, "game.png") + "@0"]
        minimal_cmd += ["--headless", "--screenshot", os.path.join(tmp, "minimal.png")]
    results = {"game": [], "minimal": []}
    for i in range(args.runs + 1):
        for name, cmd in (("minimal", minimal_cmd), ("game", game_cmd)):
            elapsed, rss, start_ms, out = run(cmd, env)
            if name == "game":
                first = first_frame_ms_game(csv, start_ms) if args.frame_times else None
            else:
                first = first_frame_ms_minimal(out, start_ms)
            if i > 0:  # the first round only warms the file cache
                results[name].append((first, elapsed * 1000.0, rss / 1024.0))
    summary = {}
    for name, rows in results.items():
        summary[name] = tuple(median([r[k] for r in rows]) for k in range(3))
    return summary


def fmt(v, unit):
    return "n/a" if v is None else f"{v:.1f} {unit}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "fifty-up"))
    ap.add_argument("--minimal", default=os.path.join(ROOT, "build", "bench", "minimal-sdl"))
    ap.add_argument("--size", default="768x1024")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--frames", type=int, default=1)
    ap.add_argument("--mode", choices=["both", "windowed", "headless"], default="both")
    ap.add_argument("--game-args", default="", help="more options for the game (one string)")
    ap.add_argument("--no-frame-times", dest="frame_times", action="store_false",
                    help="for a game without --frame-times: report only the time to exit")
    ap.add_argument("--no-xvfb", action="store_true", help="use the DISPLAY given instead of a private Xvfb")
    ap.add_argument("--all-states", action="store_true",
                    help="run the game with a player who has earned all 50 states")
    args = ap.parse_args()
    w, h = (int(v) for v in args.size.split("x"))
    tmp = tempfile.mkdtemp(prefix="fiftyup-startup-")
    xvfb = None
    if args.all_states:
        prepare_store(args, tmp)
    try:
        modes = ["windowed", "headless"] if args.mode == "both" else [args.mode]
        print(f"{args.runs} runs each, {args.size}, game: {args.game} {args.game_args}".rstrip())
        for mode in modes:
            env = dict(os.environ)
            if mode == "windowed":
                if not (args.no_xvfb and env.get("DISPLAY")):
                    if xvfb is None:
                        xvfb, display = start_xvfb(w, h)
                    env["DISPLAY"] = display
                env.pop("SDL_VIDEODRIVER", None)
            s = measure(mode, args, env, tmp)
            g, m = s["game"], s["minimal"]
            print(f"\n{mode}:")
            print(f"  {'':8} {'first frame':>14} {'exit':>12} {'peak RSS':>12}")
            for name, v in (("minimal", m), ("game", g)):
                print(f"  {name:8} {fmt(v[0], 'ms'):>14} {fmt(v[1], 'ms'):>12} {fmt(v[2], 'MiB'):>12}")
            ratio = lambda a, b: "n/a" if a is None or b is None or b == 0 else f"{a / b:.2f}x"
            print(f"  {'ratio':8} {ratio(g[0], m[0]):>14} {ratio(g[1], m[1]):>12} {ratio(g[2], m[2]):>12}")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()

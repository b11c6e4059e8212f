#!/usr/bin/env python3
"""Measures the game's performance figures on the bench build and prints them against their goals.

  figures.py BIN_DIR [--battle-json FILE] [--samples N]

BIN_DIR holds quiver and the bench programs (build/bench/bin). The heaviest frame comes from
bench_finalbattle (its JSON output when given, else a run of its own); the headless speed, the
start to the main menu and the peak memory from runs of quiver itself; the level load and the
in-process start from bench_loading, headless and (when xvfb-run is there) in a window. Each
figure is the median of N samples and is printed with the load average of the machine at the time,
since other work on the machine slows every figure down.
"""

import argparse
import datetime
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TYPICAL_LEVEL = "Level4"
HEAVIEST_LEVEL = "Level12"
SPEED_FRAMES = 15000
STEP = 0.02


def load():
    return "%.1f" % os.getloadavg()[0]


def run(cmd, env=None, cpu=None):
    """Runs a command with a scratch data folder; returns (wall seconds, stdout, its peak RSS in MB).
    The process's CPU seconds (user and system) are appended to the list `cpu` when one is given."""
    data = tempfile.mkdtemp(prefix="quiver-figures-")
    try:
        full = [c.replace("{data}", data) for c in cmd]
        with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
            start = time.monotonic()
            child = subprocess.Popen(full, stdout=out, stderr=err, env=env)
            # Waited for here, so the resource use is this child's (and its children's) alone.
            _, status, usage = os.wait4(child.pid, 0)
            wall = time.monotonic() - start
            if cpu is not None:
                cpu.append(usage.ru_utime + usage.ru_stime)
            child.returncode = os.waitstatus_to_exitcode(status)
            out.seek(0)
            err.seek(0)
            if child.returncode != 0:
                raise RuntimeError("%s failed (%d): %s" % (" ".join(full), child.returncode, err.read()[-600:]))
            return wall, out.read(), usage.ru_maxrss / 1024.0
    finally:
        shutil.rmtree(data, ignore_errors=True)


def benchmark_json(program, bench_filter, env=None):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run([program, "--benchmark_filter=" + bench_filter, "--benchmark_out=" + out.name,
             "--benchmark_out_format=json"], env=env)
        with open(out.name) as f:
            return json.load(f)["benchmarks"]


def quiver(bin_dir, *args):
    return [os.path.join(bin_dir, "quiver"), "--headless", "--data-dir", "{data}", "--log-level", "error",
            *args]


def window_env():
    return dict(os.environ, QUIVER_BENCH_WINDOW="1")


def in_window(cmd):
    """The command under a virtual display, or None without xvfb-run."""
    if not shutil.which("xvfb-run"):
        return None
    return ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", *cmd]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("--battle-json")
    parser.add_argument("--samples", type=int, default=3)
    args = parser.parse_args()
    bins = args.bin_dir
    n = max(1, args.samples)
    rows = []  # (figure, goal, measured, met, note)

    # The heaviest frame, and how the battle's frame grows with its size.
    battle = None
    if args.battle_json and os.path.exists(args.battle_json):
        with open(args.battle_json) as f:
            battle = [b for b in json.load(f)["benchmarks"] if b["name"].startswith("BM_BattleFrame/")]
    if not battle:
        battle = benchmark_json(os.path.join(bins, "bench_finalbattle"), "BM_BattleFrame/")
    sizes = []
    for entry in battle:
        parts = entry["name"].split("/")
        sizes.append((int(parts[1]), int(parts[2]), entry))
    sizes.sort(key=lambda s: s[0] + s[1])
    print()
    print("Battle frame by size (load %s)" % load())
    print("%-9s | %-8s | %-8s | %-10s | %-7s | %-8s | %-9s | %s"
          % ("soldiers", "arrows", "median", "p95", "allocs", "moving", "arrow KB", "growth from the first"))
    first = sizes[0] if sizes else None
    for soldiers, arrows, entry in sizes:
        growth = ""
        if first and entry is not first[2]:
            ratio = entry["median_ms"] / max(first[2]["median_ms"], 1e-9)
            work = float(soldiers + arrows) / (first[0] + first[1])
            exponent = math.log(ratio) / math.log(work) if work > 1 and ratio > 0 else float("nan")
            growth = "%.1fx for %.1fx the work (exponent %.2f)" % (ratio, work, exponent)
        print("%-9d | %-8d | %-8.3f | %-10.3f | %-7.3f | %-8.1f | %-9.1f | %s"
              % (soldiers, arrows, entry["median_ms"], entry["p95_ms"], entry["allocs_per_frame"],
                 entry["moving_soldiers"], entry["pooled_arrow_kb"], growth))
    b = sizes[0][2]
    rows.append(("heaviest frame: %s at 30 soldiers, 60 arrows, preview, HUD (null renderer)" % HEAVIEST_LEVEL,
                 "<= 0.25 ms median, 0 allocations per frame once warm",
                 "%.3f ms median (p95 %.3f), %.3f allocations per frame (%d of %d frames allocate)"
                 % (b["median_ms"], b["p95_ms"], b["allocs_per_frame"], b["frames_allocating"], b["iterations"]),
                 b["median_ms"] <= 0.25 and b["allocs_per_frame"] == 0,
                 "soldiers %.0f (%.0f moving), arrows %.0f, preview %.0f%% of frames, load %s"
                 % (b["soldiers"], b["moving_soldiers"], b["arrows_in_flight"], 100 * b["preview_frames"], load())))
    if len(sizes) > 1:
        big = sizes[-1]
        ratio = big[2]["median_ms"] / max(b["median_ms"], 1e-9)
        rows.append(("battle frame at %d soldiers, %d arrows" % (big[0], big[1]),
                     "<= 4 ms median, <= 15x the 30/60 frame",
                     "%.3f ms median, %.1fx the 30/60 frame" % (big[2]["median_ms"], ratio),
                     big[2]["median_ms"] <= 4 and ratio <= 15, "load %s" % load()))
    rows.append(("memory per pooled arrow", "<= 64 KB", "%.1f KB" % b["pooled_arrow_kb"],
                 b["pooled_arrow_kb"] <= 64, "heap growth over 100 arrows"))

    # Headless speed: the player stands still (--autoplay idle, which also ends the run 3 s after
    # the level is lost); the same run with one frame gives the boot and load to take away. Game
    # seconds come from the runs' summary lines. QUIVER_BENCH_SPEED_MODE=play has the bot play.
    mode = os.environ.get("QUIVER_BENCH_SPEED_MODE", "idle")
    level_args = ["--scene", TYPICAL_LEVEL, "--autoplay", mode, "--fixed-dt", str(STEP), "--seed", "1"]

    def timed(frames):
        best = None
        for _ in range(n):
            wall, out, _ = run(quiver(bins, *level_args, "--frames", str(frames)))
            summary = next((line for line in out.splitlines() if line.startswith("summary:")), "")
            fields = dict(word.split("=", 1) for word in summary.split()[1:] if "=" in word)
            game = float(fields.get("game_seconds", "0"))
            if best is None or wall < best[0]:
                best = (wall, game, fields.get("scenario", "?"), int(fields.get("frames", "0")))
        return best

    short = timed(1)
    long = timed(SPEED_FRAMES + 1)
    speed = (long[1] - short[1]) / max(long[0] - short[0], 1e-6)
    rows.append(("headless speed: %s, --autoplay %s, --fixed-dt %.2f" % (TYPICAL_LEVEL, mode, STEP), ">= 500x real time",
                 "%.0fx (%.1f game s in %.3f s, %.1f us per frame)"
                 % (speed, long[1] - short[1], long[0] - short[0], 1e6 * (long[0] - short[0]) / max(long[3] - 1, 1)),
                 speed >= 500, "boot excluded, %s after %d frames, best of %d, load %s" % (long[2], long[3], n, load())))

    # Bot-played speed: the bot plays a level to its end (--autoplay); real time is the frames times
    # the step. Given with the boot and load of a one-frame run taken away (what the frames cost)
    # and for the whole process, on its CPU time and on the wall clock (which other work on the
    # machine stretches). QUIVER_BENCH_BOT_LEVELS lists the levels (default: the heaviest).
    for level in os.environ.get("QUIVER_BENCH_BOT_LEVELS", HEAVIEST_LEVEL[len("Level"):]).split():
        bot_args = ["--scene", "Level" + level, "--autoplay", "--fixed-dt", str(STEP), "--seed", "1"]

        def best(frames):
            walls, cpus, out = [], [], ""
            for _ in range(n):
                wall, out, _ = run(quiver(bins, *bot_args, "--frames", str(frames)), cpu=cpus)
                walls.append(wall)
            return min(walls), min(cpus), out

        boot_wall, boot_cpu, _ = best(1)
        wall, cpu, out = best(60000)
        summary = next((line for line in out.splitlines() if line.startswith("summary:")), "")
        fields = dict(word.split("=", 1) for word in summary.split()[1:] if "=" in word)
        frames = int(fields.get("frames", "0"))
        game = frames * STEP
        frames_cpu = max(cpu - boot_cpu, 1e-6)
        speed = game / frames_cpu
        rows.append(("bot-played headless speed: Level%s, --autoplay, --fixed-dt %.2f" % (level, STEP),
                     ">= 400x real time",
                     "%.0fx on CPU without the boot (%.1f us per frame); whole process %.0fx CPU, %.0fx wall"
                     % (speed, 1e6 * frames_cpu / max(frames, 1), game / max(cpu, 1e-6), game / max(wall, 1e-6)),
                     speed >= 400,
                     "%s after %d frames (%.1f game s), boot %.3f s CPU, best of %d, load %s"
                     % (fields.get("scenario", "?"), frames, game, boot_cpu, n, load())))

    # Level load through the loading scene.
    loading = os.path.join(bins, "bench_loading")
    env_level = dict(os.environ, QUIVER_BENCH_LEVEL=HEAVIEST_LEVEL)
    for windowed in (False, True):
        env = dict(env_level, QUIVER_BENCH_WINDOW="1") if windowed else env_level
        cmd = [loading, "--benchmark_filter=BM_LevelLoadThroughLoadingScene", "--benchmark_format=json"]
        if windowed:
            cmd = in_window(cmd)
            if cmd is None:
                continue
        samples = []
        for _ in range(n):
            out = json.loads(run(cmd, env=env)[1])["benchmarks"][0]
            samples.append(out["real_time"] / 1e3)
        seconds = statistics.median(samples)
        rows.append(("level load through the loading scene (%s, %s)" % (HEAVIEST_LEVEL, "window" if windowed else "headless"),
                     "<= 0.5 s", "%.3f s (menu request to the level's first frame, start pressed at once)" % seconds,
                     seconds <= 0.5, "median of %d, load %s" % (n, load())))

    # Start to the main menu: from the launch of the process (loading its libraries included) to
    # the game's line "Main menu ready", written once the menu has drawn its first frame.
    exe = os.path.join(bins, "quiver")
    for windowed in (False, True):
        script = ('d=$(mktemp -d); date "+%%F %%T.%%N"; "%s" %s--frames 3 --data-dir "$d" --log-level info 2>&1 '
                  '| grep -m1 "Main menu ready"; rm -rf "$d"' % (exe, "" if windowed else "--headless "))
        cmd = ["bash", "-c", script]
        if windowed:
            cmd = in_window(cmd)
            if cmd is None:
                continue
        samples = []
        until = "the menu's first frame"
        for _ in range(n):
            wall, out, _ = run(cmd)
            lines = out.splitlines()
            if len(lines) < 2:  # a build without the line: the whole run, its exit included
                samples.append(wall)
                until = "the end of the run"
                continue
            launched = datetime.datetime.strptime(lines[0][:26], "%Y-%m-%d %H:%M:%S.%f")
            ready = datetime.datetime.strptime(lines[1][1:24], "%Y-%m-%d %H:%M:%S.%f")
            samples.append((ready - launched).total_seconds())
        seconds = statistics.median(samples)
        rows.append(("start to main menu (%s)" % ("window" if windowed else "headless"), "<= 0.3 s",
                     "%.3f s (process launch to %s)" % (seconds, until), seconds <= 0.3,
                     "median of %d, load %s" % (n, load())))

    # Peak memory: the bot plays the final battle to its end.
    _, out, peak = run(quiver(bins, "--scene", HEAVIEST_LEVEL, "--autoplay", "--fixed-dt", str(STEP), "--seed", "1",
                              "--frames", "60000"))
    summary = next((line for line in out.splitlines() if line.startswith("summary:")), "")
    result = next((word for word in summary.split() if word.startswith("scenario=")), "scenario=?")
    rows.append(("peak memory in the heaviest level (%s played by the bot)" % HEAVIEST_LEVEL, "<= 150 MB",
                 "%.0f MB max RSS" % peak, peak <= 150,
                 "%s; the bench at its artificial peak: %.0f MB" % (result, b.get("peak_rss_mb", 0.0))))

    width = max(len(r[0]) for r in rows)
    print()
    print("Performance figures")
    print("%-*s | %-52s | %s" % (width, "figure", "goal", "measured"))
    print("-" * (width + 130))
    for figure, goal, measured, met, note in rows:
        print("%-*s | %-52s | %s  [%s]  (%s)" % (width, figure, goal, measured, "met" if met else "NOT MET", note))
    return 0


if __name__ == "__main__":
    sys.exit(main())

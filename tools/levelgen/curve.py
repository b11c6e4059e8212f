#!/usr/bin/env python3
"""Prints the campaign's difficulty curve: a row per level with its enemies by kind and its waves
(read from the level's scene), and from the bot's runs the arrows it needs, its wins, the time a
player who does nothing survives, and the stars the bot's score earns.

Each level is played headless at the fixed step of 0.02 s: by the bot once per seed
(`quiver --headless --scene LevelN --autoplay --frames 60000 --fixed-dt 0.02 --seed S`) and once
without it (the idle player, seed 1, up to 600 game seconds).

Usage: python3 tools/levelgen/curve.py [--quiver build/release/bin/quiver] [--seeds 1-10]
                                       [--jobs 4] [--write]
--write puts the table into docs/difficulty-curve.md between its marker lines; without it the
table goes to standard output. The exit code is 1 when the bot loses any run.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DOC = os.path.join(ROOT, "docs", "difficulty-curve.md")
BEGIN, END = "<!-- curve: begin -->", "<!-- curve: end -->"
IDLE_FRAMES = 30000

SOLDIERS = {"Paladin", "PaladinArmored", "PaladinSimplified", "Patrol", "GuardSelcuqs", "Assassin", "Ranger",
            "RangerPatrol", "RangerWatchman", "RangerPatrolWatchman", "Chapter4Boss"}
PROTECTED = {"InfantrySelcuqs", "Princess"}
ARCHERS = {"Ranger", "RangerPatrol", "RangerWatchman", "RangerPatrolWatchman"}


def parse_seeds(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out += range(int(a), int(b) + 1)
        elif part.strip():
            out.append(int(part))
    return out


def play(quiver, scene, seed, frames, autoplay):
    with tempfile.TemporaryDirectory() as data:
        cmd = [quiver, "--headless", "--scene", scene, "--frames", str(frames), "--fixed-dt", "0.02",
               "--seed", str(seed), "--data-dir", data, "--log-level", "off"]
        if autoplay:
            cmd.append("--autoplay")
        run = subprocess.run(cmd, capture_output=True, text=True)
    line = next((l for l in run.stdout.splitlines() if l.startswith("summary:")), "")
    fields = dict(re.findall(r"(\w+)=(\S+)", line))
    fields["exit"] = run.returncode
    return fields


def components(obj):
    for c in obj.get("components", []):
        yield c
    for child in obj.get("children", []):
        yield from components(child)


def level_data(scene):
    """Enemies by kind and the waves, from the level's scene."""
    doc = json.load(open(os.path.join(ROOT, "assets", "scenes", scene + ".json")))
    placed = collections.Counter()
    waves = []
    allies = 0
    # Soldiers the level brings in all: those placed and every wave's (a burst wave counted once,
    # since it comes again with each burst of the archers).
    total = 0
    repeats = False
    for obj in doc["objects"]:
        for c in components(obj):
            t = c["type"]
            if t == "Game.Core.DestructibleModelAuthoring" and c.get("Side") == "Red":
                if c.get("PoolableType") in SOLDIERS:
                    placed[c["PoolableType"]] += 1
            elif t == "Game.Core.DestructibleModelAuthoring" and c.get("PoolableType") in PROTECTED:
                allies += 1
            elif t == "Game.Scenario.FlowElements.WaveScenarioFlowElement":
                waves.append(f"{c['WaveSpawnAmount']} in {c['WaveDuration']:g} s ({'/'.join(c['_types'])})")
                total += c["WaveSpawnAmount"]
            elif t == "Game.Scenario.FlowElements.EventTriggeredWaveScenarioFlowElement":
                if c.get("_doorSpawn"):
                    # Ends when the door's soldier falls: one wave.
                    waves.append(f"{c['WaveSpawnAmount']} after the door ({'/'.join(c['_types'])})")
                else:
                    waves.append(f"{c['WaveSpawnAmount']} per archer burst ({'/'.join(c['_types'])})")
                    repeats = True
                total += c["WaveSpawnAmount"]
            elif t == "Game.Scenario.FlowElements.DoorSpawnFlowElement":
                kinds = sorted({k for d in c["_doorInfos"] for k in d["Types"]})
                waves.append(f"{c['_waveSpawnAmount']} from {len(c['_doorInfos'])} door(s) ({'/'.join(kinds)})")
                total += c["_waveSpawnAmount"]
    total += sum(placed.values())
    return placed, waves, allies, f"{total}{'+' if repeats else ''}"


def describe_enemies(placed):
    if not placed:
        return "none"
    return ", ".join(f"{n} {k}" for k, n in sorted(placed.items()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quiver", default=os.path.join(ROOT, "build", "release", "bin", "quiver"))
    parser.add_argument("--seeds", default="1-10")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--frames", type=int, default=60000)
    parser.add_argument("--levels", default="1-12")
    parser.add_argument("--write", action="store_true")
    args = parser.parse_args()
    seeds = parse_seeds(args.seeds)
    levels = [f"Level{n}" for n in parse_seeds(args.levels)]
    if not os.access(args.quiver, os.X_OK):
        print(f"no quiver program at {args.quiver} (build the release preset first)", file=sys.stderr)
        return 2

    jobs = [(scene, seed, True) for scene in levels for seed in seeds] + [(scene, 1, False) for scene in levels]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(play, args.quiver, scene, seed, args.frames if bot else IDLE_FRAMES, bot):
                   (scene, seed, bot) for scene, seed, bot in jobs}
        for future in concurrent.futures.as_completed(futures):
            results[futures[future]] = future.result()

    rows = ["| Level | enemies placed | waves | enemies in all | archers | bot wins | arrows (min-max) | "
            "bot time s (median) | bot dodges (median) | damage taken (max) | idle player | bot score (min) | "
            "stars (min) |",
            "|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    lost = []
    for scene in levels:
        placed, waves, allies, total = level_data(scene)
        runs = [results[(scene, s, True)] for s in seeds]
        wins = [r for r in runs if r.get("scenario") == "Successful"]
        for s, r in zip(seeds, runs):
            if r.get("scenario") != "Successful":
                lost.append(f"{scene} seed {s}: {r.get('scenario', 'no summary')} (exit {r['exit']})")
        shots = [int(r.get("shots", 0)) for r in wins] or [0]
        times = [float(r.get("game_seconds", 0)) for r in wins] or [0]
        scores = [float(r.get("score", 0)) for r in wins] or [0]
        stars = [int(r.get("stars", 0)) for r in wins] or [0]
        dodges = [int(r.get("dodges", 0)) for r in wins] or [0]
        damage = [float(r.get("damage_taken", 0)) for r in wins] or [0]
        idle = results[(scene, 1, False)]
        if idle.get("scenario") == "Failed":
            idle_text = f"lost at {float(idle['game_seconds']):.0f} s"
        elif idle.get("scenario") == "Successful":
            idle_text = f"won at {float(idle['game_seconds']):.0f} s"
        else:
            idle_text = f"alive at {IDLE_FRAMES * 0.02:.0f} s"
        archers = sum(n for k, n in placed.items() if k in ARCHERS)
        wave_archers = any(a in w for w in waves for a in ARCHERS)
        n = scene[len("Level"):]
        extra = f"; {allies} to protect" if allies else ""
        rows.append(f"| {n} | {describe_enemies(placed)}{extra} | {'; '.join(waves) or 'none'} | {total} | "
                    f"{archers}{'+' if wave_archers else ''} | {len(wins)}/{len(seeds)} | {min(shots)}-{max(shots)} | "
                    f"{statistics.median(times):.0f} | {statistics.median(dodges):g} | "
                    f"{max(damage):g} | {idle_text} | {min(scores):g} | {min(stars)} |")
    table = "\n".join(rows)
    if args.write:
        text = open(DOC).read()
        head, rest = text.split(BEGIN, 1)
        _, tail = rest.split(END, 1)
        seed_text = f"{seeds[0]}-{seeds[-1]}" if seeds == list(range(seeds[0], seeds[-1] + 1)) else args.seeds
        open(DOC, "w").write(f"{head}{BEGIN}\nBot runs at seeds {seed_text}.\n\n{table}\n{END}{tail}")
    else:
        print(table)
    for line in lost:
        print("lost: " + line, file=sys.stderr)
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Derives the campaign's star limits from the bot's scores and rewrites them.

Every level of assets/SceneInfos.json is played by the bot, headless at the fixed step of 0.02 s,
once per seed (1 to 10 unless --seeds says otherwise). For a level the bot wins at least once,
three stars is the lowest winning score, two stars 70 % of it and one star 40 % of it (both rounded
to 5), so a player who plays as well as the bot earns all three. A level the bot wins at no seed
keeps the limits it has. The limits go to assets/ScoreConfig.json and the scores with the method to
docs/star-limits.md.

Usage: python3 tools/levelgen/stars.py [--quiver build/release/bin/quiver] [--seeds 1,2,...,10]
                                       [--jobs 4] [--frames 60000] [--check]
--check plays the levels and reports the limits that differ, writing nothing (exit 1 when any do).
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCORE_CONFIG = os.path.join(ROOT, "assets", "ScoreConfig.json")
SCENE_INFOS = os.path.join(ROOT, "assets", "SceneInfos.json")
DOC = os.path.join(ROOT, "docs", "star-limits.md")

TWO_STARS = 0.7
ONE_STAR = 0.4


def round5(value):
    return int(5 * round(value / 5.0))


def limits_for(best):
    """The three rising limits for a level whose lowest winning score is `best`."""
    three = round(best, 2)
    if three == int(three):
        three = int(three)
    if best < 15:
        # Steps of 5 would run the limits together; tenths keep them rising.
        return [round(best * ONE_STAR, 1), round(best * TWO_STARS, 1), three]
    return [round5(best * ONE_STAR), round5(best * TWO_STARS), three]


def play(quiver, scene, seed, frames):
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([quiver, "--headless", "--scene", scene, "--autoplay", "--frames", str(frames),
                              "--fixed-dt", "0.02", "--seed", str(seed), "--data-dir", data, "--log-level", "off"],
                             capture_output=True, text=True)
    line = next((l for l in run.stdout.splitlines() if l.startswith("summary:")), "")
    fields = dict(re.findall(r"(\w+)=(\S+)", line))
    if run.returncode != 0 or "scenario" not in fields:
        return {"state": "error", "score": None, "detail": (run.stderr.strip().splitlines() or [""])[-1]}
    return {"state": fields["scenario"], "score": float(fields.get("score", "0"))}


def describe(result):
    if result["state"] == "Successful":
        score = result["score"]
        return str(int(score)) if score == int(score) else f"{score:g}"
    return {"Failed": "lost", "InProgress": "unfinished"}.get(result["state"], "no run")


def write_doc(levels, seeds, results, limits, derived):
    seed_list = ", ".join(str(s) for s in seeds)
    lines = [
        "# Where the star limits come from",
        "",
        "`assets/ScoreConfig.json` holds three rising score limits per level (one, two and three stars).",
        "`python3 tools/levelgen/stars.py` writes them, and this page, from the bot's scores: each level",
        "is played by `quiver --headless --scene LevelN --autoplay --frames 60000 --fixed-dt 0.02 --seed S`",
        f"for seeds {seed_list}; three stars is the lowest winning score over those seeds, two stars 70 % of",
        "it and one star 40 % of it (rounded to 5), so a player who plays as well as the bot earns all",
        "three. Run it again after a level changes.",
        "",
        f"| Level | bot scores (seeds {seed_list}) | limits |",
        "|---|---|---|",
    ]
    kept = []
    for index, scene in enumerate(levels):
        scores = ", ".join(describe(results[(scene, seed)]) for seed in seeds)
        shown = ", ".join(f"{v:g}" for v in limits[index])
        if not derived[index]:
            kept.append(scene)
            shown += " (kept)"
        lines.append(f"| {scene[len('Level'):] if scene.startswith('Level') else scene} | {scores} | {shown} |")
    lines.append("")
    if kept:
        names = ", ".join(kept)
        lines += [f"The bot wins {names} at none of these seeds; "
                  + ("its limits are" if len(kept) == 1 else "their limits are")
                  + " the designer's estimate from the points on offer (targets, vases and soldiers), kept",
                  "until the bot wins there and the tool is run again.", ""]
    with open(DOC, "w") as out:
        out.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quiver", default=os.path.join(ROOT, "build", "release", "bin", "quiver"))
    parser.add_argument("--seeds", default="1,2,3,4,5,6,7,8,9,10")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--frames", type=int, default=60000)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    seeds = [int(s) for s in args.seeds.split(",") if s.strip()]
    if not os.access(args.quiver, os.X_OK):
        print(f"no quiver program at {args.quiver} (build the release preset first)", file=sys.stderr)
        return 2

    infos = sorted(json.load(open(SCENE_INFOS))["SceneInfos"], key=lambda i: i["SceneIndex"])
    levels = [i["SceneName"] for i in infos]
    config = json.load(open(SCORE_CONFIG))
    steps = config["ScoreSteps"]
    if len(steps) < len(levels):
        print(f"{SCORE_CONFIG} has {len(steps)} rows for {len(levels)} levels", file=sys.stderr)
        return 2

    runs = [(scene, seed) for scene in levels for seed in seeds]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(play, args.quiver, scene, seed, args.frames): (scene, seed) for scene, seed in runs}
        for future in concurrent.futures.as_completed(futures):
            scene, seed = futures[future]
            results[(scene, seed)] = future.result()
            print(f"{scene} seed {seed}: {describe(results[(scene, seed)])}", file=sys.stderr)
    errors = [k for k, r in results.items() if r["state"] == "error"]
    if errors:
        for scene, seed in errors:
            print(f"{scene} seed {seed}: the run failed: {results[(scene, seed)]['detail']}", file=sys.stderr)
        return 1

    limits, derived = [], []
    for index, scene in enumerate(levels):
        wins = [results[(scene, s)]["score"] for s in seeds if results[(scene, s)]["state"] == "Successful"]
        if wins:
            limits.append([float(v) for v in limits_for(min(wins))])
            derived.append(True)
        else:
            limits.append([float(v) for v in steps[index]["Limits"]])
            derived.append(False)

    changed = [levels[i] for i in range(len(levels)) if limits[i] != [float(v) for v in steps[i]["Limits"]]]
    if args.check:
        for scene in changed:
            i = levels.index(scene)
            print(f"{scene}: limits {steps[i]['Limits']} should be {limits[i]}")
        return 1 if changed else 0
    for i in range(len(levels)):
        steps[i]["Limits"] = limits[i]
    with open(SCORE_CONFIG, "w") as out:
        out.write(json.dumps(config, indent=2))
    write_doc(levels, seeds, results, limits, derived)
    print("changed: " + (", ".join(changed) if changed else "nothing"), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())

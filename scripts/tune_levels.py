#!/usr/bin/env python3
"""Tunes the level goals to the designed difficulty curve.

Plays the difficulty report (all levels, every bot), then moves each level whose expert pass
rate lies outside its band towards the band's middle: every goal shape has a weight (the chips
its jars need, scaled by how rare their colours are), the level's wanted weight grows or shrinks
by a step, and the level takes the goal nearest to it. Repeats until every level is inside its band or the rounds run
out, and writes content/levels/goals.json after every round.

    scripts/tune_levels.py [--rounds N] [--runs 20] [--seed 1] [--jobs 8] [--levels 100] [--fresh]

--fresh starts from the built-in first guess instead of the current goals.json. The last
report is left in build/tune-report (copy it to docs/difficulty when it is the final one).
"""
import argparse
import json
import math
import os
import random
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOALS = os.path.join(ROOT, "content", "levels", "goals.json")
LAYOUTS = os.path.join(ROOT, "content", "layouts")
OUT = os.path.join(ROOT, "build", "tune-report")

START_COLOURS, NEW_COLOUR_EVERY, MAX_COLOURS = 4, 4, 10
RUN = 10  # chips in a completed run
STEP = 5  # a jar target moves by this much
MIN_TARGET, MAX_TARGET = 10, 90
FACTOR = 1.15  # a level's goal weight moves by this factor a step
MAX_WEIGHT = 400


def colours_in_play(index):
    return min(MAX_COLOURS, START_COLOURS + index // NEW_COLOUR_EVERY)


def layouts():
    with open(os.path.join(LAYOUTS, "index.json")) as f:
        names = json.load(f)
    out = []
    for n in names:
        with open(os.path.join(LAYOUTS, n)) as f:
            tiles = json.load(f)["tiles"]
        locks = [t.get("ScoreToUnlock", 0) for t in tiles if t.get("IsScoreBased")]
        out.append({"name": n, "maxLock": max(locks) if locks else None})
    return out


def min_total(index, boards):
    lock = boards[index % len(boards)]["maxLock"]
    return 0 if lock is None else lock + RUN


def first_guess(count):
    """A plan per level: jar colour counts and a target per jar."""
    plans = []
    for i in range(count):
        level = i + 1
        n = colours_in_play(i)
        if level <= 6:
            plans.append({"all": True, "m": [n], "t": [10 + 10 * level]})
        elif level <= 20:
            plans.append({"all": False, "m": [max(2, n - 2)], "t": [40]})
        elif level <= 40:
            plans.append({"all": False, "m": [4, 4], "t": [20, 20]})
        elif (level % 10) in (0, 5):
            plans.append({"all": False, "m": [3, 3, 3], "t": [15, 15, 15]})
        else:
            plans.append({"all": False, "m": [4, 4], "t": [25, 25]})
    return plans


def plan_from_goal(g):
    return {"all": g["Use_All_Chips"], "m": [max(1, len(j["Chip_Color"])) for j in g["Jar"]],
            "t": list(g["Chip_Score"])}


def goal_from_plan(index, plan):
    """Jar colours are drawn per level from the colours in play, disjoint between jars."""
    n = colours_in_play(index)
    rng = random.Random(1000 + index)
    pool = list(range(1, n + 1))
    rng.shuffle(pool)
    jars, at = [], 0
    for m in plan["m"]:
        if plan["all"]:
            jars.append({"Chip_Color": []})
            continue
        take = pool[at:at + m]
        at += m
        jars.append({"Chip_Color": sorted(take)})
    return {"Use_All_Chips": plan["all"], "Jar": jars, "Chip_Score": list(plan["t"])}


def weight(index, plan):
    """How much play a goal asks for: the chips each jar needs, scaled by how rare its colours
    are among those in play (a jar taking every colour counts its chips as they are)."""
    n = colours_in_play(index)
    if plan["all"]:
        return float(max(plan["t"]))
    return float(sum(t * n / m for t, m in zip(plan["t"], plan["m"])))


def candidates(index):
    """Every goal shape a level may take, with its weight. Levels up to 6 take every colour,
    up to 20 have one jar, later ones two or three (one jar or every colour only as a way out
    at the easy end)."""
    level, n = index + 1, colours_in_play(index)
    out = []
    for t in range(20, 101, STEP):
        out.append(({"all": True, "m": [n], "t": [t]}, level > 6))
    if level > 6:
        for m in range(2, n + 1):
            for t in range(MIN_TARGET, MAX_TARGET + 1, STEP):
                out.append(({"all": False, "m": [m], "t": [t]}, level > 20))
    if level > 20:
        for jars in (2, 3):
            for m in range(1, n // jars + 1):
                for t in range(MIN_TARGET, 61, STEP):
                    ms = [m] * jars
                    # A spare colour goes to the first jar.
                    if sum(ms) < n and m > 1:
                        ms[0] += 1
                    out.append(({"all": False, "m": ms, "t": [t] * jars}, False))
    # Past this weight a level runs well over two minutes.
    return [(c, off, weight(index, c)) for c, off in out if weight(index, c) <= MAX_WEIGHT]


def pick(index, wanted, boards, taken):
    """The goal whose weight is nearest the wanted one (off-era shapes cost a little more),
    above the board's score-lock floor and not already played on the same board."""
    floor_total = min_total(index, boards)
    best = None
    for c, off, w in candidates(index):
        if sum(c["t"]) < floor_total:
            continue
        g = goal_from_plan(index, c)
        if key_of(index, boards, g) in taken:
            continue
        cost = abs(math.log(w / wanted)) + (0.25 if off else 0)
        if best is None or cost < best[0]:
            best = (cost, c, g)
    return best[1], best[2]


def key_of(index, boards, goal):
    return (index % len(boards), colours_in_play(index), json.dumps(goal, sort_keys=True))


def build(weights, boards):
    taken, goals = set(), []
    for i, w in enumerate(weights):
        _, g = pick(i, w, boards, taken)
        taken.add(key_of(i, boards, g))
        goals.append(g)
    return goals


def write_goals(goals):
    with open(GOALS, "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(g) for g in goals) + "\n]\n")


def run_report(args):
    exe = os.path.join(ROOT, "build", "stackisles")
    cmd = [exe, "report", "--levels", f"1-{args.levels}", "--runs", str(args.runs), "--seed", str(args.seed),
           "--jobs", str(args.jobs), "--out", OUT]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(OUT, "report.json")) as f:
        return json.load(f)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=6)
    ap.add_argument("--runs", type=int, default=20)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--levels", type=int, default=100)
    ap.add_argument("--fresh", action="store_true")
    args = ap.parse_args()
    boards = layouts()
    if args.fresh:
        plans = first_guess(args.levels)
    else:
        with open(GOALS) as f:
            plans = [plan_from_goal(g) for g in json.load(f)][: args.levels]
        plans += first_guess(args.levels)[len(plans):]
    weights = [weight(i, p) for i, p in enumerate(plans)]
    write_goals(build(weights, boards))
    for rnd in range(args.rounds):
        report = run_report(args)
        outside = report["outsideBand"]
        print(f"round {rnd + 1}: outside the band {len(outside)}: {outside}", flush=True)
        if not outside:
            break
        for row in report["results"]:
            i = row["level"] - 1
            low, high = row["band"]
            target = (low + high) / 2
            rate = row["expert"]["passRate"]
            # Only levels outside the band move; the further out, the bigger the step.
            if rate > high:
                weights[i] *= FACTOR ** (1 + int((rate - target) / 0.1))
            elif rate < low:
                weights[i] /= FACTOR ** (1 + int((target - rate) / 0.1))
        write_goals(build(weights, boards))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Tunes the level goals to the designed difficulty curve.

Plays the difficulty report (all levels, every bot), then moves each level whose expert pass
rate is off its band's target towards it: a harder level gets larger jar targets (and, once
they are large, fewer colours per jar), an easier one smaller targets (and, once they are
small, more colours per jar). Repeats until every level is inside its band or the rounds run
out, and writes content/levels/goals.json after every round.

    scripts/tune_levels.py [--rounds N] [--runs 20] [--seed 1] [--jobs 8] [--levels 100] [--fresh]

--fresh starts from the built-in first guess instead of the current goals.json. The last
report is left in build/tune-report (copy it to docs/difficulty when it is the final one).
"""
import argparse
import json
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


def room(index, plan):
    """Colours left to give a jar one more."""
    return colours_in_play(index) - sum(plan["m"])


def harder(index, plan, steps):
    for _ in range(steps):
        if plan["all"]:
            if plan["t"][0] < MAX_TARGET:
                plan["t"][0] += STEP
            continue
        j = min(range(len(plan["t"])), key=lambda k: plan["t"][k])
        if plan["t"][j] < MAX_TARGET:
            plan["t"][j] += STEP
        else:
            k = max(range(len(plan["m"])), key=lambda k: plan["m"][k])
            if plan["m"][k] > 2:
                plan["m"][k] -= 1


def easier(index, plan, steps, floor_total):
    for _ in range(steps):
        j = max(range(len(plan["t"])), key=lambda k: plan["t"][k])
        if plan["t"][j] - STEP >= MIN_TARGET and sum(plan["t"]) - STEP >= floor_total:
            plan["t"][j] -= STEP
        elif not plan["all"] and room(index, plan) > 0:
            k = min(range(len(plan["m"])), key=lambda k: plan["m"][k])
            plan["m"][k] += 1


def key_of(index, boards, goal):
    return (index % len(boards), colours_in_play(index), json.dumps(goal, sort_keys=True))


def fix_floor_and_duplicates(plans, boards):
    seen = set()
    goals = []
    for i, p in enumerate(plans):
        floor_total = min_total(i, boards)
        while sum(p["t"]) < floor_total:
            p["t"][min(range(len(p["t"])), key=lambda k: p["t"][k])] += STEP
        g = goal_from_plan(i, p)
        while key_of(i, boards, g) in seen:
            p["t"][-1] += STEP
            g = goal_from_plan(i, p)
        seen.add(key_of(i, boards, g))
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
    write_goals(fix_floor_and_duplicates(plans, boards))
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
                harder(i, plans[i], 1 + int((rate - target) / 0.1))
            elif rate < low:
                easier(i, plans[i], 1 + int((target - rate) / 0.1), min_total(i, boards))
        write_goals(fix_floor_and_duplicates(plans, boards))
    return 0


if __name__ == "__main__":
    sys.exit(main())

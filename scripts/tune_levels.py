#!/usr/bin/env python3
"""Tunes the level goals to the designed difficulty curve, and prices the islands' houses.

Every goal shape has a weight (the chips its jars need, scaled by how rare their colours are);
a level takes the goal whose weight is nearest the one it wants. Each round plays the report
(every level --runs times with every bot, a new seed a round), adds each level's measured pass
rate and length to its history (build/tune-history.json; later runs go on from it) and works
out the weight it wants from all of its history: the weight whose pass rate is the one least
likely to measure outside the band in the report's 20 plays, capped so that the level lasts no
more than --long times its target length unless that would make it too easy. After the rounds
the goals are checked at 20 runs with each of the --check seeds (the content test's seeds).

    scripts/tune_levels.py [--rounds N] [--runs 60] [--seed 11] [--check 1,7] [--jobs 8]
                           [--levels 100] [--build build] [--fresh]
    scripts/tune_levels.py --islands [--levels 100]

--fresh starts from the built-in first guess and an empty history. --islands only prices the
houses of content/islands/islands.json to the current goals: island k of n is finished by the
balls of level about levels * k / n, the last one by the last level's. The last report is left in
build/tune-report.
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
ISLANDS = os.path.join(ROOT, "content", "islands", "islands.json")
LAYOUTS = os.path.join(ROOT, "content", "layouts")
OUT = os.path.join(ROOT, "build", "tune-report")
# Every round's measurements, by level: later runs of the script go on from them (--fresh forgets).
HISTORY = os.path.join(ROOT, "build", "tune-history.json")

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


def build(weights, boards, kept=None):
    """The goals for the wanted weights; a level with a goal in `kept` keeps it."""
    kept = kept or {}
    taken, goals = {key_of(i, boards, g) for i, g in kept.items()}, []
    for i, w in enumerate(weights):
        if i in kept:
            g = kept[i]
        else:
            _, g = pick(i, w, boards, taken)
            taken.add(key_of(i, boards, g))
        goals.append(g)
    return goals


def write_goals(goals):
    with open(GOALS, "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(g) for g in goals) + "\n]\n")


def play_goal(args, index, goals, goal, seed, runs):
    """Plays level index + 1 with `goal` in place of its own (the other levels as they are):
    the expert's pass rate and median length over its target."""
    import shutil
    import tempfile
    folder = tempfile.mkdtemp(prefix="tune-goal-")
    try:
        os.makedirs(os.path.join(folder, "levels"))
        trial = list(goals)
        trial[index] = goal
        with open(os.path.join(folder, "levels", "goals.json"), "w") as f:
            json.dump(trial, f)
        level = index + 1
        exe = os.path.join(ROOT, args.build, "stackisles")
        subprocess.run([exe, "report", "--levels", f"{level}-{level}", "--runs", str(runs), "--seed", str(seed),
                        "--jobs", "1", "--out", folder, "--content", folder], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "report.json")) as f:
            row = json.load(f)["results"][0]
        return row["expert"]["passRate"], row["expert"]["medianSeconds"] / row["targetSeconds"], row["band"]
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def search(args, goals, boards, levels, history):
    """For each of `levels`, plays the goals whose weights lie nearest the one its history points
    to (and its own) --runs times each and keeps the one least likely to measure outside the
    band at 20 plays, among those no longer than --keep-long times the target."""
    from concurrent.futures import ThreadPoolExecutor
    trials = []
    for i in levels:
        want = wanted(history[str(i)], args) if str(i) in history else weight(i, plan_from_goal(goals[i]))
        floor_total = min_total(i, boards)
        others = {key_of(j, boards, g) for j, g in enumerate(goals) if j != i}
        shapes = {}
        for c, off, w in candidates(i):
            g = goal_from_plan(i, c)
            # The first levels keep their era's shapes (they teach the jars).
            if (off and i < 20) or sum(c["t"]) < floor_total or key_of(i, boards, g) in others:
                continue
            shapes.setdefault(json.dumps(g, sort_keys=True), (abs(math.log(w / want)), g))
        near = sorted(shapes.values(), key=lambda x: x[0])[: args.tries]
        own = [goals[i]] if i >= 20 or not (goals[i]["Use_All_Chips"] and i >= 6) else []
        options = own + [g for _, g in near if g != goals[i]]
        trials += [(i, g) for g in options]
    seed = args.seed + 1000
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda t: play_goal(args, t[0], goals, t[1], seed, args.runs), trials))
    scored = {}
    for (i, g), (rate, length, band) in zip(trials, results):
        # Each trial is one more measurement of the level (for where the next search centres).
        history.setdefault(str(i), []).append(
            {"goal": json.dumps(g, sort_keys=True), "w": weight(i, plan_from_goal(g)), "rate": rate,
             "runs": args.runs, "seconds": length, "aim": 1.0, "band": band})
        low, high = band
        risk = outside_chance(low, high, rate) + (1 if length > args.keep_long else 0) + 0.01 * length
        scored.setdefault(i, []).append((risk, g, rate, length))
    out = list(goals)
    for i in sorted(scored):
        # The best that no other level plays already (two levels searched at once may meet).
        taken = {key_of(j, boards, out[j]) for j in range(len(out)) if j != i}
        options = sorted((o for o in scored[i] if key_of(i, boards, o[1]) not in taken), key=lambda o: o[0])
        risk, g, rate, length = options[0] if options else (0, goals[i], 0, 0)
        changed = g != goals[i]
        out[i] = g
        print(f"  level {i + 1}: {'new goal' if changed else 'kept'}, rate {rate:.2f}, length {length:.2f}x, "
              f"chance outside {risk:.2f}", flush=True)
    return out


def price_islands(goals, last_level):
    """Prices the houses so that island k of n is finished by the balls of level about
    last_level * k / n (the last one by level last_level's), each house dearer than the one
    before it. The first house costs no more than level 1 pays: level 1 builds it."""
    with open(ISLANDS) as f:
        islands = json.load(f)
    paid, total = [], 0  # balls paid by levels 1 .. i + 1
    for g in goals[:last_level]:
        total += sum(g["Chip_Score"])
        paid.append(total)
    n = len(islands)
    spent = 0
    for k, island in enumerate(islands):
        at = round(last_level * (k + 1) / n)
        # Halfway between what the level before pays in all and what this one does.
        # (Every level pays a multiple of 5, and at least 10.)
        reach = max(paid[at - 2] + 5, (paid[at - 2] + paid[at - 1]) // 10 * 5) if at >= 2 else paid[0]
        if k + 1 == n:
            reach = paid[at - 1]
        budget = reach - spent
        houses = len(island["Houses_Price"])
        shares = [1 + 0.25 * h for h in range(houses)]
        prices = [max(5, int(budget * s / sum(shares) / 5) * 5) for s in shares]
        if k == 0:
            prices[0] = min(prices[0], sum(goals[0]["Chip_Score"]))
        prices[-1] += budget - sum(prices)  # the last house takes what rounding left
        island["Houses_Price"] = prices
        spent += budget
    with open(ISLANDS, "w") as f:
        f.write("[\n" + ",\n".join(island_line(i) for i in islands) + "\n]\n")
    return islands


def island_line(island):
    head = ", ".join(f"{json.dumps(k)}: {json.dumps(island[k])}" for k in island if k != "Houses_Price")
    return f"  {{{head},\n   \"Houses_Price\": {json.dumps(island['Houses_Price'])}}}"


def run_report(args, seed, runs):
    exe = os.path.join(ROOT, args.build, "stackisles")
    cmd = [exe, "report", "--levels", f"1-{args.levels}", "--runs", str(runs), "--seed", str(seed),
           "--jobs", str(args.jobs), "--out", OUT]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(OUT, "report.json")) as f:
        return json.load(f)


def outside_of(report):
    """Levels whose expert pass rate lies outside the band, with how far out."""
    out = []
    for row in report["results"]:
        low, high = row["band"]
        rate = row["expert"]["passRate"]
        if rate < low - 1e-9 or rate > high + 1e-9:
            out.append((row["level"], round(rate - low if rate < low else rate - high, 2)))
    return out


def too_long(report, allowed):
    return [row["level"] for row in report["results"]
            if row["expert"]["medianSeconds"] > allowed * row["targetSeconds"]]


REPORT_RUNS = 20  # plays a level in the report and the content test

# How a level's expert pass rate moves with its goal's weight: about -0.08 a step of FACTOR.
SLOPE = -0.08 / math.log(FACTOR)


def observe(history, goals, report):
    """Adds each level's measured pass rate and length to its history, with the weight of the goal
    it played."""
    for row in report["results"]:
        i = row["level"] - 1
        w = weight(i, plan_from_goal(goals[i]))
        history.setdefault(str(i), []).append(
            {"goal": json.dumps(goals[i], sort_keys=True), "w": w, "rate": row["expert"]["passRate"],
             "runs": report["runs"],
             "seconds": row["expert"]["medianSeconds"], "aim": row["targetSeconds"], "band": row["band"]})


def outside_chance(low, high, rate, runs=REPORT_RUNS):
    """The chance that `runs` plays at this true pass rate measure outside the band."""
    return sum(math.comb(runs, k) * rate ** k * (1 - rate) ** (runs - k) for k in range(runs + 1)
               if k / runs < low - 1e-9 or k / runs > high + 1e-9)


def aim_of(low, high):
    """The pass rate a level is tuned to: the one least likely to measure outside its band in the
    report's 20 plays (the band's edges fall between whole plays, so it is not quite the middle).
    A band reaching 100% is aimed at no higher than 90% (or 100% for the easy levels, which should
    nearly always pass), keeping the curve's shape at the top."""
    best = min((r / 200 for r in range(201)), key=lambda r: outside_chance(low, high, r))
    if high >= 1 - 1e-9 and low < 0.85:
        best = min(best, max((low + high) / 2, 0.9))
    return best


def settled(entries, goal, args):
    """Whether a level keeps the goal it has: every round it played it measured, together, a pass
    rate within the noise of its aim (at least 0.03 either side) and a length within --keep-long
    times the target."""
    same = [e for e in entries if e.get("goal") == json.dumps(goal, sort_keys=True)]
    runs = sum(e["runs"] for e in same)
    if not runs:
        return False
    low, high = same[-1]["band"]
    aim = aim_of(low, high)
    rate = sum(e["rate"] * e["runs"] for e in same) / runs
    length = sum(e["seconds"] / e["aim"] * e["runs"] for e in same) / runs
    noise = math.sqrt(max(aim * (1 - aim), 0.01) / runs)
    return abs(rate - aim) <= max(0.03, noise) and length <= args.keep_long


def wanted(entries, args):
    """The weight a level's history points to: every play observed estimates the weight of the
    band's middle (along SLOPE from the weight it played), pooled by runs, so the estimate
    sharpens round by round; a cap keeps the length near its target unless that would leave
    the level above its band."""
    runs = sum(e["runs"] for e in entries)
    low, high = entries[-1]["band"]
    target = aim_of(low, high)
    mid = sum(e["runs"] * (math.log(e["w"]) - (e["rate"] - target) / SLOPE) for e in entries) / runs
    # Length grows about in proportion to the weight.
    cap = sum(e["runs"] * (math.log(e["w"]) + math.log(args.long * e["aim"] / max(1.0, e["seconds"])))
              for e in entries) / runs
    if cap < mid:
        # As short as the length asks, but no easier than a little under the band's top (a band
        # reaching 100% has no top to pass).
        if high < 1 - 1e-9:
            easiest = mid + (high - min(args.tolerance, max(0.0, high - target) / 2) - target) / SLOPE
            mid = max(cap, easiest)
        else:
            mid = cap
    return math.exp(mid)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=6)
    ap.add_argument("--runs", type=int, default=60, help="plays per level and bot in a tuning round")
    ap.add_argument("--seed", type=int, default=11, help="the tuning rounds' seed")
    ap.add_argument("--check", default="1,7", help="seeds checked at 20 runs after the rounds")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--levels", type=int, default=100)
    ap.add_argument("--tolerance", type=float, default=0.1, help="the margin kept under the band's top")
    ap.add_argument("--long", type=float, default=1.25, help="the median length aimed at at most, over the target")
    ap.add_argument("--keep-long", type=float, default=1.4, help="the longest a level may be, over its target, and keep its goal")
    ap.add_argument("--build", default="build", help="the build folder holding stackisles")
    ap.add_argument("--fresh", action="store_true")
    ap.add_argument("--search", default="", help="levels (1-based, \"a-b,c\") whose nearby goals are each played")
    ap.add_argument("--tries", type=int, default=7, help="goals tried a level by --search besides its own")
    ap.add_argument("--islands", action="store_true",
                    help="only price the houses of content/islands to the current goals")
    args = ap.parse_args()
    if args.islands:
        with open(GOALS) as f:
            for i, island in enumerate(price_islands(json.load(f), args.levels)):
                print(island["Island_Name"], island["Houses_Price"], sum(island["Houses_Price"]))
        return 0
    boards = layouts()
    if args.search:
        levels = []
        for part in args.search.split(","):
            a, _, b = part.partition("-")
            levels += list(range(int(a) - 1, int(b or a)))
        with open(GOALS) as f:
            goals = json.load(f)
        history = {}
        if os.path.exists(HISTORY):
            with open(HISTORY) as f:
                history = json.load(f)
        write_goals(search(args, goals, boards, levels, history))
        with open(HISTORY, "w") as f:
            json.dump(history, f)
        return 0
    if args.fresh:
        plans = first_guess(args.levels)
    else:
        with open(GOALS) as f:
            plans = [plan_from_goal(g) for g in json.load(f)][: args.levels]
        plans += first_guess(args.levels)[len(plans):]
    weights = [weight(i, p) for i, p in enumerate(plans)]
    goals = build(weights, boards)
    write_goals(goals)
    history = {}
    if os.path.exists(HISTORY) and not args.fresh:
        with open(HISTORY) as f:
            history = json.load(f)
    for rnd in range(args.rounds):
        seed = args.seed + len(next(iter(history.values()), []))  # a fresh draw every round
        report = run_report(args, seed, args.runs)
        outside = outside_of(report)
        print(f"round {rnd + 1}: seed {seed}, {args.runs} runs, outside the band {len(outside)}: {outside}; "
              f"over {args.long}x the target length: {too_long(report, args.long)}", flush=True)
        observe(history, goals, report)
        with open(HISTORY, "w") as f:
            json.dump(history, f)
        kept = {i: goals[i] for i in range(args.levels) if settled(history[str(i)], goals[i], args)}
        print(f"  {len(kept)} levels keep their goals", flush=True)
        weights = [wanted(history[str(i)], args) for i in range(args.levels)]
        goals = build(weights, boards, kept)
        write_goals(goals)
    for seed in [int(s) for s in args.check.split(",") if s]:
        report = run_report(args, seed, 20)
        outside = outside_of(report)
        print(f"seed {seed}, 20 runs: outside the band {len(outside)}: {outside}; "
              f"over 1.5x the target length: {too_long(report, 1.5)}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# Frame cost of every screen of the real game, offscreen on the software renderer with one
# thread, as a player's low-end machine would draw it. Each bench/screens/NAME.txt is a driver
# script leading to a screen (add one for a new screen); the game then stays on it for 420
# frames and --measure reports CPU time per frame over frames 100-400 of those, waited for.
#
#   bash bench/screens.sh [BUILD_DIR] [WxH]     (default build-rel, 540x960)
#
# With SHOTS=DIR it writes each screen's last frame to DIR/NAME.png as well.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build-rel}/stackisles
SIZE=${2:-540x960}
[ -x "$BIN" ] || { echo "no $BIN: build it first (BUILD_DIR=build-rel BUILD_TYPE=Release bash scripts/build.sh)" >&2; exit 2; }
# (LC_NUMERIC: the launch times below are written with a decimal point.)
export LC_NUMERIC=C LP_NUM_THREADS=${LP_NUM_THREADS:-0} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '%-10s %s\n' screen "figures ($SIZE, LP_NUM_THREADS=$LP_NUM_THREADS)"
for script in bench/screens/*.txt; do
    name=$(basename "$script" .txt)
    shot=()
    [ -n "${SHOTS:-}" ] && shot=(--screenshot "$SHOTS/$name.png")
    out=$("$BIN" --save "$tmp/$name.db" --seed 3 --level 1 --size "$SIZE" --script "$script" --frames 420 \
        --measure "${shot[@]}")
    printf '%-10s %s\n' "$name" "$(grep '^frames' <<<"$out")"
done
# Start-up: launch to the first drawn frame of the game from its splash, ten runs: the best, the
# median and the worst. The launch time is taken here, just before each run, to the microsecond
# (the kernel's own start time of a process, which --measure also prints, is kept in 10 ms steps).
rm -f "$tmp/start.db"
for i in 1 2 3 4 5 6 7 8 9 10; do
    STACKISLES_LAUNCHED_AT=$EPOCHREALTIME "$BIN" --save "$tmp/start.db" --frames 1 --size "$SIZE" --measure |
        sed -n 's/^launch to first frame: \([0-9.]*\) ms.*/\1/p'
done | sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "start-up   no figure (did --measure print a launch time?)"; exit 1 }
    median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "start-up   launch to first frame: best %.1f ms, median %.1f ms, worst %.1f ms (%d runs)\n",
           v[1], median, v[NR], NR }'

#!/usr/bin/env bash
# The game's start against the floor: CPU time (user + system, from exec to exit) of
# `stackisles --level 1 --frames 1` (the board's first frame, then exit) and of bench_yardstick
# (an SDL2 + GLES 3.0 window cleared once), run alternately, on one llvmpipe thread offscreen.
# Prints the median of each over RUNS runs (default 11) and their ratio.
#
#   bash bench/start.sh [BUILD_DIR]     (default build-rel)
set -euo pipefail
cd "$(dirname "$0")/.."
DIR=${1:-build-rel}
RUNS=${RUNS:-11}
for b in "$DIR/stackisles" "$DIR/bench_yardstick"; do
    [ -x "$b" ] || { echo "no $b: build it first (BUILD_DIR=$DIR BUILD_TYPE=Release bash scripts/build.sh)" >&2; exit 2; }
done
export LC_NUMERIC=C LP_NUM_THREADS=${LP_NUM_THREADS:-0} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# CPU milliseconds of one run of the command.
# (perf's task-clock: every thread's CPU time, to the microsecond.)
cpu_ms() { perf stat -x, -e task-clock -o "$tmp/t" "$@" >/dev/null 2>&1; awk -F, '/task-clock/ { printf "%.1f\n", $1 }' "$tmp/t"; }
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# One start first, so that both find their files in the page cache (and the save exists).
"$DIR/stackisles" --save "$tmp/save.db" --level 1 --frames 1 >/dev/null 2>&1
game=() floor=()
for ((i = 0; i < RUNS; ++i)); do
    game+=("$(cpu_ms "$DIR/stackisles" --save "$tmp/save.db" --level 1 --frames 1)")
    floor+=("$(cpu_ms "$DIR/bench_yardstick")")
done
g=$(printf '%s\n' "${game[@]}" | median)
f=$(printf '%s\n' "${floor[@]}" | median)
echo "start, CPU from exec to exit, median of $RUNS (load $(cut -d' ' -f1 /proc/loadavg)):"
echo "  stackisles --level 1 --frames 1: $g ms   (runs: ${game[*]})"
echo "  bench_yardstick:                  $f ms   (runs: ${floor[*]})"
awk -v g="$g" -v f="$f" 'BEGIN { printf "  ratio: %.2f (target at most 1.5)\n", g / f }'

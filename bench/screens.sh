#!/usr/bin/env bash
# Frame cost of every screen of the real game, offscreen on the software renderer with one
# thread, as a player's low-end machine would draw it. Each bench/screens/NAME.txt is a driver
# script leading to a screen (add one for a new screen); the game then stays on it for 420
# frames and --measure reports CPU time per frame over frames 100-400 of those, waited for.
# A folder bench/screens/NAME/ beside a script is given to it as --content (the big board's
# layout).
#
#   bash bench/screens.sh [BUILD_DIR] [WxH ...]     (default build-rel, 540x960 and 1080x1920)
#
# With SHOTS=DIR it writes each screen's last frame to DIR/NAME-WxH.png as well. With REPEAT=N
# each screen runs N times and the medians of the runs' figures are printed (the machine may be
# shared: one run moves with its load). ONLY=REGEX limits the screens; START=0 leaves out the
# start-up figure.
set -euo pipefail
cd "$(dirname "$0")/.."
# The first argument is a build folder or the game's executable itself (to measure another build).
BIN=${1:-build-rel}
[ -d "$BIN" ] && BIN=$BIN/stackisles
SIZES=("${@:2}")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(540x960 1080x1920)
REPEAT=${REPEAT:-1}
[ -x "$BIN" ] || { echo "no $BIN: build it first (BUILD_DIR=build-rel BUILD_TYPE=Release bash scripts/build.sh)" >&2; exit 2; }
# (LC_NUMERIC: the launch times below are written with a decimal point.)
export LC_NUMERIC=C LP_NUM_THREADS=${LP_NUM_THREADS:-0} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for SIZE in "${SIZES[@]}"; do
    printf '%-10s %s\n' screen "CPU per frame / drawing, median ms ($SIZE, LP_NUM_THREADS=$LP_NUM_THREADS, $REPEAT run(s), load $(cut -d' ' -f1 /proc/loadavg))"
    for script in bench/screens/*.txt; do
        name=$(basename "$script" .txt)
        [[ -z "${ONLY:-}" || "$name" =~ $ONLY ]] || continue
        extra=()
        [ -d "bench/screens/$name" ] && extra+=(--content "bench/screens/$name")
        [ -n "${SHOTS:-}" ] && extra+=(--screenshot "$SHOTS/$name-$SIZE.png")
        cpu=() draw=()
        for ((run = 0; run < REPEAT; ++run)); do
            rm -f "$tmp/$name.db"*
            line=$("$BIN" --save "$tmp/$name.db" --seed 3 --level 1 --size "$SIZE" --script "$script" --frames 420 \
                --measure "${extra[@]}" | grep '^frames')
            cpu+=("$(sed -n 's/.*CPU per frame median \([0-9.]*\) ms.*/\1/p' <<<"$line")")
            draw+=("$(sed -n 's/.*drawing (waited for) median \([0-9.]*\) ms.*/\1/p' <<<"$line")")
        done
        printf '%-10s %6s / %6s ms   (runs: %s)\n' "$name" "$(printf '%s\n' "${cpu[@]}" | median)" \
            "$(printf '%s\n' "${draw[@]}" | median)" "${cpu[*]}"
    done
done
SIZE=${SIZES[0]}
[ "${START:-1}" = 0 ] && exit 0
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

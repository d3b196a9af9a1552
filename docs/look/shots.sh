#!/usr/bin/env bash
# Draws the answered-actions pictures below at both sizes with two builds of the game:
#   bash docs/look/shots.sh OLD_BUILD/stackisles build/stackisles docs/look .
set -u
B=$1; A=$2; OUT=$3; R=$4
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
shot() { # name bin tag size args...
  local name=$1 bin=$2 tag=$3 size=$4; shift 4
  rm -f "$OUT"/.shots.db*
  "$bin" --save "$OUT"/.shots.db "$@" --frames 1 --size $size --screenshot $OUT/$name-$tag-$size.png >/dev/null 2>&1
  rm -f "$OUT"/.shots.db*
}
for size in 540x960 1080x1920; do
  for tag in before after; do
    bin=$A; [ $tag = before ] && bin=$B
    shot runner $bin $tag $size --level 9 --seed 5 --script $R/docs/look/runner.txt
    shot results $bin $tag $size --level 9 --seed 5 --content $R/docs/look/many-stacks --script $R/docs/look/results.txt
    shot island $bin $tag $size --script $R/docs/look/island.txt
    shot pass $bin $tag $size --seed 3 --level 1 --script $R/bench/screens/pass.txt
    shot fail $bin $tag $size --seed 3 --level 1 --script $R/bench/screens/fail.txt
    shot jars $bin $tag $size --level 45 --seed 5 --script $R/docs/look/jars.txt
    shot prices $bin $tag $size --level 9 --seed 5 --script $R/docs/look/board.txt
  done
done

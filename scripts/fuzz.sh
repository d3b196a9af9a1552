#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, ASan and UBSan into ${BUILD_DIR:-build-fuzz}
# and runs each for FUZZ_SECONDS (default 30), all at once, on a corpus seeded from the shipped
# files. Name targets to run only those: scripts/fuzz.sh layout store. See docs/fuzzing.md.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang libclang-rt-dev
BUILD_DIR=${BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-30}
ALL=(layout goals tuning tracks islands settings remote_config script store)
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL[@]}")

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTACKISLES_FUZZ=ON \
  -DSTACKISLES_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]/#/fuzz_}"

# Where each target's seeds come from: the shipped files it reads, and fuzz/seeds/<target>.
seeds() {
  case "$1" in
    layout) echo content/layouts ;;
    goals) echo content/levels ;;
    tuning) echo content/tuning ;;
    tracks) echo content/runner ;;
    islands) echo content/islands ;;
    settings) echo content/settings ;;
    script) echo bench/screens ;;
  esac
  [ -d "fuzz/seeds/$1" ] && echo "fuzz/seeds/$1"
  return 0
}

pids=()
for t in "${TARGETS[@]}"; do
  corpus="$BUILD_DIR/corpus/$t"
  mkdir -p "$corpus" "$BUILD_DIR/crashes/$t"
  # The first folder takes what the run finds; the seed folders are only read.
  # shellcheck disable=SC2046
  "$BUILD_DIR/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD_DIR/crashes/$t/" "$corpus" $(seeds "$t") >"$BUILD_DIR/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
failed=()
for i in "${!pids[@]}"; do
  t=${TARGETS[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD_DIR/fuzz_$t.log" | grep -o '[0-9]*$' || true)
    echo "fuzz: $t ok (${runs:-?} inputs in ${SECONDS_EACH}s)"
  else
    failed+=("$t")
    echo "fuzz: $t FAILED; the input is in $BUILD_DIR/crashes/$t/, the log in $BUILD_DIR/fuzz_$t.log:"
    tail -40 "$BUILD_DIR/fuzz_$t.log"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failed: ${failed[*]}"; exit 1; }

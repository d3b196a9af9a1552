#!/usr/bin/env bash
# Builds everything (warnings are errors) and runs every test.
# SANITIZE=1 builds into build-asan with AddressSanitizer and UBSan instead.
# BUILD_TARGETS="a b" builds only those targets; TEST_LABELS=REGEX runs only the tests whose
# label (the library a suite tests: pf_store, game_board, ...; e2e for the whole app) matches.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${SANITIZE:-0}" = 1 ]; then
  export BUILD_DIR=${BUILD_DIR:-build-asan}
  bash scripts/build.sh -DSTACKISLES_WERROR=ON -DSTACKISLES_SANITIZE=ON -DSTACKISLES_BENCH=OFF
else
  export BUILD_DIR=${BUILD_DIR:-build}
  # Benchmarks on, whatever an earlier configure of this folder said.
  bash scripts/build.sh -DSTACKISLES_WERROR=ON -DSTACKISLES_BENCH=ON
fi
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
labels=()
if [ -n "${TEST_LABELS:-}" ]; then
  labels=(-L "$TEST_LABELS")
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300 ${labels[@]+"${labels[@]}"}

#!/usr/bin/env bash
# Builds everything (warnings are errors) and runs every test.
# SANITIZE=1 builds into build-asan with AddressSanitizer and UBSan instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${SANITIZE:-0}" = 1 ]; then
  export BUILD_DIR=${BUILD_DIR:-build-asan}
  bash scripts/build.sh -DSTACKISLES_WERROR=ON -DSTACKISLES_SANITIZE=ON -DSTACKISLES_BENCH=OFF
else
  export BUILD_DIR=${BUILD_DIR:-build}
  bash scripts/build.sh -DSTACKISLES_WERROR=ON
fi
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300

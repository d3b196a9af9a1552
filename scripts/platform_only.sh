#!/usr/bin/env bash
# Builds platform/ and runs its tests in a copy of the tree that holds no game folder at all,
# so a game header included anywhere in the engine (or its tests) fails the build.
# Usage: scripts/platform_only.sh [WORK_DIR]   (default: build/platform-only)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$src/build/platform-only}
tree=$work/src
rm -rf "$tree"
mkdir -p "$tree/tests"
cp -r "$src/CMakeLists.txt" "$src/cmake" "$src/platform" "$tree/"
# Content is data, not headers: some engine tests read the shipped files.
cp -r "$src/content" "$tree/"
cp -r "$src/tests/platform" "$tree/tests/"
# The engine-level harness only; its game helpers stay behind.
mkdir -p "$tree/tests/support"
find "$src/tests/support" -maxdepth 1 -type f -exec cp {} "$tree/tests/support/" \;
cmake -S "$tree" -B "$work/build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
      -DSTACKISLES_PLATFORM_ONLY=ON -DSTACKISLES_BENCH=OFF -DSTACKISLES_WERROR=ON >/dev/null
cmake --build "$work/build" -j "${JOBS:-$(nproc)}"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
ctest --test-dir "$work/build" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 120

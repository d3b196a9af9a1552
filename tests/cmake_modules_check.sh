#!/usr/bin/env bash
# The module list is found, not kept: in a scratch tree, a new engine folder and a new game
# folder become libraries by themselves, a game folder links what its module.cmake names, and
# a module.cmake naming a module that does not exist stops the configure, naming the folder.
# Usage: tests/cmake_modules_check.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
tree=$work/src
mkdir -p "$tree/platform/probe" "$tree/gadget" "$tree/tests/gadget"
cp -r "$src/CMakeLists.txt" "$src/cmake" "$tree/"
cat > "$tree/platform/probe/Probe.h" <<'H'
#pragma once
inline int probe() { return 41; }
H
echo 'int probeLinked() { return 1; }' > "$tree/platform/probe/Probe.cpp"
cat > "$tree/gadget/Gadget.cpp" <<'C'
#include "platform/probe/Probe.h"
int gadget() { return probe() + 1; }
C
echo 'stackisles_uses(pf_probe)' > "$tree/gadget/module.cmake"
cat > "$tree/tests/gadget/gadget_test.cpp" <<'C'
#include <gtest/gtest.h>
int gadget();
TEST(Gadget, LinksItsEngineModule) { EXPECT_EQ(gadget(), 42); }
C
cmake -S "$tree" -B "$work/build" -DSTACKISLES_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$work/build" -j 2 --target test_game_gadget >/dev/null
"$work/build/test_game_gadget" >/dev/null
echo "found and linked: pf_probe, game_gadget"

# A folder inside a game folder with a module.cmake of its own is a module of its own: its
# sources and tests are its own, not the outer folder's.
mkdir -p "$tree/gadget/inner" "$tree/tests/gadget/inner"
echo 'int inner() { return 7; }' > "$tree/gadget/inner/Inner.cpp"
echo 'stackisles_uses()' > "$tree/gadget/inner/module.cmake"
cat > "$tree/tests/gadget/inner/inner_test.cpp" <<'C'
#include <gtest/gtest.h>
int inner();
TEST(Inner, IsItsOwnModule) { EXPECT_EQ(inner(), 7); }
C
cmake -S "$tree" -B "$work/build" >/dev/null
cmake --build "$work/build" -j 2 --target test_game_gadget_inner test_game_gadget >/dev/null
"$work/build/test_game_gadget_inner" >/dev/null
if nm "$work/build/libgame_gadget.a" | grep -q inner; then
  echo "FAIL: the nested module's sources were built into game_gadget"; exit 1
fi
if "$work/build/test_game_gadget" --gtest_list_tests | grep -q Inner; then
  echo "FAIL: the nested module's tests ran in test_game_gadget"; exit 1
fi
rm -rf "$tree/gadget/inner" "$tree/tests/gadget/inner"
echo "nested: gadget/inner is game_gadget_inner, apart from game_gadget"

# A game folder that names no engine module cannot include an engine header it does not link.
echo 'stackisles_uses()' > "$tree/gadget/module.cmake"
cmake -S "$tree" -B "$work/build" >/dev/null
if cmake --build "$work/build" --target game_gadget >"$work/scope.log" 2>&1; then
  echo "FAIL: a header of a module not linked was reachable"; exit 1
fi
grep -q "platform/probe/Probe.h" "$work/scope.log" || { cat "$work/scope.log"; exit 1; }
echo "out of scope: platform/probe/Probe.h from a folder that does not link it"

echo 'stackisles_uses(pf_nothing_here)' > "$tree/gadget/module.cmake"
if cmake -S "$tree" -B "$work/build" >"$work/bad.log" 2>&1; then
  echo "FAIL: a missing module was accepted"; exit 1
fi
grep -q "gadget/module.cmake: game_gadget uses pf_nothing_here" "$work/bad.log" || { cat "$work/bad.log"; exit 1; }
echo "refused: gadget/module.cmake naming pf_nothing_here"

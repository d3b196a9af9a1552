#include <gtest/gtest.h>

#include "tests/board/BoardFixture.h"

using board_testing::BoardFixture;
using game::Chip_Color;

namespace {

TEST(Smoke, PlacedChipJoinsMatchingNeighbour) {
    BoardFixture b(board_testing::Strip({{}, {5, 2}}));
    b.place(0, {2});
    b.runToRest();
    EXPECT_EQ(b.chips(0), BoardFixture::colors({2, 2}));
    EXPECT_EQ(b.chips(1), BoardFixture::colors({5}));
}

}  // namespace

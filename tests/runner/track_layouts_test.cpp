/*
 * Builds runner tracks in a test world, shows them and reads back the chips that were laid.
 * Track_Fixture covers stacks under spawn anchors, whose colours depend on the board, the
 * difficulty and what else is on offer; Rows_Fixture covers rows of chips laid from one starting
 * point. Both constructors leave the track hidden, so a test can still change settings before
 * show() does the laying. Calling show() again enters the track afresh, which must replace the
 * earlier chips and not add to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "core/PP.h"
#include "runner/Level.h"
#include "runner/Old_Level.h"
#include "runner/Runner_Level_Chip.h"
#include "tests/board/BoardFixture.h"

namespace {

using board_testing::BoardFixture;
using board_testing::Strip;

// A runner track laid from a board: a Level with `anchors` spawn anchors under a track object
// that starts hidden; show() lays the stacks as entering the runner does.
struct Track_Fixture {
    // The raw pointers below refer to objects in this board's world, so they are good only while
    // the board lives.
    BoardFixture board;
    game::Level* level = nullptr;
    pf::Object* track = nullptr;
    std::vector<pf::Object*> anchors;
    std::shared_ptr<game::Chips_Data> tuning = std::make_shared<game::Chips_Data>();

    explicit Track_Fixture(const std::vector<std::vector<int>>& boardChips, int difficulty = 1,
                           int anchorCount = 12, std::shared_ptr<game::Chips_Prefabs> prefabs = nullptr)
        : board(Strip(boardChips)) {
        // The difficulty is stored through PP, so the store has to be bound before it is set.
        game::PP::bind(board.h.store);
        game::PP::Runner_DifficultyLevel(difficulty);
        tuning->Chip_Stack_For_Runner.name = "Runner_Stack";
        // stacks() finds what was laid by its Chip_Stack, so a root built without that component
        // would go uncounted.
        tuning->Chip_Stack_For_Runner.build = [](pf::Object& root) {
            root.addComponent<game::Chip_Stack>();
            root.addComponent<game::Runner_Level_Chip>();
        };
        pf::World::BuildScope scope(board.world);
        track = &board.world.createObject("Track");
        level = &track->addComponent<game::Level>();
        // Without a set of its own the track shares the board's templates; the single-template
        // test passes one to narrow the choice.
        level->chipsPrefabs = prefabs ? prefabs : board.prefabs;
        level->Chips_Data = tuning;
        for (int i = 0; i < anchorCount; ++i) {
            auto& a = track->createChild("Anchor_" + std::to_string(i));
            a.transform().setLocalPosition({0, 0, 10.0f * float(i)});
            level->Spawn_Positions.push_back(a.ref());
            anchors.push_back(&a);
        }
        // Hidden before the constructor ends, so that Fallback_Colors, for example, can still be
        // set before anything is laid.
        track->setActive(false);
    }
    // A destructor's body runs before the members are destroyed, so PP lets go of the store while
    // the board that holds it still exists.
    ~Track_Fixture() { game::PP::unbind(); }

    // Switching the track off first turns a repeated call into a new entry; activating a track
    // that is already active would change nothing. On the first call the track is still off from
    // the constructor.
    void show() {
        track->setActive(false);
        track->setActive(true);
        board.world.runFrames(1);
    }

    // Every stack laid under an anchor, in anchor order: its chips' colours bottom first.
    std::vector<game::Chip_Stack*> stacks() const {
        std::vector<game::Chip_Stack*> out;
        for (auto* a : anchors)
            for (auto* s : a->getComponentsInChildren<game::Chip_Stack>(true)) out.push_back(s);
        return out;
    }
    static std::vector<int> colours(const game::Chip_Stack& s) {
        std::vector<int> out;
        for (auto* c : s.chip_stack) out.push_back(game::toInt(c->Chip_Color));
        return out;
    }
};

// An empty list passes, so a test that must rule out empty stacks needs a size check as well.
bool In(const std::set<int>& allowed, const std::vector<int>& colours) {
    return std::all_of(colours.begin(), colours.end(), [&](int c) { return allowed.count(c) != 0; });
}

}  // namespace

TEST(Runner_Level_Layout, EasyLaysScaledOneColourStacksOfTheBoardsColours) {
    Track_Fixture f({{1, 1}, {2}, {}});
    f.show();
    const auto stacks = f.stacks();
    ASSERT_EQ(stacks.size(), f.anchors.size());
    std::set<int> seenColours, seenSizes;
    for (auto* s : stacks) {
        const auto c = Track_Fixture::colours(*s);
        ASSERT_GE(c.size(), 3u);
        ASSERT_LE(c.size(), 6u);
        EXPECT_TRUE(In({1, 2}, c));
        EXPECT_EQ(std::set<int>(c.begin(), c.end()).size(), 1u) << "one colour per stack";
        EXPECT_EQ(s->transform().localScale(), glm::vec3(5));
        // Heights count in gaps from one: in a stack of four the chips sit at 1, 2, 3 and 4 gaps,
        // so the last is at the gap times the size.
        EXPECT_FLOAT_EQ(s->chip_stack.front()->transform().localPosition().y, f.tuning->Chips_Gap)
            << "the lowest chip sits one gap up";
        EXPECT_FLOAT_EQ(s->chip_stack.back()->transform().localPosition().y,
                        f.tuning->Chips_Gap * float(c.size()));
        seenColours.insert(c[0]);
        seenSizes.insert(int(c.size()));
    }
    EXPECT_EQ(seenColours, (std::set<int>{1, 2}));
    // Sizes may run from 3 to 6, and at least three of those four must turn up among the twelve
    // stacks.
    EXPECT_GT(seenSizes.size(), 2u);
}

TEST(Runner_Level_Layout, MediumLaysTwoBoardColoursAndHardAnyTwo) {
    for (int difficulty : {2, 3}) {
        Track_Fixture f({{1, 3}, {2}}, difficulty, 20);
        f.show();
        const auto stacks = f.stacks();
        ASSERT_EQ(stacks.size(), f.anchors.size()) << "difficulty " << difficulty;
        std::set<int> seen;
        for (auto* s : stacks) {
            const auto c = Track_Fixture::colours(*s);
            ASSERT_GE(c.size(), 3u);
            ASSERT_LE(c.size(), 6u);
            // p chips of one colour, then the rest of another; the stack keeps its own scale.
            const auto split = std::adjacent_find(c.begin(), c.end(), std::not_equal_to<>());
            // split points at the last chip before the first change of colour. For {3, 3, 1, 1} it
            // is index 1 and the rest are all 1, which passes; {3, 1, 3} fails because the chip
            // after the split differs from the last. A stack of one colour has no split and is
            // accepted.
            if (split != c.end()) {
                EXPECT_TRUE(std::all_of(split + 1, c.end(), [&](int x) { return x == c.back(); }));
            }
            EXPECT_EQ(s->transform().localScale(), glm::vec3(1));
            EXPECT_FLOAT_EQ(s->chip_stack.front()->transform().localPosition().y, 0);
            if (difficulty == 2) {
                EXPECT_TRUE(In({1, 2, 3}, c));
            }
            seen.insert(c.begin(), c.end());
        }
        if (difficulty == 3) {
            // The board holds three colours, so a fourth can only have come from a template
            // outside it.
            EXPECT_GT(seen.size(), 3u) << "hard draws from every template";
        }
    }
}

TEST(Runner_Level_Layout, ShowingAgainRemovesThePreviousStacksAtEveryDifficulty) {
    for (int difficulty : {1, 2, 3}) {
        Track_Fixture f({{1}, {2}}, difficulty, 4);
        f.show();
        // A Ref turns false once its object is destroyed, which lets the test ask about stacks
        // that are gone; plain pointers would dangle.
        std::vector<pf::Ref<pf::Object>> before;
        for (auto* s : f.stacks()) before.push_back(s->gameObject().ref());
        ASSERT_EQ(before.size(), 4u);
        f.show();
        f.show();
        for (auto& r : before) EXPECT_FALSE(r) << "difficulty " << difficulty;
        // Three showings over four anchors would give 12 stacks if the earlier ones were kept.
        EXPECT_EQ(f.stacks().size(), 4u) << "difficulty " << difficulty;
    }
}

TEST(Runner_Level_Layout, AnOtherDifficultyLaysNothing) {
    Track_Fixture f({{1}}, 4, 3);
    f.show();
    EXPECT_TRUE(f.stacks().empty());
}

TEST(Runner_Level_Layout, TooFewBoardColoursFallBackAndTheBuildEnds) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> board;
        int difficulty;
        std::vector<int> fallback;  // colours on offer (empty: none given)
        std::set<int> allowed;
        bool twoColours;  // every stack can be made of two colours
    };
    const Case cases[] = {
        {"empty board, easy", {{}, {}}, 1, {4, 5}, {4, 5}, false},
        {"empty board, medium", {{}, {}}, 2, {4, 5}, {4, 5}, true},
        {"empty board, no offer given", {{}}, 2, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"one colour, medium", {{3, 3}, {3}}, 2, {3, 6}, {3, 6}, true},
        {"one colour, nothing else on offer", {{3}}, 2, {3}, {3}, false},
    };
    for (const auto& c : cases) {
        Track_Fixture f(c.board, c.difficulty, 8);
        // The callback holds its own copy of the case and has to be in place before show(), which
        // is when colours are chosen.
        f.level->Fallback_Colors = [c] { return c.fallback; };
        f.show();
        const auto stacks = f.stacks();
        ASSERT_EQ(stacks.size(), 8u) << c.what;
        bool sawTwo = false;
        for (auto* s : stacks) {
            const auto colours = Track_Fixture::colours(*s);
            EXPECT_GE(colours.size(), 3u) << c.what;
            EXPECT_TRUE(In(c.allowed, colours)) << c.what;
            sawTwo = sawTwo || std::set<int>(colours.begin(), colours.end()).size() == 2;
        }
        // True asks for at least one stack of two colours among the eight; false asks that there
        // be none, as on easy or when 3 is the only colour to be had.
        EXPECT_EQ(sawTwo, c.twoColours) << c.what;
    }
}

TEST(Runner_Level_Layout, HardWithASingleTemplateEnds) {
    // Hard mixes two colours, but a single template offers no second one. The choice must still
    // come to an end and lay stacks of colour 1 alone.
    auto one = std::make_shared<game::Chips_Prefabs>();
    one->chips.push_back(board_testing::Test_Prefabs()->chips[0]);
    Track_Fixture f({{1}}, 3, 3, one);
    f.show();
    ASSERT_EQ(f.stacks().size(), 3u);
    for (auto* s : f.stacks()) EXPECT_TRUE(In({1}, Track_Fixture::colours(*s)));
}

namespace {

struct Rows_Fixture {
    testing_support::Harness h;
    pf::Object* track = nullptr;
    pf::Object* start = nullptr;
    game::Old_Level* rows = nullptr;

    Rows_Fixture(int lines, int perGroup,
                 std::shared_ptr<game::Chips_Prefabs> prefabs = board_testing::Test_Prefabs()) {
        pf::World::BuildScope scope(h.world);
        track = &h.world.createObject("Track");
        start = &track->createChild("Rows_Start");
        // The start is off the origin in x and z, so chips laid without regard to it would fail
        // the position checks.
        start->transform().setLocalPosition({1, 0, 50});
        rows = &track->addComponent<game::Old_Level>();
        rows->chipsPrefabs = std::move(prefabs);
        rows->chipsParentAndStartingPoint = start->ref();
        rows->numberOfLines = lines;
        rows->linesPerGroup = perGroup;
        track->setActive(false);
    }
    void show() {
        track->setActive(false);
        track->setActive(true);
        h.frames(1);
    }
};

}  // namespace

TEST(Runner_Rows_Layout, SevenLinesInGroupsOfFiveLayOneGroupOfFiveRows) {
    Rows_Fixture f(7, 5);
    f.show();
    const auto& chips = f.rows->Laid_Chips();
    // Only whole groups are laid: 7 / 5 gives one group and the two lines left over are dropped,
    // so there are 5 rows of 3 chips.
    ASSERT_EQ(chips.size(), 15u);
    std::vector<int> firstRow;
    for (size_t i = 0; i < chips.size(); ++i) {
        const glm::vec3 p = chips[i]->transform().position();
        // Chips are listed row by row. Index 7, for example, is row 2, column 1, expected at z =
        // 50 + 2 * 2.5 = 55.
        const size_t row = i / 3, col = i % 3;
        EXPECT_NEAR(p.x, 1 + game::Old_Level::Column_X[col], 1e-5f);
        EXPECT_NEAR(p.z, 50 + 2.5f * float(row), 1e-5f);
        EXPECT_EQ(chips[i]->parent(), f.start);
        const int colour = game::toInt(chips[i]->getComponent<game::Chip>()->Chip_Color);
        if (row == 0) {
            firstRow.push_back(colour);
        } else {
            EXPECT_EQ(colour, firstRow[col]) << "every row of a group shows the same colours";
        }
    }
    EXPECT_EQ(std::set<int>(firstRow.begin(), firstRow.end()).size(), 3u);
}

TEST(Runner_Rows_Layout, ShowingAgainReplacesTheRowsAndOddSettingsEnd) {
    Rows_Fixture f(60, 5);
    f.show();
    const pf::Ref<pf::Object> first = f.rows->Laid_Chips().front();
    // 60 lines make 12 groups of 5, and 60 rows of 3 chips are 180.
    ASSERT_EQ(f.rows->Laid_Chips().size(), 180u);
    f.show();
    EXPECT_FALSE(first);
    EXPECT_EQ(f.rows->Laid_Chips().size(), 180u);
    // Counting the children of the start as well catches old chips that have left the list but
    // still hang in the scene.
    EXPECT_EQ(f.start->children().size(), 180u);

    auto two = std::make_shared<game::Chips_Prefabs>();
    // With two templates a row of three different colours is impossible, so rows shrink to two
    // chips: 5 * 2 = 10.
    two->chips = {board_testing::Test_Prefabs()->chips[0], board_testing::Test_Prefabs()->chips[1]};
    Rows_Fixture small(5, 5, two);
    small.show();
    EXPECT_EQ(small.rows->Laid_Chips().size(), 10u) << "rows of two chips with two templates";

    // A group size of zero must lay nothing and return, with no division by it and no endless
    // loop.
    Rows_Fixture none(5, 0);
    none.show();
    EXPECT_TRUE(none.rows->Laid_Chips().empty());
}

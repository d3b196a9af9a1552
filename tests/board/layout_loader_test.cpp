/*
 * Covers the layout loader from JSON text to a built board: bad input is refused with a message
 * that says where the fault is, good input becomes a Board_Layout, and BoardFixture builds that
 * into live tiles for checks on neighbours and tuning. The rejection tests are table-driven, each
 * row pairing an input with text its message must contain. Some tests read the layouts in the
 * content folders, so a change to those files can fail them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Chips_Data.h"
#include "platform/content/Content.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/Temp_Content.h"

using board_testing::BoardFixture;
using game::Layout_Loader;

namespace {

struct Bad_Case {
    const char* name;
    std::string json;
    const char* mentions;  // besides the file name
};

// A row of `n` plain tiles along q.
std::string Row_Of(int n) {
    std::string tiles;
    // Starts at q -32, so a row of up to 97 tiles stays inside the -64 to 64 range. The 401 tiles
    // asked for below run on to q 368, and the count is still what gets reported: the loader
    // checks it before the coordinates.
    for (int i = 0; i < n; ++i) tiles += (i ? "," : "") + std::string(R"({"q": )") + std::to_string(i - 32) + R"(, "r": 0})";
    return R"({"tiles": [)" + tiles + "]}";
}

std::string One_Tile_With_Chips(int n) {
    std::string chips;
    // Colour 1 throughout is valid, so the number of chips is the one thing wrong.
    for (int i = 0; i < n; ++i) chips += i ? ",1" : "1";
    return R"({"tiles": [{"q": 0, "r": 0, "Starting_Chips": [)" + chips + "]}]}";
}
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it, the
// struct's bytes would be dumped.
void PrintTo(const Bad_Case& c, std::ostream* os) {
    *os << c.name;
}

class BadLayouts : public ::testing::TestWithParam<Bad_Case> {};

TEST_P(BadLayouts, AreRejectedNamingTheFileAndTile) {
    const auto& c = GetParam();
    try {
        // No base tuning is passed; the rows that override Chips_Data still reach their range
        // checks.
        Layout_Loader::Parse_Text(c.json, "layouts/bad.json", nullptr, nullptr);
        // Needed because a test in which nothing is thrown would otherwise pass. Another exception
        // type is not caught here and fails the test too.
        FAIL() << "accepted";
    } catch (const pf::ContentError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("layouts/bad.json: ", 0), 0u) << what;
        EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
    }
}

// The over-limit rows sit one past what is allowed where they can: 401 tiles, 101 chips, r -65. In
// the messages tile indexes count from 0 but chip values from 1, so the 11 in [2, 11] is value 2
// of tiles[1]. The last argument turns each row's name into a test name, which must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayouts,
    ::testing::Values(
        Bad_Case{"Malformed", R"({"tiles": [{"q": 0, "r": 0},]})", "malformed JSON"},
        Bad_Case{"NoTiles", R"({})", "tiles is missing"},
        Bad_Case{"EmptyTiles", R"({"tiles": []})", "tiles is empty"},
        Bad_Case{"Duplicate", R"({"tiles": [{"q": 0, "r": 0}, {"q": 1, "r": 0}, {"q": 0, "r": 0}]})",
                 "tiles[2] (q 0, r 0): these coordinates are already used by tiles[0]"},
        Bad_Case{"ColourTooHigh",
                 R"({"tiles": [{"q": 0, "r": 0}, {"q": 1, "r": 0, "Starting_Chips": [2, 11]}]})",
                 "tiles[1] (q 1, r 0): Starting_Chips value 2 is 11"},
        Bad_Case{"ColourNone", R"({"tiles": [{"q": 0, "r": 0, "Starting_Chips": [0]}]})", "tiles[0]"},
        Bad_Case{"ChipsOnAdLock",
                 R"({"tiles": [{"q": 0, "r": 0, "IsAdBased": true, "Starting_Chips": [1]}]})",
                 "tiles[0] (q 0, r 0): a locked tile"},
        Bad_Case{
            "ChipsOnScoreLock",
            R"({"tiles": [{"q": 0, "r": 0}, {"q": 0, "r": 1, "IsScoreBased": true, "Starting_Chips": [1]}]})",
            "tiles[1] (q 0, r 1): a locked tile"},
        Bad_Case{"MissingR", R"({"tiles": [{"q": 0}]})", "tiles[0]: r is missing"},
        Bad_Case{"UnknownKey", R"({"tiles": [{"q": 0, "r": 0, "Chips": [1]}]})", "unknown field \"Chips\""},
        Bad_Case{"WrongType", R"({"tiles": [{"q": 0, "r": 0, "IsAdBased": 1}]})", "IsAdBased"},
        Bad_Case{
            "ZeroCompletionLength",
            R"({"tiles": [{"q": 0, "r": 0}], "Chips_Data": {"MinNumberOfChipStack_ForCompleteStack": 0}})",
            "Chips_Data: MinNumberOfChipStack_ForCompleteStack must be at least 1"},
        Bad_Case{"NegativeJump", R"({"tiles": [{"q": 0, "r": 0}], "Chips_Data": {"Chips_Jump_Time": -1}})",
                 "Chips_Jump_Time must not be negative"},
        Bad_Case{"TooManyTiles", Row_Of(Layout_Loader::Max_Tiles + 1), "tiles has 401 tiles; a board has at most 400"},
        Bad_Case{"TooManyChipsOnATile", One_Tile_With_Chips(game::Chips_Data::Max_Chips_Per_Tile + 1),
                 "tiles[0] (q 0, r 0): Starting_Chips has 101 chips; a tile holds at most 100"},
        Bad_Case{"CoordinateFarOut", R"({"tiles": [{"q": 0, "r": 0}, {"q": 2147483647, "r": 0}]})",
                 "tiles[1] (q 2147483647, r 0): q is 2147483647; coordinates are -64 to 64"},
        Bad_Case{"NegativeCoordinateFarOut", R"({"tiles": [{"q": 0, "r": -65}]})", "r is -65"},
        Bad_Case{"HugeRunnerSets", R"({"tiles": [{"q": 0, "r": 0}], "Chips_Data": {"Max_Chips_In_Runner_Sets": 10000}})",
                 "Chips_Data: Max_Chips_In_Runner_Sets is 10000; a stack holds at most 100 chips"},
        Bad_Case{"NumberBeyondADouble", R"({"tiles": [{"q": 1e999, "r": 0}]})", "malformed JSON: number overflow"},
        Bad_Case{"DeepNesting", R"({"tiles": )" + std::string(1000, '[') + std::string(1000, ']') + "}",
                 "malformed JSON: nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layouts, OverridesApplyOnTopOfTheGamesTuning) {
    auto base = std::make_shared<game::Chips_Data>();
    base->Chips_Gap = 0.05f;
    // Three sources meet here: 8 comes from the layout, the gap of 0.05 from the base it leaves
    // alone, and stackHeight is set with no Grid_Data base given at all.
    auto l = Layout_Loader::Parse_Text(
        R"({"tiles": [{"q": 0, "r": 0}], "Chips_Data": {"MinNumberOfChipStack_ForCompleteStack": 8},
            "Grid_Data": {"stackHeight": 0.4}})",
        "x.json", base, nullptr);
    EXPECT_EQ(l.Chips_Data->MinNumberOfChipStack_ForCompleteStack, 8);
    EXPECT_FLOAT_EQ(l.Chips_Data->Chips_Gap, 0.05f);
    EXPECT_FLOAT_EQ(l.Grid_Data->stackHeight, 0.4f);
    // The overrides go into a copy; written to the base, they would leak into the other layouts
    // that share it.
    EXPECT_EQ(base->MinNumberOfChipStack_ForCompleteStack, 10);  // the shared asset is untouched
}

TEST(Layouts, OverriddenCompletionLengthIsWhatTheTilesUse) {
    BoardFixture b(R"({"tiles": [{"q": 0, "r": 0}, {"q": 1, "r": 0, "Starting_Chips": [5, 2, 2, 2]}],
                       "Chips_Data": {"MinNumberOfChipStack_ForCompleteStack": 4}})");
    // The dropped Blue and the three on tile 1 make a run of 4, enough here but short of the usual
    // 10.
    b.place(0, {2});
    b.runToRest();
    ASSERT_EQ(b.completions.size(), 1u);
    EXPECT_EQ(b.completions[0].amount, 4);
}

TEST(Layouts, NeighboursFromTheCoordinatesAreWhatTheOverlapSearchFinds) {
    // Every shipped board, holes and all: the neighbours the build hands each tile must be
    // the ones (and in the order) its own overlap search would find.
    const auto layouts = Layout_Loader::Load_All(pf::Content::standard(), std::make_shared<game::Chips_Data>(),
                                                 std::make_shared<game::Grid_Data>());
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        BoardFixture b(layout);
        for (size_t i = 0; i < b.tiles.size(); ++i) {
            std::vector<int> given, searched;
            // Read first, because UpdateNeighboringCells below replaces the list.
            for (const auto& n : b.tiles[i]->Neighboring_Cells) given.push_back(b.indexOf(n.get()));
            b.tiles[i]->UpdateNeighboringCells();
            for (const auto& n : b.tiles[i]->Neighboring_Cells) searched.push_back(b.indexOf(n.get()));
            EXPECT_EQ(given, searched) << "tile " << i;
            // Two empty lists would compare equal, so a tile cut off from a larger board is caught
            // here.
            EXPECT_FALSE(given.empty() && b.tiles.size() > 1) << "tile " << i;
        }
    }
}

TEST(Layouts, ShippedLayoutsLoadAndBuildFullHexagons) {
    auto content = pf::Content::standard();
    std::vector<game::Board_Layout> layouts;
    for (const char* file : {"hex19.json", "hex19_locks.json", "hex37.json"})
        layouts.push_back(Layout_Loader::Load(content, file, std::make_shared<game::Chips_Data>(),
                                              std::make_shared<game::Grid_Data>()));
    // A hexagon of radius n has 1 + 3n(n + 1) tiles: 19 for radius 2, 37 for radius 3.
    const size_t sizes[] = {19, 19, 37};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(layouts[i].tiles.size(), sizes[i]) << layouts[i].name;
        BoardFixture b(layouts[i]);
        ASSERT_EQ(b.tiles.size(), sizes[i]);
        // In a hexagon of radius n, the centre has six neighbours, corners three, and no tile
        // sees a tile that is not adjacent.
        size_t six = 0, three = 0;
        for (size_t t = 0; t < b.tiles.size(); ++t) {
            const auto& tile = layouts[i].tiles[t];
            for (auto& n : b.tiles[t]->Neighboring_Cells) {
                // Works because the fixture keeps its tiles in layout order, so one index fits
                // both lists.
                const auto& other = layouts[i].tiles[size_t(b.indexOf(n.get()))];
                const int dq = other.q - tile.q, dr = other.r - tile.r;
                // In these coordinates a step changes q, r or both in opposite directions. The
                // limit on dq + dr rules out (1, 1), which the first two would let through.
                EXPECT_TRUE(std::abs(dq) <= 1 && std::abs(dr) <= 1 && std::abs(dq + dr) <= 1);
            }
            six += b.tiles[t]->Neighboring_Cells.size() == 6;
            three += b.tiles[t]->Neighboring_Cells.size() == 3;
        }
        EXPECT_EQ(three, 6u);
        // Six neighbours means off the border: the inner hexagon of radius 1 has 7 tiles, that of
        // radius 2 has 19.
        EXPECT_EQ(six, sizes[i] == 19 ? 7u : 19u);
        for (auto* t : b.tiles) EXPECT_EQ(t->gameObject().layer, Layout_Loader::Tile_Layer);
    }
    // The second one has its locks.
    int score = 0, ad = 0;
    for (auto& t : layouts[1].tiles) {
        score += t.IsScoreBased;
        ad += t.IsAdBased;
    }
    EXPECT_EQ(score, 2);
    EXPECT_EQ(ad, 1);
}

TEST(Layouts, BadIndexEntriesAreNamedByTheIndex) {
    std::string many = "[";
    // Running up to and including Max_Layouts gives 1001 entries, one too many.
    for (int i = 0; i <= Layout_Loader::Max_Layouts; ++i) many += i ? ", \"a.json\"" : "\"a.json\"";
    many += "]";
    struct Case {
        const char* name;
        std::string index;
        std::string mentions;
    };
    const Case cases[] = {
        {"missing file", R"(["a.json", "nowhere.json"])",
         "layouts/index.json: entry 1: layouts/nowhere.json is not in the content folders"},
        {"not a name", R"(["a.json", 7])", "layouts/index.json: entry 1 must be a file name"},
        {"too many entries", many, "layouts/index.json: lists 1001 layouts; at most 1000 are read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Temp_Content dir;
        dir.write("layouts/index.json", c.index);
        dir.write("layouts/a.json", R"({"tiles": [{"q": 0, "r": 0}]})");
        pf::Content content({dir.root});
        try {
            Layout_Loader::Load_All(content, nullptr, nullptr);
            // Unlike FAIL, this does not return, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const pf::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace

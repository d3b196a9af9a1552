/*
 * Writes tuning files into a temporary content folder and checks what the loaders for chips, grid
 * and fruit pictures accept, reject and fill in. Bad files go through one table-driven test that
 * compares the whole error text; the remaining tests cover defaults, the shipped files and the
 * lookup of chip templates by colour.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "board/Grid_Data.h"
#include "core/Fruits_Images.h"
#include "platform/content/Content.h"
#include "tests/support/Temp_Content.h"

using testing_support::Temp_Content;

namespace {

struct BadTuning {
    const char* name;
    const char* file;
    const char* json;
    const char* message;  // after "<file>: "
};

// Picks the loader by file name and drops its result, since only the exception matters. A name
// that matches none of the three loads nothing, so its case ends at FAIL; a new kind of tuning
// file needs its own line here.
void loadFile(const std::string& file, const pf::Content& c) {
    if (file == game::Chips_Data::File) game::Chips_Data::Load(c);
    if (file == game::Grid_Data::File) game::Grid_Data::Load(c);
    if (file == game::Fruits_Images::File) game::Fruits_Images::Load(c);
}

class BadTuningFiles : public ::testing::TestWithParam<BadTuning> {};

TEST_P(BadTuningFiles, AreRejectedNamingFileAndField) {
    Temp_Content dir;
    const std::string path = dir.write(GetParam().file, GetParam().json);
    try {
        // Reached past the load only when nothing was thrown. An exception of another type is not
        // caught below, and GoogleTest reports it as a failure.
        loadFile(GetParam().file, pf::Content({dir.root}));
        FAIL() << "loaded";
    } catch (const pf::ContentError& e) {
        // Compares the complete text, so rewording a loader's message means changing its row in
        // the table too.
        EXPECT_EQ(std::string(e.what()), path + ": " + GetParam().message);
    }
}

// Each row breaks one rule. Field names are case-sensitive, so Chips_gap is unknown beside the
// real Chips_Gap. Fruit_image entries count from 0: in ["apple", 3] the bad value 3 is entry 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTuningFiles,
    ::testing::Values(
        BadTuning{"ChipsNotAnObject", game::Chips_Data::File, "[]", "expected an object, not a list"},
        BadTuning{"ThresholdZero", game::Chips_Data::File, R"({"MinNumberOfChipStack_ForCompleteStack": 0})",
                  "MinNumberOfChipStack_ForCompleteStack must be at least 1"},
        BadTuning{"ThresholdAsText", game::Chips_Data::File,
                  R"({"MinNumberOfChipStack_ForCompleteStack": "10"})",
                  "MinNumberOfChipStack_ForCompleteStack must be a whole number, not a text"},
        BadTuning{"RunnerSetsReversed", game::Chips_Data::File,
                  R"({"Min_Chips_In_Runner_Sets": 5, "Max_Chips_In_Runner_Sets": 4})",
                  "Max_Chips_In_Runner_Sets is below Min_Chips_In_Runner_Sets"},
        BadTuning{"NegativeJumpTime", game::Chips_Data::File, R"({"Chips_Jump_Time": -0.5})",
                  "Chips_Jump_Time must not be negative"},
        BadTuning{"MisspeltChipsField", game::Chips_Data::File, R"({"Chips_gap": 0.1})",
                  "unknown field \"Chips_gap\""},
        BadTuning{"TintTooShort", game::Grid_Data::File, R"({"Tile_Color_Selected": [1, 1, 1]})",
                  "Tile_Color_Selected must be a list of four numbers [red, green, blue, alpha]"},
        BadTuning{"TintOutOfRange", game::Grid_Data::File, R"({"Tile_Color_Unselected": [1, 2, 1, 1]})",
                  "Tile_Color_Unselected: value 2 must be a number from 0 to 1"},
        BadTuning{"HeightAsBool", game::Grid_Data::File, R"({"stackHeight": true})",
                  "stackHeight must be a number, not true/false"},
        BadTuning{"TooManyFruits", game::Fruits_Images::File,
                  R"({"Fruit_image": ["a","b","c","d","e","f","g","h","i","j","k"]})",
                  "Fruit_image has 11 pictures for 10 colours"},
        BadTuning{"FruitNotAName", game::Fruits_Images::File, R"({"Fruit_image": ["apple", 3]})",
                  "Fruit_image entry 1 must be a picture name"}),
    [](const auto& info) { return std::string(info.param.name); });

// One file sets a single field and the other is an empty object; both are valid. Exact float
// comparison works because the expected literals have the same type and value as the defaults.
TEST(Tuning, MissingFieldsKeepTheDefaults) {
    Temp_Content dir;
    dir.write(game::Chips_Data::File, R"({"Chips_Jump_Time": 0.5})");
    dir.write(game::Grid_Data::File, "{}");
    const pf::Content c({dir.root});
    const auto chips = game::Chips_Data::Load(c);
    EXPECT_EQ(chips.Chips_Jump_Time, 0.5f);
    EXPECT_EQ(chips.MinNumberOfChipStack_ForCompleteStack, 10);
    EXPECT_EQ(chips.Chips_Gap, 0.033f);
    const auto grid = game::Grid_Data::Load(c);
    EXPECT_EQ(grid.stackHeight, 0.25f);
    EXPECT_EQ(grid.offsetInZ, 0.1f);
}

TEST(Tuning, ShippedFilesLoad) {
    const auto c = pf::Content::standard();
    EXPECT_EQ(game::Chips_Data::Load(c).MinNumberOfChipStack_ForCompleteStack, 10);
    EXPECT_NO_THROW(game::Grid_Data::Load(c));
    // Ten pictures is also the most the loader takes, as the eleven-picture row shows. Black needs
    // a picture, while None must give an empty name.
    const auto fruits = game::Fruits_Images::Load(c);
    EXPECT_EQ(fruits.Fruit_image.size(), 10u);
    EXPECT_FALSE(fruits.Picture_For(game::Chip_Color::Black).empty());
    EXPECT_TRUE(fruits.Picture_For(game::Chip_Color::None).empty());
}

TEST(Tuning, ChipTemplatesAreLookedUpByColour) {
    game::Chips_Prefabs prefabs;
    // The table is ordered by colour, starting with Red. With two entries Blue finds the second,
    // White falls past the end, and None has no entry, so the last two must give null.
    prefabs.chips = {{{"Red", {}}}, {{"Blue", {}}}};
    EXPECT_EQ(prefabs.Template_For(game::Chip_Color::Blue)->name, "Blue");
    EXPECT_EQ(prefabs.Template_For(game::Chip_Color::White), nullptr) << "beyond the table";
    EXPECT_EQ(prefabs.Template_For(game::Chip_Color::None), nullptr);
}

}  // namespace

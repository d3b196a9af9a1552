/*
 * Loads island lists from JSON and checks both the values read and the errors raised. Apart from
 * the test of the shipped list, each case writes its own islands file to a temporary folder and
 * loads it through a Content rooted there.
 */
#include "meta/Island_Content.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/content/Content.h"
#include "tests/support/Temp_Content.h"

using testing_support::Temp_Content;

namespace {

// Supplies a valid name and banner, so that a case differs only in the fields it passes. These
// must not be empty, as a comma already stands before them.
std::string Island(const std::string& fields) {
    return R"({"Island_Name": "A", "Banner": "star", )" + fields + "}";
}

TEST(IslandContent, TheShippedIslandsLoad) {
    auto islands = game::Island_Content::Load(pf::Content::standard());
    ASSERT_GE(islands.Islands.size(), 6u);
    for (const auto& i : islands.Islands) {
        EXPECT_FALSE(i.Island_Name.empty());
        EXPECT_GE(i.Houses_Price.size(), 3u);
        EXPECT_LE(i.Houses_Price.size(), 6u);
    }
    // The house data made from the list must keep one entry per island.
    EXPECT_EQ(islands.House_Data().Islands.size(), islands.Islands.size());
}

TEST(IslandContent, ReadsNamesPicturesColoursAndPrices) {
    Temp_Content dir;
    dir.write(game::Island_Content::File,
              "[" + Island(R"("Sky": "#ff8000", "Houses_Price": [1, 2, 3])") + "]");
    auto islands = game::Island_Content::Load(pf::Content({dir.root}));
    ASSERT_EQ(islands.Islands.size(), 1u);
    const auto& i = islands.Islands[0];
    EXPECT_EQ(i.Island_Name, "A");
    EXPECT_EQ(i.Banner, "star");
    // The green byte is 80 in hexadecimal, 128 of 255, so a channel is scaled to the range 0 to 1.
    EXPECT_FLOAT_EQ(i.Sky.g, 128.0f / 255.0f);
    EXPECT_EQ(i.Houses_Price, (std::vector<int32_t>{1, 2, 3}));
}

// Messages are matched as fragments, and both entries and houses count from zero: the price 0 in
// the second house of the second island is reported as entry 1, house 1.
TEST(IslandContent, BadFilesNameTheFileTheEntryAndTheFault) {
    struct Case {
        std::string text, message;
    } cases[] = {
        {"[]", "islands.json: holds no islands"},
        {"{}", "islands.json"},
        {"[" + Island(R"("Houses_Price": [1, 2, 3])") + "," + Island(R"("Houses_Price": [1, 0, 3])") + "]",
         "islands.json: entry 1: house 1: price 0 is below 1"},
        {"[" + Island(R"("Houses_Price": [1, 2, -4])") + "]", "entry 0: house 2: price -4 is below 1"},
        {"[" + Island(R"("Hills": "#123456")") + "]", "entry 0: Houses_Price is missing"},
        {"[" + Island(R"("Houses_Price": [1, 2, 3], "Sky": "#12")") + "]", "entry 0: Sky must be a colour"},
        {"[" + Island(R"("Houses_Price": [1, 2])") + "]", "entry 0: has 2 houses; an island has 3 to 6"},
        {"[" + Island(R"("Houses_Price": [1, 1, 1, 1, 1, 1, 1])") + "]", "has 7 houses"},
        {"[" + Island(R"("Houses_Price": "many")") + "]", "entry 0"},
        {"[" + Island(R"("Houses_Price": [1, 2, 3], "Sky": "blue")") + "]", "entry 0: Sky must be a colour"},
        {"[" + Island(R"("Houses_Price": [1, 2, 3], "Price": 4)") + "]", "Price"},
        {R"([{"Banner": "star", "Houses_Price": [1, 2, 3]}])", "entry 0: Island_Name is missing"},
        {R"([{"Island_Name": "A", "Houses_Price": [1, 2, 3]}])", "entry 0: Banner is missing"},
        {"[1]", "entry 0"},
    };
    for (const auto& c : cases) {
        Temp_Content dir;
        dir.write(game::Island_Content::File, c.text);
        // Adds the JSON text to a failure, as the cases have no names.
        SCOPED_TRACE(c.text);
        try {
            game::Island_Content::Load(pf::Content({dir.root}));
            // Reached only when a bad file loads without an error. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const pf::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace

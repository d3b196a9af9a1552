/*
 * Checks how JSON track data becomes runner levels: distances along the path must turn into the
 * right points and directions, and bad data must be refused with a message that says where the
 * mistake is. Base() supplies one valid level, and the error tests patch a fresh copy of it before
 * calling Parse, so a case never inherits the changes of the one before. The last test loads the
 * standard content instead and holds its levels to a playing time and to having stacks, rows,
 * hurdles and movers.
 */
#include "runner/Runner_Tracks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/Content.h"

using game::Runner_Tracks;
using json = nlohmann::json;

namespace {

// The first leg is 100 long and the second is the root of 2600, about 50.99, so the path measures
// about 150.99 and the finish at 140 lies on the second leg. The expected messages below depend on
// these numbers.
json Base() {
    return json::parse(R"({
      "followerSpeed": 8,
      "levels": [
        {"name": "Test", "path": [[0, 0, 0], [0, 0, 100], [10, 0, 150]],
         "stacks": [{"at": 10, "x": 2}],
         "rows": [{"at": 20, "numberOfLines": 10, "linesPerGroup": 5}],
         "hurdles": [{"at": 60, "x": -1, "width": 3}],
         "movers": [{"start": {"at": 70, "x": -7}, "end": {"at": 70, "x": 7}, "speed": 4}],
         "finish": 140}
      ]})");
}

}  // namespace

TEST(Runner_Tracks, ReadsPlacesAlongThePath) {
    const Runner_Tracks t = Runner_Tracks::Parse(Base(), "tracks.json");
    ASSERT_EQ(t.levels.size(), 1u);
    const auto& level = t.levels[0];
    EXPECT_FLOAT_EQ(level.Length(), 100 + std::sqrt(100.0f + 2500.0f));
    EXPECT_EQ(level.Place(level.stacks[0]), glm::vec3(2, 0, 10)) << "x is to the runner's right";
    // Ten lines have nine gaps between them; Base() gives no distance between lines, so the
    // default of 2.5 applies and 9 * 2.5 = 22.5.
    EXPECT_FLOAT_EQ(level.rows[0].Span(), 22.5f);
    // Past the corner the runner faces the second leg.
    const glm::vec3 d = level.Direction(120);
    // The second leg runs (10, 0, 50), so the unit direction has x = 10 / 50.99, about 0.196.
    EXPECT_NEAR(d.x, 10 / std::sqrt(2600.0f), 1e-5f);
    EXPECT_NEAR(level.Point(100).z, 100, 1e-4f);
}

TEST(Runner_Tracks, BadEntriesNameTheLevelAndTheEntry) {
    struct Case {
        const char* change;  // a JSON merge patch over the base
        const char* message;
    };
    const Case cases[] = {
        {R"({"levels": []})", "tracks.json: levels is empty"},
        {R"({"followerSpeed": 0})", "tracks.json: followerSpeed must be above 0"},
        {R"({"trackWidth": 6})", "tracks.json: trackWidth must be at least 9"},
        {R"({"speed": 3})", "tracks.json: unknown field \"speed\""},
    };
    for (const auto& c : cases) {
        json j = Base();
        // A merge patch replaces an array whole and leaves keys it does not mention alone, so
        // Base()'s level survives the cases that change a top-level field.
        j.merge_patch(json::parse(c.change));
        try {
            Runner_Tracks::Parse(j, "tracks.json");
            ADD_FAILURE() << c.change << ": accepted";
        } catch (const pf::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    struct Level_Case {
        const char* change;  // merge patch over the one level
        const char* message;
    };
    // A null in a merge patch removes the key, which is how finish goes missing. The path with the
    // repeated waypoint is only 9 long, so the finish at 140 lies off it too; the expected message
    // needs the path checked first.
    const Level_Case levelCases[] = {
        {R"({"path": [[0, 0, 0]]})", "level 1 (\"Test\"): path needs at least two waypoints"},
        {R"({"path": [[0, 0, 0], [0, 0, 0], [0, 0, 9]]})", "path[1] repeats the waypoint before it"},
        {R"({"path": [[0, 0, 0], [0, "up", 9]]})", "path[1] must be [x, y, z] of numbers"},
        {R"({"finish": null})", "level 1 (\"Test\"): finish is missing"},
        {R"({"finish": 200})", "finish 200 must lie on the path, before its end"},
        {R"({"stacks": [{"at": 10}, {"at": 150}]})",
         "stacks[1]: at 150 is not between the start and the finish line (140)"},
        {R"({"stacks": [{"at": 10, "x": 5}]})",
         "stacks[0]: x 5 is beyond the runner's reach (4.5 either side)"},
        {R"({"stacks": [{"x": 1}]})", "stacks[0]: at is missing"},
        {R"({"rows": [{"at": 20, "linesPerGroup": 0}]})", "rows[0]: linesPerGroup must be at least 1"},
        {R"({"rows": [{"at": 20, "numberOfLines": 3, "linesPerGroup": 5}]})",
         "rows[0]: numberOfLines is below linesPerGroup"},
        {R"({"rows": [{"at": 20, "distanceBetweenLines": 0}]})",
         "rows[0]: distanceBetweenLines must be above 0"},
        {R"({"rows": [{"at": 20, "x": 3}]})", "rows[0]: x 3 is beyond the runner's reach (2 either side)"},
        {R"({"rows": [{"at": 90}]})", "rows[0]: the path turns under the rows"},
        {R"({"hurdles": [{"at": 60, "width": 0}]})", "hurdles[0]: width must be above 0"},
        {R"({"movers": [{"start": {"at": 70}, "end": {"at": 70}}]})",
         "movers[0]: start and end are the same place"},
        {R"({"movers": [{"start": {"at": 70}, "end": {"at": 80}, "speed": 0}]})",
         "movers[0]: speed must be above 0"},
        {R"({"movers": [{"start": {"at": 70}}]})", "movers[0]: end is missing"},
        {R"({"hurdle": []})", "level 1 (\"Test\"): unknown field \"hurdle\""},
    };
    for (const auto& c : levelCases) {
        json j = Base();
        // The patch is applied to the level itself because a merge patch cannot reach a single
        // element inside an array.
        j["levels"][0].merge_patch(json::parse(c.change));
        try {
            Runner_Tracks::Parse(j, "tracks.json");
            ADD_FAILURE() << c.change << ": accepted";
        } catch (const pf::ContentError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // a prefix.
            EXPECT_EQ(what.rfind("tracks.json: level 1", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(Runner_Tracks, ShippedTracksTakeTwentyToFortySecondsEach) {
    const Runner_Tracks t = Runner_Tracks::Load(pf::Content::standard());
    ASSERT_GE(t.levels.size(), 4u);
    for (const auto& level : t.levels) {
        // At a speed of 8 the finish would have to lie between 160 and 320; Base()'s 140 would
        // take 17.5 seconds and be too short.
        const float seconds = level.finish / t.followerSpeed;
        EXPECT_GE(seconds, 20) << level.name;
        EXPECT_LE(seconds, 40) << level.name;
        EXPECT_FALSE(level.stacks.empty()) << level.name;
        EXPECT_FALSE(level.rows.empty()) << level.name;
        EXPECT_FALSE(level.hurdles.empty()) << level.name;
        EXPECT_FALSE(level.movers.empty()) << level.name;
    }
}

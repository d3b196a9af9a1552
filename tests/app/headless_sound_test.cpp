// A headless run plays nothing aloud, so it never makes the samples of a sound clip, though
// the scenes hold every clip and play them as usual (the recording backend takes their names).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Sound_Manager.h"

namespace {

TEST(HeadlessRun, PlaysALevelWithoutMakingAnySoundClip) {
    const auto save = std::filesystem::path(::testing::TempDir()) / "headless_sound.db";
    std::filesystem::remove(save);
    std::vector<std::string> args = {"stackisles", "--headless", "--save", save.string(), "--seed", "3",
                                     "--level",    "1",          "--bot",  "greedy"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ASSERT_EQ(game::runApp(int(argv.size()), argv.data()), 0);

    auto music = game::Sound_Manager::Synthesised(game::Sound_Manager::Music_Name);
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->made());
    EXPECT_GT(music->length(), 1.0);
    for (auto name : game::Sound_Manager::Clip_Names) {
        auto clip = game::Sound_Manager::Synthesised(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_FALSE(clip->made()) << name;
    }
    std::filesystem::remove(save);
}

}  // namespace

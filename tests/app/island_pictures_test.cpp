#include <gtest/gtest.h>

#include "art/Game_Pictures.h"
#include "meta/Island_Content.h"
#include "platform/content/Content.h"
#include "platform/picture/PictureLibrary.h"

// A banner naming a picture the game cannot draw would show as a bare rectangle.
TEST(IslandPictures, EveryShippedBannerIsAPictureTheGameDraws) {
    pf::PictureLibrary pictures;
    game::Register_Game_Pictures(pictures);
    for (const auto& island : game::Island_Content::Load(pf::Content::standard()).Islands)
        EXPECT_TRUE(pictures.knows(island.Banner)) << island.Island_Name << ": " << island.Banner;
}

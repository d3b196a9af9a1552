#include <gtest/gtest.h>

#include "meta/Island_Content.h"
#include "platform/content/Content.h"
#include "platform/render/PictureLibrary.h"

// A banner naming a picture the game cannot draw would show as a bare rectangle.
TEST(IslandPictures, EveryShippedBannerIsAPictureTheGameDraws) {
    pf::PictureLibrary pictures;
    for (const auto& island : game::Island_Content::Load(pf::Content::standard()).Islands)
        EXPECT_TRUE(pictures.knows(island.Banner)) << island.Island_Name << ": " << island.Banner;
}

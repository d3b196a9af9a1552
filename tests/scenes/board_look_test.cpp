#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "art/Chip_Palette.h"
#include "board/Chip.h"
#include "board/Chip_Labels.h"
#include "board/Chips_Prefabs.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/Game_Controller.h"
#include "platform/content/Content.h"
#include "platform/camera/Screen.h"
#include "platform/material/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/All_Jars_References.h"
#include "platform/ui/Text.h"
#include "scenes/Board_Content.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/game/Headless_Game.h"

namespace {

using game::Headless_Game;
using game::Standard_Content;

// The count on a tile's top chip must lie on its top face and read the right way up from the
// player's side however the board is turned; standing up, half of it sinks into the chip.
TEST(BoardLook, CountLabelsOnTheBoardLieFlatAndFaceThePlayerAfterEveryTurn) {
    Headless_Game g({.content = Standard_Content()});
    g.world.runFor(1.1);
    g.Drag(g.Slot_Point(0), g.Tile_Point(9));
    g.world.runFor(1.0);
    auto* tile = g.Tiles()[9];
    ASSERT_FALSE(tile->Chips.empty());
    auto* label = tile->Chips.back()->gameObject().getComponentInChildren<pf::WorldText>();
    ASSERT_NE(label, nullptr);
    auto* grid = game::Grid_Controller::instance.get();
    ASSERT_TRUE(grid && grid->Grid_Tiles_Parent);

    for (float yaw : {0.0f, 40.0f, 135.0f, 290.0f}) {
        SCOPED_TRACE(yaw);
        grid->Grid_Tiles_Parent->transform().setRotation(glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
        game::Game_Controller::instance->GridRotated();
        const glm::quat r = label->transform().rotation();
        const glm::vec3 normal = r * glm::vec3(0, 0, 1), right = r * glm::vec3(1, 0, 0);
        EXPECT_NEAR(std::abs(normal.y), 1.0f, 1e-4f) << "the text plane is horizontal";
        EXPECT_NEAR(right.x, 1.0f, 1e-4f) << "the text runs left to right across the screen";
    }
}

// What a chip shows on the face that looks up: that face's count label and the symbol printed
// on it (empty when nothing lies face up).
struct Up_Face {
    std::string count, symbol;
    float labelY = 0, faceY = 0;
};
Up_Face Up_Face_Of(pf::Object& chip) {
    Up_Face out;
    const pf::WorldText* upLabel = nullptr;
    for (auto* label : chip.getComponentsInChildren<pf::WorldText>(false)) {
        const glm::vec3 front = label->transform().rotation() * glm::vec3(0, 0, -1);
        if (front.y > 0.99f &&
            (!upLabel || label->transform().position().y > upLabel->transform().position().y))
            upLabel = label;
    }
    if (upLabel) out.count = upLabel->text, out.labelY = upLabel->transform().position().y;
    const pf::Renderer* upMesh = nullptr;
    float best = -1e9f;
    for (auto* r : chip.getComponentsInChildren<pf::Renderer>(false)) {
        const auto& t = r->gameObject().transform();
        if ((t.rotation() * glm::vec3(0, 1, 0)).y < 0.99f) continue;
        const float top = t.transformPoint({0, 0.5f, 0}).y;
        if (top > best) best = top, upMesh = r;
    }
    if (upMesh) out.symbol = upMesh->drawnMaterial()->decal.picture, out.faceY = best;
    return out;
}

// A chip that jumps lands turned over: whichever face is up, it must carry the run's count and
// the colour's symbol.
TEST(BoardLook, AChipReadsRightWithEitherFaceUp) {
    Headless_Game g({.content = Standard_Content()});
    const auto& prefabs = *Standard_Content()->Chips_Prefabs;
    for (int colour : {1, 4}) {
        for (float flip : {0.0f, 180.0f}) {
            SCOPED_TRACE(testing::Message() << "colour " << colour << ", turned " << flip);
            pf::Object& chip = g.world.instantiate(prefabs.chips[size_t(colour - 1)].Chip);
            chip.transform().setPosition({5, 1, 5});
            chip.transform().setEulerAngles({flip, 0, 0});
            game::Show_Count_On_Labels(chip, 6);
            const Up_Face up = Up_Face_Of(chip);
            EXPECT_EQ(up.count, "6");
            EXPECT_EQ(up.symbol, game::palette::symbolPicture(colour));
            EXPECT_NEAR(up.faceY, up.labelY, 0.005f) << "the label lies on that face";
            g.world.destroy(&chip);
        }
    }
}

// After a merge the receiving tile's top chip has jumped and lies turned over; it still reads
// the whole run and its colour's symbol.
TEST(BoardLook, AMergedStackReadsItsRunOnItsTopChip) {
    board_testing::BoardFixture b(R"({"tiles": [{"q": 0, "r": 0}, {"q": 1, "r": 0}]})");
    b.prefabs = std::make_shared<game::Chips_Prefabs>(*Standard_Content()->Chips_Prefabs);
    b.place(0, {4, 2, 2, 2});
    b.runToRest();
    b.place(1, {2, 2, 2});
    b.runToRest();
    bool turned = false;
    for (auto* tile : b.tiles) {
        if (tile->Chips.empty()) continue;
        pf::Object& top = tile->Chips.back()->gameObject();
        turned = turned || (top.transform().rotation() * glm::vec3(0, 1, 0)).y < 0;
        SCOPED_TRACE(b.indexOf(tile));
        const game::Chip_Color colour = tile->Chips.back()->Chip_Color;
        int run = 0;
        for (auto it = tile->Chips.rbegin(); it != tile->Chips.rend() && (*it)->Chip_Color == colour; ++it) ++run;
        const Up_Face up = Up_Face_Of(top);
        EXPECT_EQ(up.count, std::to_string(run));
        EXPECT_EQ(up.symbol, game::palette::symbolPicture(int(tile->Chips.back()->Chip_Color)));
    }
    EXPECT_TRUE(turned) << "a chip landed turned over, as a jump leaves it";
}

// Each jar's goal reads at a glance: every fruit large, marked with its chip's symbol in its
// chip's colour, and the jar filling in a colour of its own goal.
TEST(BoardLook, AJarShowsItsFruitLargeWithTheirSymbolsAndFillsInItsGoalsColour) {
    Headless_Game g({.level = 8, .content = Standard_Content()});
    g.world.runFor(1.1);
    auto* jars = g.world.findObjectOfType<game::All_Jars_References>(true);
    ASSERT_NE(jars, nullptr);
    int shown = 0;
    for (auto* layout : {&jars->Jar_1, &jars->Jar_2, &jars->Jar_3})
        for (auto& jar : *layout) {
            if (!jar.Jar || !jar.Jar->activeInHierarchy()) continue;
            bool first = true;
            for (auto& fruit : jar.Fruit_Images) {
                if (!fruit || !fruit->gameObject().activeSelf()) continue;
                ++shown;
                EXPECT_GE(fruit->gameObject().getComponent<pf::RectTransform>()->sizeDelta.x, 70.0f);
                pf::Object* mark = fruit->gameObject().find("Symbol");
                ASSERT_NE(mark, nullptr);
                const std::string symbol = mark->getComponent<pf::Image>()->sprite;
                ASSERT_EQ(symbol.rfind("symbol_", 0), 0u) << symbol;
                const int colour = std::stoi(symbol.substr(7));
                EXPECT_EQ(mark->getComponent<pf::Image>()->color, game::palette::chip(colour)->color);
                if (first) {
                    EXPECT_EQ(jar.Image_To_Fill->color, game::palette::chip(colour)->color);
                    first = false;
                }
            }
        }
    EXPECT_GT(shown, 0) << "level 9 names the colours of its jars";
}

// The level-start pop-up shows the jars larger than their band does, and they fly home at size.
TEST(BoardLook, ThePopUpShowsTheJarsLargerAndTheyLandAtSize) {
    for (int level : {0, 8}) {
        SCOPED_TRACE(level);
        Headless_Game g({.level = level, .content = Standard_Content()});
        g.world.runFor(0.3);
        auto* jars = g.world.findObjectOfType<game::All_Jars_References>(true);
        ASSERT_NE(jars, nullptr);
        ASSERT_TRUE(jars->Image_Popup && jars->Image_Popup->activeInHierarchy());
        for (auto* holder : {&jars->Jar_1_Parent, &jars->Jar_2_Parent, &jars->Jar_3_Parent})
            EXPECT_GT((*holder)->transform().localScale().x, 1.2f);
        g.world.runFor(6);
        for (auto* holder : {&jars->Jar_1_Parent, &jars->Jar_2_Parent, &jars->Jar_3_Parent})
            EXPECT_NEAR((*holder)->transform().localScale().x, 1.0f, 1e-4f);
    }
}

// "New fruit unlocked!" lies over the filling fruit and leaves the rest of the pass card in
// sight: the star, the level's title, "Completed!", the rewards and the buttons.
TEST(BoardLook, TheNewFruitPopUpCoversTheFruitAndLeavesTheRestOfThePassCard) {
    Headless_Game g({.content = Standard_Content()});
    pf::Object* pass = g.world.find("Panel_MissionPass", true);
    pf::Object* popup = g.world.find("Panel_NewChipUnlocked", true);
    ASSERT_TRUE(pass && popup);
    pass->setActive(true);
    popup->setActive(true);
    pf::Object* card = popup->parent();
    auto bounds = [&](const char* name) {
        pf::Object* o = card->find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<pf::RectTransform>()->screenBounds() : std::pair<glm::vec2, glm::vec2>{};
    };
    const auto cover = bounds("Panel_NewChipUnlocked");
    const auto fruit = bounds("Image_NewFruit_BG");
    EXPECT_TRUE(fruit.first.y >= cover.first.y && fruit.second.y <= cover.second.y) << "the fruit pokes out";
    for (const char* above : {"Star", "Text_Level_Number_Passed", "Completed"})
        EXPECT_LE(bounds(above).second.y, cover.first.y) << above << " lies under the pop-up";
    for (const char* below : {"Text_Level_Chips", "Text_Level_Coins", "Button_Next", "Button_X2_Reward"})
        EXPECT_GE(bounds(below).first.y, cover.second.y) << below << " lies under the pop-up";
}

// The top row (coins, level caption, runner button, gear) keeps its pieces apart on the common
// phone shapes.
TEST(BoardLook, TheTopRowKeepsItsPiecesApartAtNineBySixteenAndNineByNineteenAndAHalf) {
    for (glm::ivec2 size : {glm::ivec2{1080, 1920}, glm::ivec2{540, 960}, glm::ivec2{1080, 2340}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Headless_Game g({.content = Standard_Content()});
        g.world.service<pf::Screen>().setSize(size.x, size.y);
        g.Load_Board(0);
        g.world.runFor(1.1);
        const char* row[] = {"Panel_CoinArea", "BG_Container", "Button_SpawnRunner", "Button_Settings"};
        std::vector<std::pair<glm::vec2, glm::vec2>> boxes;
        for (const char* name : row) {
            pf::Object* o = g.world.find(name, true);
            ASSERT_NE(o, nullptr) << name;
            boxes.push_back(o->getComponent<pf::RectTransform>()->screenBounds());
        }
        for (size_t i = 0; i + 1 < boxes.size(); ++i)
            EXPECT_LE(boxes[i].second.x, boxes[i + 1].first.x) << row[i] << " runs into " << row[i + 1];
    }
}

}  // namespace

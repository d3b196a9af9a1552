/*
 * Builds widgets with the kit functions under a bare canvas and checks two things callers depend
 * on: which graphics take the pointer, and which child objects a button gets. Each test makes its
 * own world, which owns the widgets, so the raw pointers and references stay usable until the test
 * ends.
 */
#include <gtest/gtest.h>

#include "kit/Kit.h"
#include "platform/object/World.h"
#include "platform/ui/Canvas.h"

namespace {

using namespace game;

// What takes the pointer decides which button a press reaches: decorations never do, the
// surfaces that should swallow presses always do.
TEST(Kit, OnlySurfacesTakeThePointer) {
    pf::World world;
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<pf::Canvas>();
    struct Case {
        const char* what;
        pf::Graphic* graphic;
        bool takesPointer;
    };
    const Case cases[] = {
        {"picture", &kit::Picture(canvas, "P", {}, "coin"), false},
        {"label", &kit::Label(canvas, "L", {}, "hi", theme::type::Body), false},
        {"filling label", &kit::Filling_Label(canvas, "F", "hi", theme::type::Body), false},
        {"card", kit::Card(canvas, "C", {}).getComponent<pf::Image>(), true},
        {"screen", kit::Screen(canvas, "S").getComponent<pf::Image>(), true},
        {"button face", kit::Button(canvas, "B", {}, {.caption = "Go"}).button.gameObject().getComponent<pf::Image>(),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // getComponent gives null when the component is missing, so this stops the test before the
        // pointer is used.
        ASSERT_NE(c.graphic, nullptr);
        EXPECT_EQ(c.graphic->raycastTarget, c.takesPointer);
    }
}

// Callers look children up by name, so the names are part of what is checked, as is the absence of
// parts not asked for.
TEST(Kit, AButtonCarriesItsCaptionAndIconAsNamed) {
    pf::World world;
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<pf::Canvas>();

    auto plain = kit::Button(canvas, "Plain", {.size = {300, 100}}, {.caption = "Next"});
    ASSERT_NE(plain.caption, nullptr);
    EXPECT_EQ(plain.caption->gameObject().name, "Caption");
    // No caption size is given, so it follows from the button's height of 100 times the theme's
    // share.
    EXPECT_FLOAT_EQ(plain.caption->fontSize, 100 * theme::type::Button_Caption_Share);
    EXPECT_EQ(plain.button.gameObject().find("Icon"), nullptr);

    // A caption whose text comes later (from a form) still exists, under the name asked for.
    auto later = kit::Button(canvas, "Later", {}, {.captionSize = 58, .captionName = "Label", .captionLater = true});
    ASSERT_NE(later.caption, nullptr);
    EXPECT_EQ(later.caption->gameObject().name, "Label");
    EXPECT_FLOAT_EQ(later.caption->fontSize, 58);

    // With an icon and no caption text, the caption pointer is null, so callers must test it
    // before use.
    auto icon = kit::Button(canvas, "Icon_Only", {}, {.icon = "gear"});
    EXPECT_EQ(icon.caption, nullptr);
    EXPECT_NE(icon.button.gameObject().find("Icon"), nullptr);
}

}  // namespace

/*
 * Covers the visual components: renderers with shared or private materials, a timed particle burst
 * and an animator that records its state. A renderer draws the shared material until material() is
 * called, which gives it an instance of its own; from then on the two no longer affect each other.
 * Burst and animator take their timing from the world, so the tests advance frames between checks.
 */
#include <gtest/gtest.h>

#include "platform/material/Animator.h"
#include "platform/material/ParticleBurst.h"
#include "platform/material/Renderer.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

TEST(Renderers, MaterialEditsArePerRendererAndSharedEditsReachTheRest) {
    Harness h;
    auto tileLook = pf::makeMaterial("Tile", {0.8f, 0.8f, 0.8f, 1});
    std::vector<pf::Renderer*> tiles;
    for (int i = 0; i < 3; ++i) {
        auto& r = h.world.createObject("tile").addComponent<pf::Renderer>();
        r.mesh = pf::MeshKind::HexPrism;
        r.setSharedMaterial(tileLook);
        tiles.push_back(&r);
    }
    pf::Color selected{1, 1, 0, 1};
    // This first call to material() splits tile 0 from the shared look, so the edits here and
    // below stay off the other tiles and the asset.
    tiles[0]->material().color = selected;
    tiles[0]->material().setColor("_EmissionColor", selected);
    EXPECT_EQ(tiles[0]->drawnMaterial()->color, selected);
    EXPECT_EQ(tiles[1]->drawnMaterial()->color, tileLook->color);
    EXPECT_FALSE(tileLook->hasColor("_EmissionColor"));

    // Edits the asset after the split: tile 2 still draws it and sees 0.5, while tile 0 keeps its
    // earlier copy.
    tileLook->setFloat("_FillAmount", 0.5f);
    EXPECT_FLOAT_EQ(tiles[2]->drawnMaterial()->getFloat("_FillAmount"), 0.5f);
    EXPECT_FALSE(tiles[0]->drawnMaterial()->hasFloat("_FillAmount"))
        << "an instance no longer follows the asset";
    EXPECT_EQ(&tiles[0]->material(), &tiles[0]->material()) << "one instance per renderer";
}

TEST(Renderers, ShouldDrawNeedsVisibleActiveEnabledAndAMesh) {
    Harness h;
    auto& r = h.world.createObject("x").addComponent<pf::Renderer>();
    EXPECT_TRUE(r.shouldDraw());
    // Each setter switches one condition, and the loop undoes it before the next, so every refusal
    // to draw has a single cause.
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    } cases[] = {
        {"hidden", [&](bool on) { r.visible = !on; }},
        {"no mesh", [&](bool on) { r.mesh = on ? pf::MeshKind::None : pf::MeshKind::Box; }},
        {"disabled", [&](bool on) { r.setEnabled(!on); }},
        {"inactive", [&](bool on) { r.gameObject().setActive(!on); }},
    };
    for (auto& c : cases) {
        c.set(true);
        EXPECT_FALSE(r.shouldDraw()) << c.what;
        c.set(false);
        EXPECT_TRUE(r.shouldDraw()) << c.what;
    }
}

TEST(Effects, BurstPlaysWhenShownAndEndsAfterItsDuration) {
    Harness h;
    auto& o = h.world.createObject("Sparkles");
    // Deactivated before the component is added, so that the later activation is what starts the
    // burst and the play count is exactly 1.
    o.setActive(false);
    auto& burst = o.addComponent<pf::ParticleBurst>();
    burst.duration = 0.5f;
    EXPECT_FALSE(burst.isPlaying());
    o.setActive(true);
    EXPECT_EQ(burst.playCount(), 1);
    h.run(0.25);
    EXPECT_TRUE(burst.isPlaying());
    // 0.25 + 0.5 seconds is past the 0.5 second duration.
    h.run(0.5);
    EXPECT_FALSE(burst.isPlaying());
}

TEST(Effects, AnimatorKeepsBoolsAndTheStatePlayed) {
    Harness h;
    auto& a = h.world.createObject("Character").addComponent<pf::Animator>();
    EXPECT_FALSE(a.getBool("Run"));
    a.setBool("Run", true);
    EXPECT_TRUE(a.getBool("Run"));
    EXPECT_EQ(a.state(), "Idle");
    h.run(1);
    a.play("Dance");
    EXPECT_EQ(a.state(), "Dance");
    EXPECT_NEAR(a.stateStartedAt(), 1.0, 1e-6);
    // The history lists states started through play(), so the initial "Idle" is absent.
    EXPECT_EQ(a.history(), std::vector<std::string>{"Dance"});
}

}  // namespace

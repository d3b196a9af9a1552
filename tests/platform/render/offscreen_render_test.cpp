/*
 * Draws small worlds and canvases into a hidden window and checks the pixels read back from it. A
 * test builds objects in its own fresh world, steps it where the UI or effects need time, calls
 * frame() to draw and read a bitmap, then compares counted or sampled pixels with bounds or with
 * colours computed in the test. The window, the renderer and the skip reason are static, so
 * renderer settings outlive a test and have to be put back after a change. DecalRender and
 * CanvasFill add a marked prism and a canvas square to the base fixture. Bitmap rows count
 * downwards, so a smaller y is higher on the screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/material/ParticleBurst.h"
#include "platform/material/Renderer.h"
#include "platform/picture/Canvas.h"
#include "platform/picture/PictureLibrary.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/Harness.h"

namespace {

// A quarter of 1080x1920 each way, so one canvas unit comes to 0.25 pixel and a 400 unit square to
// about 100 pixels.
constexpr int kW = 270, kH = 480;
constexpr pf::Color kRed{0.84f, 0.37f, 0.0f, 1}, kBlue{0.0f, 0.45f, 0.7f, 1};

// One hidden offscreen window and renderer for every case here; a machine without GL skips.
class OffscreenRender : public ::testing::Test {
protected:
    // googletest runs this once per fixture class, so the derived fixtures open a window and
    // renderer of their own into the same statics.
    static void SetUpTestSuite() {
        // The last argument 0 keeps a video driver already set in the environment; offscreen is
        // only the default.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = std::make_unique<pf::Window>();
        pf::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        // On failure the renderer stays null. Nothing may touch it then, which is why SetUp looks
        // at skipReason before anything else.
        if (!window->open(o)) {
            skipReason = window->error();
            return;
        }
        renderer = std::make_unique<pf::GlesRenderer>();
        if (!renderer->init()) skipReason = renderer->error();
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the window it draws into still exists.
        renderer.reset();
        window.reset();
    }
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so bodies can use the window and
        // renderer without checking them.
        if (!skipReason.empty()) GTEST_SKIP() << "no GL context: " << skipReason;
        glm::ivec2 d = window->drawableSize();
        renderer->setViewport(d);
        // The world's screen gets the same size as the viewport, so points projected by a camera
        // can be used directly as bitmap coordinates.
        h.world.service<pf::Screen>().setSize(d.x, d.y);
    }

    // Angles are in degrees; a positive first angle tilts the view down. From {0, 6, -6} with 45
    // the camera looks straight at the origin. The build scope closes on return, before the caller
    // uses the object.
    pf::Object& camera(glm::vec3 at, glm::vec3 euler) {
        pf::World::BuildScope scope(h.world);
        auto& o = h.world.createObject("Main Camera");
        o.tag = "MainCamera";
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        // Dark grey, about 26 of 255 per channel. Several thresholds in the tests below are chosen
        // to lie above it.
        o.addComponent<pf::Camera>().backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        return o;
    }
    // Position is the mesh's centre and scale its full size: a box scaled to 2 reaches from -1 to
    // 1 around it. The returned renderer lets a test change visibility, material or placement
    // afterwards.
    pf::Renderer& mesh(pf::MeshKind kind, glm::vec3 at, pf::Color colour, glm::vec3 scale = glm::vec3(1)) {
        pf::World::BuildScope scope(h.world);
        auto& o = h.world.createObject("mesh");
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        auto& r = o.addComponent<pf::Renderer>();
        r.mesh = kind;
        r.material().color = colour;
        return r;
    }
    // Draws anew on every call, so a change made to the world or the settings since the last call
    // shows in the result.
    pf::Bitmap frame() {
        renderer->draw(h.world);
        return renderer->readPixels();
    }
    // Pixels whose colour is near `c` (each channel within 0.25 after lighting scales it).
    static int countLike(const pf::Bitmap& img, pf::Color c) {
        int n = 0;
        // Compares the direction of the colour vectors, not their lengths, so a shaded face still
        // matches its base colour. The small offset keeps normalize away from a zero vector.
        glm::vec3 want = glm::normalize(glm::vec3(c) + glm::vec3(0.01f));
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                glm::vec3 p = glm::vec3(img.at(x, y)) / 255.0f;
                // Nearly black pixels have no dependable hue. The grey background has length 0.17
                // and passes this test; it is the hue test below that rejects it.
                if (glm::length(p) < 0.15f) continue;
                // A cosine of 0.985 allows about 10 degrees between the colours. Grey against the
                // green used below gives about 0.81 and is not counted.
                if (glm::dot(glm::normalize(p + glm::vec3(0.01f)), want) > 0.985f) ++n;
            }
        return n;
    }
    // Cuts the position down to whole pixels and returns channels from 0 to 1. There is no range
    // check here, so the caller must pass a point inside the image.
    static glm::vec3 px(const pf::Bitmap& img, glm::vec2 at) {
        return glm::vec3(img.at(int(at.x), int(at.y))) / 255.0f;
    }

    // Inline statics are one set for the base and the derived fixtures; TearDownTestSuite empties
    // the two pointers before the next suite fills them.
    static inline std::unique_ptr<pf::Window> window;
    static inline std::unique_ptr<pf::GlesRenderer> renderer;
    static inline std::string skipReason;
    // Not static: googletest builds a new fixture object per test, so no objects are left over
    // from the test before.
    testing_support::Harness h;
};

TEST_F(OffscreenRender, TwoHexPrismsShowInTheirColoursOnTheBackground) {
    camera({0, 6, -6}, {45, 0, 0});
    auto red = kRed, blue = kBlue;
    mesh(pf::MeshKind::HexPrism, {-1.2f, 0, 0}, red, {2, 0.4f, 2});
    mesh(pf::MeshKind::HexPrism, {1.2f, 0, 0}, blue, {2, 0.4f, 2});
    pf::Bitmap img = frame();
    EXPECT_GT(countLike(img, red), 500);
    EXPECT_GT(countLike(img, blue), 500);
    // The camera's background fills the corners; red is on the left of the screen, blue right.
    EXPECT_NEAR(px(img, {2, 2}).r, 0.1f, 0.02f);
    auto* cam = pf::Camera::main(h.world);
    // The prisms are 0.4 high and centred on y 0, so y 0.2 is the middle of each top face.
    glm::vec3 left = cam->worldToScreenPoint({-1.2f, 0.2f, 0}),
              right = cam->worldToScreenPoint({1.2f, 0.2f, 0});
    EXPECT_GT(px(img, left).r, px(img, left).b);
    EXPECT_GT(px(img, right).b, px(img, right).r);
    // Saves a picture for viewing by eye only when the variable names a folder; the checks do not
    // depend on it.
    if (const char* dir = std::getenv("STACKISLES_SHOTS"))
        renderer->screenshot(std::string(dir) + "/two_prisms.png");
}

TEST_F(OffscreenRender, HiddenInactiveAndDisabledRenderersDrawNothing) {
    camera({0, 6, -6}, {45, 0, 0});
    pf::Color green{0.0f, 0.62f, 0.45f, 1};
    // Three separate switches are tried: the renderer's own flag, the object's active state and
    // the component's enabled state. The boxes stand side by side, so none could hide another that
    // was drawn by mistake.
    mesh(pf::MeshKind::Box, {-1.5f, 0, 0}, green).visible = false;
    mesh(pf::MeshKind::Box, {0, 0, 0}, green).gameObject().setActive(false);
    mesh(pf::MeshKind::Box, {1.5f, 0, 0}, green).setEnabled(false);
    EXPECT_EQ(countLike(frame(), green), 0);
}

// Piles drawn as one prism each look as when every piece is drawn: hexagons, boxes and
// cylinders, pieces standing either way up, a turned pile; a pile with a gap, one under a
// see-through piece and pieces of other sizes stay pieces. Only rounding differs, and a rare pixel
// on an edge where two pieces met.
TEST_F(OffscreenRender, PilesDrawnAsColumnsLookAsTheirPieces) {
    camera({0, 5, -6}, {38, 0, 0});
    const pf::Color colours[] = {kRed, kBlue, {0.9f, 0.8f, 0.1f, 1}, {0.3f, 0.7f, 0.2f, 1}};
    // One pile per row. yaw turns the whole pile in degrees, gap is the air left between
    // neighbouring pieces, and the two flags choose upside-down odd pieces and a half transparent
    // top piece.
    struct Pile {
        pf::MeshKind kind;
        glm::vec3 at;
        float yaw, gap;
        bool flipEveryOther, seeThroughTop;
    } piles[] = {
        {pf::MeshKind::HexPrism, {-2.2f, 0, 0}, 0, 0, true, false},
        {pf::MeshKind::HexPrism, {-0.7f, 0, 1.2f}, 30, 0, false, false},
        {pf::MeshKind::Box, {0.8f, 0, 0}, 10, 0, true, false},
        {pf::MeshKind::Cylinder, {2.2f, 0, 1}, 0, 0, false, true},
        {pf::MeshKind::HexPrism, {0, 0, -1.6f}, 0, 0.05f, false, false},
    };
    constexpr int kPieces = 8;
    constexpr float kThick = 0.12f;
    for (int n = 0; n < int(std::size(piles)); ++n)
        for (int k = 0; k < kPieces; ++k) {
            const Pile& p = piles[n];
            // Starting each pile at another colour and stepping by one gives touching pieces
            // different colours, so a boundary drawn at the wrong height would show.
            pf::Color c = colours[(k + n) % 4];
            if (p.seeThroughTop && k == kPieces - 1) c.a = 0.5f;
            // Centres lie half a step up: without a gap they are 0.06, 0.18, 0.30 and so on, and
            // the pieces touch. With a gap of 0.05 the step is 0.17 and air stays between them.
            auto& r = mesh(p.kind, p.at + glm::vec3(0, (kThick + p.gap) * (float(k) + 0.5f), 0), c,
                           {1.1f, kThick, 1.1f});
            r.transform().setEulerAngles({p.flipEveryOther && k % 2 ? 180.0f : 0.0f, p.yaw, 0});
        }
    // The picture drawn piece by piece is the reference. The column count is checked as well, to
    // prove that the setting really selects the path.
    renderer->settings.stacksAsColumns = false;
    const pf::Bitmap pieces = frame();
    EXPECT_EQ(renderer->lastFrame().columns, 0);
    // The setting stays on after this test, since the renderer is shared.
    renderer->settings.stacksAsColumns = true;
    const pf::Bitmap columns = frame();
    // The gapped pile stays in pieces, the see-through top piece stays out of its pile.
    EXPECT_EQ(renderer->lastFrame().columns, 4);
    // drawn counts pixels that show a mesh, apart those differing by more than rounding, and far
    // those plainly of another colour.
    int drawn = 0, apart = 0, far = 0;
    for (size_t i = 0; i < pieces.rgba.size(); i += 4) {
        // The largest difference over red, green and blue decides for a pixel; alpha is left out.
        int most = 0;
        for (size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(pieces.rgba[i + c]) - int(columns.rgba[i + c])));
        // The background is about 26 in each channel, so 40 tells mesh pixels from it.
        drawn += pieces.rgba[i] > 40 || pieces.rgba[i + 1] > 40 || pieces.rgba[i + 2] > 40;
        apart += most > 1;
        far += most > 40;
    }
    EXPECT_GT(drawn, 20000);
    // The limits grow with the area drawn: at 20000 pixels, 40 may differ by more than 1 and 10 by
    // more than 40.
    EXPECT_LE(apart, drawn / 500) << "of " << drawn << " pixels drawn";
    EXPECT_LE(far, drawn / 2000) << "of " << drawn << " pixels drawn";
}

TEST_F(OffscreenRender, FillAmountCutsTheMeshAlongItsHeight) {
    camera({0, 0, -5}, {0, 0, 0});
    auto& r = mesh(pf::MeshKind::Box, {0, 0, 0}, {1, 1, 0, 1}, {2, 2, 2});
    auto* cam = pf::Camera::main(h.world);
    // The box reaches from -1 to 1, so both points lie on its front face at z -1, one on either
    // side of the middle. A fill of 0.5 cuts at y 0 and leaves just the lower one.
    glm::vec2 low = cam->worldToScreenPoint({0, -0.6f, -1}), high = cam->worldToScreenPoint({0, 0.6f, -1});
    struct Case {
        float fill;
        bool lowShown, highShown;
    } cases[] = {{1.0f, true, true}, {0.5f, true, false}, {0.0f, false, false}};
    for (auto c : cases) {
        r.material().setFloat("_FillAmount", c.fill);
        pf::Bitmap img = frame();
        // 0.3 lies between the background's 0.1 and the lit yellow, so the comparison reads as
        // shown or not shown.
        EXPECT_EQ(px(img, low).r > 0.3f, c.lowShown) << "fill " << c.fill;
        EXPECT_EQ(px(img, high).r > 0.3f, c.highShown) << "fill " << c.fill;
    }
}

TEST_F(OffscreenRender, WithoutACameraTheBoardIsSeenFromAbove) {
    pf::Color orange{0.9f, 0.62f, 0.0f, 1};
    // No camera is created here, so a picture can only come from the view the renderer falls back
    // on.
    mesh(pf::MeshKind::HexPrism, {0, 0, 0}, orange, {3, 0.3f, 3});
    EXPECT_GT(countLike(frame(), orange), 500);
}

TEST_F(OffscreenRender, CanvasImagesDrawAboveTheWorldInHierarchyOrder) {
    camera({0, 6, -6}, {45, 0, 0});
    mesh(pf::MeshKind::HexPrism, {0, 0, 0}, {1, 0, 0, 1}, {4, 0.4f, 4});
    pf::Object* back = nullptr;
    {
        pf::World::BuildScope scope(h.world);
        auto& c = h.world.createObject("Canvas");
        c.addComponent<pf::Canvas>();
        // Anchors and pivot are all the centre, so pos is the offset of the square's middle from
        // the middle of the canvas, in canvas units.
        auto add = [&](const char* name, pf::Color colour, glm::vec2 pos) -> pf::Object& {
            auto& o = c.createChild(name);
            o.addComponent<pf::RectTransform>().set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400},
                                                    pos);
            o.addComponent<pf::Image>().color = colour;
            return o;
        };
        // back spans -200 to 200 across and front 0 to 400, so they overlap from 0 to 200. front
        // is created later and must cover back there.
        back = &add("back", {0, 1, 0, 1}, {0, 0});
        add("front", {0, 0, 1, 1}, {200, 0});
    }
    h.world.step(1.0 / 60);
    pf::Bitmap img = frame();
    glm::vec2 centre(img.width / 2.0f, img.height / 2.0f);
    float unit = float(img.width) / 1080.0f * 1.0f;  // near enough: the canvas scale at this size
    // -150 lies in back alone and 100 in both squares. With 0.25 pixel per unit that is 37.5
    // pixels left and 25 pixels right of the centre.
    glm::vec3 onlyBack = px(img, centre + glm::vec2(-150 * unit, 0));
    glm::vec3 overlap = px(img, centre + glm::vec2(100 * unit, 0));
    EXPECT_GT(onlyBack.g, 0.9f);
    EXPECT_GT(overlap.b, 0.9f);
    // Green here would mean that back was drawn over front or showed through it.
    EXPECT_LT(overlap.g, 0.1f);
    (void)back;
}

TEST_F(OffscreenRender, ABurstShowsWhilePlayingAndIsGoneAfterItsLife) {
    camera({0, 0, -5}, {0, 0, 0});
    pf::ParticleBurst* burst = nullptr;
    {
        pf::World::BuildScope scope(h.world);
        // Nothing starts the burst by hand; it has to be playing after the first step.
        burst = &h.world.createObject("burst").addComponent<pf::ParticleBurst>();
        burst->color = {0, 1, 0, 1};
        burst->size = 0.4f;
        burst->speed = 0.5f;
        burst->duration = 1.0f;
    }
    h.world.step(1.0 / 60);
    ASSERT_TRUE(burst->isPlaying());
    EXPECT_GT(countLike(frame(), {0, 1, 0, 1}), 50);
    // The life is 1 second and the world has then run for a little over 1.5, so no particle may be
    // left. The empty frame counts as proof because the same count was above 50 before.
    h.world.runFor(1.5);
    EXPECT_EQ(countLike(frame(), {0, 1, 0, 1}), 0);
}

// A white square printed on the top of a red prism, under a camera looking down on it.
class DecalRender : public OffscreenRender {
protected:
    void SetUp() override {
        OffscreenRender::SetUp();
        // The skip in the base SetUp returns only from that function. Without this check the next
        // line would use a renderer that may be null.
        if (IsSkipped()) return;
        renderer->pictures().add("mark", [] {
            pf::paint::Canvas c;
            c.fill(pf::paint::roundRect({8, 8}, {120, 120}, 4), {1, 1, 1, 1});
            return c.done();
        });
        camera({0, 6, -3.5f}, {60, 0, 0});
    }
    // Takes the decal by value, so the picture name is filled in on a copy and the caller's rule
    // can be used again.
    pf::Renderer& marked(pf::TopDecal decal) {
        auto& r = mesh(pf::MeshKind::HexPrism, {0, 0, 0}, kRed, {2, 0.2f, 2});
        decal.picture = "mark";
        r.material().decal = decal;
        return r;
    }
    static int whites(const pf::Bitmap& img) {
        int n = 0;
        // White means all three channels above 0.8, that is above 204 of 255. The prisms' own
        // colours stay out because at least one of their channels is far lower.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                n += glm::all(glm::greaterThan(px(img, {x, y}), glm::vec3(0.8f)));
        return n;
    }
    // Screen position of the white pixels' centre.
    static glm::vec2 whiteCentre(const pf::Bitmap& img) {
        glm::vec2 sum(0);
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (glm::all(glm::greaterThan(px(img, {x, y}), glm::vec3(0.8f)))) sum += glm::vec2(x, y), ++n;
        // Without any white pixel the result is (-1, -1), a position outside the image, and the
        // division by zero is avoided.
        return n ? sum / float(n) : glm::vec2(-1);
    }
};

TEST_F(DecalRender, ADecalThatHidesWhenCoveredShowsUnlessAMeshRestsOnIt) {
    struct Case {
        float scale, lift;  // of the mesh above, against the one below
        bool hides;         // the decal's own rule
        bool shown;
        const char* what;
    } cases[] = {
        {1.0f, 0.0f, true, false, "covered by a mesh of its size"},
        {0.3f, 0.0f, true, true, "a small mesh leaves it in sight"},
        {1.0f, 1.2f, true, true, "a mesh lifted well above it"},
        {1.0f, 1.2f, false, true, "a decal without the rule, a mesh lifted above it"},
    };
    pf::TopDecal rule;
    rule.size = 0.56f;
    // A reference, because the loop changes the decal's rule on the material in place.
    auto& below = marked(rule);
    // The lower prism's top is at 0.1 and this one's underside also at 0.1, so they touch. A lift
    // of 1.2 raises the underside to 1.3.
    auto& above = mesh(pf::MeshKind::HexPrism, {0, 0.2f, 0}, kBlue, {2, 0.2f, 2});
    above.gameObject().setActive(false);
    // Shown alone first: otherwise a decal that never drew at all would pass the covered case.
    ASSERT_GT(whites(frame()), 100) << "the decal of a mesh alone";
    above.gameObject().setActive(true);
    for (auto c : cases) {
        // The case without the rule uses a lifted mesh, since one lying flush would hide the decal
        // from the camera with or without it.
        below.material().decal.hideWhenCovered = c.hides;
        above.transform().setLocalScale({2 * c.scale, 0.2f, 2 * c.scale});
        above.transform().setPosition({0, 0.2f + c.lift, 0});
        // More than 30 white pixels is enough to count as shown, because the upper mesh may hide
        // part of the decal from this angle.
        EXPECT_EQ(whites(frame()) > 30, c.shown) << c.what;
    }
    // Off in the settings: no decal at all.
    above.gameObject().setActive(false);
    renderer->settings.decals = false;
    EXPECT_LT(whites(frame()), 10);
    // The renderer is shared with later tests, so the setting is put back. The check before it is
    // an EXPECT, which does not leave the test when it fails.
    renderer->settings.decals = true;
}

TEST_F(DecalRender, ADecalGivesWayToALabelOnTheSameFace) {
    pf::TopDecal rule;
    rule.size = 0.56f;
    // Going from 0.56 to 0.3 leaves (0.3 / 0.56) squared, about 29% of the area, which is why less
    // than half of the white pixels is expected below.
    rule.besideLabelSize = 0.3f;
    rule.besideLabelShift = 0.3f;
    auto& r = marked(rule);
    const pf::Bitmap alone = frame();
    const int big = whites(alone);
    const glm::vec2 centre = whiteCentre(alone);
    ASSERT_GT(big, 100);
    // A label lying on the top face (empty text: nothing of its own is drawn).
    pf::WorldText* label;
    {
        pf::World::BuildScope scope(h.world);
        auto& l = h.world.createObject("label");
        // The prism's top face is at 0.1, so the label floats 0.01 above it; the 90 degree turn
        // lays it flat.
        l.transform().setPosition({0, 0.11f, 0});
        l.transform().setEulerAngles({90, 0, 0});
        label = &l.addComponent<pf::WorldText>();
        label->text = " ";
    }
    const pf::Bitmap beside = frame();
    EXPECT_LT(whites(beside), big / 2) << "shrunk";
    // +z is away from the camera: the decal moved up the screen.
    EXPECT_LT(whiteCentre(beside).y, centre.y - 3);
    // A decal without the rule stays as it is.
    r.material().decal.besideLabelSize = 0;
    EXPECT_NEAR(whites(frame()), big, big / 10);
}

// The lit colour of a surface point: ambient plus diffuse, a highlight to the 40th power and a
// rim light, as a player sees the world shaded.
glm::vec3 litColour(glm::vec3 colour, glm::vec3 normal, glm::vec3 point, glm::vec3 eye,
                    const pf::RenderSettings& s) {
    // half is the direction midway between light and eye; the highlight is strongest where the
    // normal points along it. Normalizing here lets callers pass normals of any length except
    // zero.
    const glm::vec3 n = glm::normalize(normal), l = glm::normalize(s.lightDirection),
                    v = glm::normalize(eye - point), half = glm::normalize(l + v);
    // Goes from ambient up to 1: with an ambient of 0.4, a face turned away from the light keeps
    // 0.4 of its colour and one facing it gets all of it.
    const float shade = s.ambient + (1 - s.ambient) * std::max(glm::dot(n, l), 0.0f);
    // At most 0.22 and very narrow: at a cosine of 0.9 the power is about 0.015, leaving 0.003.
    const float spec = 0.22f * std::pow(std::max(glm::dot(n, half), 0.0f), 40.0f);
    // Nothing where the surface faces the eye and 0.10 where it is seen edge on; at a cosine of
    // 0.5 it is 0.0125.
    const float rim = 0.10f * std::pow(1 - std::max(glm::dot(n, v), 0.0f), 3.0f);
    // Highlight and rim are added as white, not multiplied by the surface colour. The limit of 1
    // matches what a pixel can store.
    return glm::min(colour * shade + glm::vec3(spec + rim), glm::vec3(1));
}

// Flat faces and curved surfaces are lit by programs of their own: both must give the colour of
// the shading model at every pixel, in the highlight and towards the rim. The camera looks at the
// top of a wide box from where the light's mirror image lies, so the highlight is mid-screen.
TEST_F(OffscreenRender, LitSurfacesTakeTheColourOfTheShadingModel) {
    const glm::vec3 l = glm::normalize(renderer->settings.lightDirection);
    const glm::vec3 mirror(-l.x, l.y, -l.z);  // the light reflected in a level surface
    // Eight units from the middle of the box's top, which lies at y 0.5.
    const glm::vec3 eye = mirror * 8.0f + glm::vec3(0, 0.5f, 0);
    // The view direction is minus mirror, and yaw is measured from +z. For a mirror of (0, 0.71,
    // -0.71) this gives yaw 0 and a tilt of 45 degrees down.
    const float yaw = glm::degrees(std::atan2(-mirror.x, -mirror.z));
    camera(eye, {glm::degrees(std::asin(mirror.y)), yaw, 0});
    const pf::Color grey{0.30f, 0.35f, 0.40f, 1};
    mesh(pf::MeshKind::Box, {0, 0, 0}, grey, {14, 1, 14});
    // The post stands on the box, from y 0.5 to 1.5. The ball has radius 0.6 and ends at 0.7, just
    // clear of the top.
    const glm::vec3 ball(1.2f, 1.3f, 0.6f), post(-1.4f, 1.0f, -0.2f);
    mesh(pf::MeshKind::Sphere, ball, grey, glm::vec3(1.2f));
    mesh(pf::MeshKind::Cylinder, post, grey, {1.0f, 1.0f, 1.0f});
    const pf::Bitmap img = frame();
    auto* cam = pf::Camera::main(h.world);

    // Where the ray through a pixel's centre meets each surface, and the surface normal there.
    struct Hit {
        glm::vec3 point, normal;
    };
    // Solves for the distance along the ray at which it reaches the plane through p0. The ray must
    // not run parallel to the plane, or the divisor is zero.
    auto onPlane = [](const pf::Ray& r, glm::vec3 p0, glm::vec3 n) -> Hit {
        float t = glm::dot(p0 - r.origin, n) / glm::dot(r.direction, n);
        return {r.at(t), n};
    };
    // Solves t*t + 2bt + c = 0, which holds for a ray direction of length 1; 0.36 is the radius
    // 0.6 squared. The smaller root is the side facing the eye. A ray that misses would give the
    // root of a negative number.
    auto onBall = [&](const pf::Ray& r) -> Hit {
        glm::vec3 oc = r.origin - ball;
        float b = glm::dot(oc, r.direction), c = glm::dot(oc, oc) - 0.36f;
        glm::vec3 p = r.at(-b - std::sqrt(b * b - c));
        return {p, p - ball};
    };
    // The same equation seen from above, with y left out. The flattened direction is shorter than
    // 1, so its squared length a stays in the formula; 0.25 is the radius 0.5 squared.
    auto onPost = [&](const pf::Ray& r) -> Hit {  // the curved side
        glm::vec2 o(r.origin.x - post.x, r.origin.z - post.z), d(r.direction.x, r.direction.z);
        float a = glm::dot(d, d), b = glm::dot(o, d), c = glm::dot(o, o) - 0.25f;
        glm::vec3 p = r.at((-b - std::sqrt(b * b - a * c)) / a);
        return {p, {p.x - post.x, 0, p.z - post.z}};
    };
    // The points only choose a pixel; the exact place and normal come from hit. The rim point uses
    // 0.57 instead of the radius 0.6 so that its pixel stays inside the ball's outline.
    struct Case {
        const char* what;
        glm::vec3 world;  // a point of the surface, to find its pixel
        std::function<Hit(const pf::Ray&)> hit;
    } cases[] = {
        {"box top, in the highlight",
         {0, 0.5f, 0},
         [&](auto& r) {
             return onPlane(r, {0, 0.5f, 0}, {0, 1, 0});
         }},
        {"box top, near",
         {1.5f, 0.5f, 2.5f},
         [&](auto& r) {
             return onPlane(r, {0, 0.5f, 0}, {0, 1, 0});
         }},
        {"box top, far",
         {-2.0f, 0.5f, -3.0f},
         [&](auto& r) {
             return onPlane(r, {0, 0.5f, 0}, {0, 1, 0});
         }},
        {"ball, facing the eye", ball + glm::normalize(eye - ball) * 0.6f, onBall},
        {"ball, in its highlight", ball + glm::normalize(l + glm::normalize(eye - ball)) * 0.6f, onBall},
        {"ball, towards its rim", ball + glm::normalize(glm::cross(mirror, glm::vec3(0, 1, 0))) * 0.57f,
         onBall},
        {"post top (flat cap)", post + glm::vec3(0, 0.5f, 0),
         [&](auto& r) {
             return onPlane(r, post + glm::vec3(0, 0.5f, 0), {0, 1, 0});
         }},
        {"post side (curved)",
         post + glm::vec3(mirror.x, 0, mirror.z) * 0.5f / glm::length(glm::vec2(mirror.x, mirror.z)), onPost},
    };
    for (const Case& c : cases) {
        // Rounds down to a whole pixel, then sends the ray through its centre: a point projected
        // to 134.7 reads pixel 134 and uses the ray at 134.5. Otherwise the computed and drawn
        // colours would belong to different places.
        const glm::vec2 at = glm::floor(glm::vec2(cam->worldToScreenPoint(c.world)));
        // Guards the read in px, which does not check its range.
        ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < img.width && at.y < img.height) << c.what;
        const Hit hit = c.hit(cam->screenPointToRay(at + 0.5f));
        const glm::vec3 want = litColour(glm::vec3(grey), hit.normal, hit.point, eye, renderer->settings);
        const glm::vec3 got = px(img, at);
        // Five steps of 255, about 0.02 per channel.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 5 / 255.0f) << c.what << ", channel " << k;
    }
    if (const char* dir = std::getenv("STACKISLES_SHOTS"))
        renderer->screenshot(std::string(dir) + "/lit.png");
}

TEST_F(OffscreenRender, ScreenshotWritesAPngOfTheFrame) {
    camera({0, 6, -6}, {45, 0, 0});
    frame();
    auto path = std::filesystem::temp_directory_path() / "stackisles_render_test_shot.png";
    // Removes a file left from an earlier run, so that the size check can only pass on one written
    // now.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->screenshot(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
    // The folder does not exist, so the write must fail and be reported by the return value.
    EXPECT_FALSE(renderer->screenshot("/nonexistent-dir/x.png"));
}

}  // namespace

namespace {

// A 400x400 canvas square in the middle of the screen, filled in one colour.
class CanvasFill : public OffscreenRender {
protected:
    // Builds a new canvas on each call and returns the image on its child; the image's grandparent
    // is the world, so destroying the parent object clears the whole square.
    pf::Image& square() {
        pf::World::BuildScope scope(h.world);
        auto& c = h.world.createObject("Canvas");
        c.addComponent<pf::Canvas>();
        auto& o = c.createChild("square");
        o.addComponent<pf::RectTransform>().set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0});
        auto& img = o.addComponent<pf::Image>();
        img.color = {1, 1, 0, 1};
        return img;
    }
    // Whether each quarter (top-left, top-right, bottom-right, bottom-left) shows the square.
    std::array<bool, 4> quarters(pf::Image& img) {
        // The step comes before both the frame and the bounds, so that changes made by the test
        // are in place when the two are compared.
        h.world.step(1.0 / 60);
        pf::Bitmap b = frame();
        auto [mn, mx] = img.rectTransform()->screenBounds();
        // Takes a quarter of the width and height, which puts each sample in the middle of its
        // quadrant. For a 100 pixel square centred at (135, 240) the first sample is (110, 215).
        glm::vec2 c = (mn + mx) * 0.5f, q = (mx - mn) * 0.25f;
        glm::vec2 at[4] = {c + glm::vec2(-q.x, -q.y), c + glm::vec2(q.x, -q.y), c + q,
                           c + glm::vec2(-q.x, q.y)};
        std::array<bool, 4> out{};
        // The square is yellow, so red and green both have to be high.
        for (int i = 0; i < 4; ++i) out[size_t(i)] = px(b, at[i]).r > 0.9f && px(b, at[i]).g > 0.9f;
        return out;
    }
};

TEST_F(CanvasFill, FillMethodsRevealTheRightPart) {
    using M = pf::Image::FillMethod;
    struct Case {
        M method;
        // The meaning depends on the method: for Horizontal 0 is left and 1 right, for Vertical 0
        // is bottom and 1 top, for Radial360 0 is bottom and 2 top.
        int origin;
        bool clockwise;
        float amount;
        std::array<bool, 4> shown;  // TL, TR, BR, BL
        const char* what;
    } cases[] = {
        {M::Horizontal, 0, true, 0.5f, {true, false, false, true}, "left half"},
        {M::Horizontal, 1, true, 0.5f, {false, true, true, false}, "right half"},
        {M::Vertical, 0, true, 0.5f, {false, false, true, true}, "bottom half"},
        {M::Vertical, 1, true, 0.5f, {true, true, false, false}, "top half"},
        {M::Radial360, 2, true, 0.25f, {false, true, false, false}, "from the top, clockwise, a quarter"},
        {M::Radial360,
         2,
         false,
         0.25f,
         {true, false, false, false},
         "from the top, anticlockwise, a quarter"},
        {M::Radial360, 0, true, 0.5f, {true, false, false, true}, "from the bottom, clockwise, a half"},
        {M::Radial360, 0, true, 1.0f, {true, true, true, true}, "full"},
        {M::Horizontal, 0, true, 0.0f, {false, false, false, false}, "empty"},
    };
    pf::Image& img = square();
    img.type = pf::Image::Type::Filled;
    // One image serves all the cases. Every field that matters is set each time, so nothing
    // carries over from the row before.
    for (auto& c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.setFillAmount(c.amount);
        EXPECT_EQ(quarters(img), c.shown) << c.what;
    }
}

// A large card is drawn in pieces (the rounded edges by the shape's program, the middle plain):
// see-through over the background, a pixel drawn twice or left out along a seam would show. Inside
// it is the colour blended once, outside the background, and nowhere more than the colour.
TEST_F(CanvasFill, ALargeRoundedCardIsOneShapeWithoutSeams) {
    camera({0, 0, -5}, {0, 0, 0});
    pf::Image& card = square();
    card.sprite = "panel";
    card.color = {0.2f, 0.6f, 1.0f, 0.5f};
    struct Case {
        // The fractional offsets put the card's edges and inner seams between whole pixels.
        glm::vec2 size, pos;
    } cases[] = {{{900, 700}, {0, 0}}, {{1000, 1500}, {13.3f, -41.7f}}, {{300, 1700}, {-7.1f, 22.9f}}};
    const glm::vec3 background(0.1f);
    // Half background, half card: (0.15, 0.35, 0.55). A pixel blended twice would have a blue of
    // 0.775, far beyond the tolerance.
    const glm::vec3 once = background * (1 - card.color.a) + glm::vec3(card.color) * card.color.a;
    const float tolerance = 2 / 255.0f;
    for (const Case& c : cases) {
        card.rectTransform()->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, c.size, c.pos);
        h.world.step(1.0 / 60);
        const pf::Bitmap img = frame();
        auto [mn, mx] = card.rectTransform()->screenBounds();
        const glm::vec2 size = mx - mn;
        // The corner radius is 12% of the shorter side: a 900x700 card covers 225x175 pixels and
        // has corners of 21.
        const float radius = std::min(size.x, size.y) * 0.12f;
        int inside = 0, outside = 0, over = 0, full = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // Distance of the pixel's centre from the card's outline (negative inside).
                const glm::vec2 q =
                    glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - (mn + mx) * 0.5f) - (size * 0.5f - radius);
                // Past a corner's centre the first term measures the round corner; elsewhere the
                // second gives the distance to the nearest straight edge. At the middle of the
                // 225x175 card q is (-91.5, -66.5), so sd is -66.5 - 21 = -87.5.
                const float sd = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
                const glm::vec3 got = px(img, {x, y});
                // Pixels from -1.5 up to 1 around the outline are partly covered, so neither exact
                // colour is asked of them.
                if (sd <= -1.5f) {
                    ++full;
                    inside += glm::any(glm::greaterThan(glm::abs(got - once), glm::vec3(tolerance)));
                } else if (sd >= 1.0f) {
                    outside += glm::any(glm::greaterThan(glm::abs(got - background), glm::vec3(tolerance)));
                }
                // Checked for every pixel, the soft edge included: partial cover can only give
                // less than the colour blended once.
                over += glm::any(glm::greaterThan(got, once + tolerance));
            }
        const std::string what =
            "card " + std::to_string(int(c.size.x)) + "x" + std::to_string(int(c.size.y));
        // Makes sure the inside check had pixels to look at; with none, its count of zero would
        // prove nothing.
        EXPECT_GT(full, 10000) << what;
        EXPECT_EQ(inside, 0) << what << ": pixels inside not the colour blended once";
        EXPECT_EQ(outside, 0) << what << ": pixels outside drawn on";
        EXPECT_EQ(over, 0) << what << ": pixels drawn twice";
    }
}

// Drawn in pieces or whole, a large rounded shape is the same picture: cards and glossy buttons,
// opaque and see-through (a seam drawn twice or a pixel left out would show), at sizes and places
// that fall between pixels. The driver may round a plain colour to 1 in 255 otherwise than the
// shape's program does (the game's screens come out byte for byte the same).
TEST_F(CanvasFill, RoundedShapesInPiecesLookTheSameAsWhole) {
    camera({0, 0, -5}, {0, 0, 0});
    pf::Image& shape = square();
    struct Case {
        const char* sprite;
        glm::vec2 size, pos;
    } cases[] = {
        {"panel", {900, 700}, {0, 0}},
        {"panel", {1000, 1500}, {13.3f, -41.7f}},
        {"rounded", {300, 1700}, {-7.1f, 22.9f}},
        {"button_shape", {700, 260}, {0.5f, 100.2f}},
        {"button_shape", {1000, 900}, {-21.9f, -3.7f}},
    };
    for (float alpha : {1.0f, 0.6f})
        for (const Case& c : cases) {
            shape.sprite = c.sprite;
            shape.color = {0.9f, 0.5f, 0.2f, alpha};
            shape.rectTransform()->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, c.size, c.pos);
            h.world.step(1.0 / 60);
            renderer->settings.roundedInPieces = false;
            const pf::Bitmap whole = frame();
            // Read before the second frame, which replaces the numbers of the last one.
            const int wholeDraws = renderer->lastFrame().drawCalls;
            renderer->settings.roundedInPieces = true;
            const pf::Bitmap pieces = frame();
            const std::string what = std::string(c.sprite) + " " + std::to_string(int(c.size.x)) + "x" +
                                     std::to_string(int(c.size.y)) + " alpha " + std::to_string(alpha);
            // More draw calls show that the shape really was split; otherwise two identical whole
            // drawings would pass the comparison.
            EXPECT_GT(renderer->lastFrame().drawCalls, wholeDraws) << what << ": drawn in pieces";
            int most = 0;
            // Runs over all four channels, alpha included.
            for (size_t i = 0; i < whole.rgba.size(); ++i)
                most = std::max(most, std::abs(int(whole.rgba[i]) - int(pieces.rgba[i])));
            EXPECT_LE(most, 1) << what;
        }
}

TEST_F(CanvasFill, AMaterialFillAmountFollowsThePicturesOwnMethod) {
    struct Case {
        bool filled;  // a filled picture with its own method, or a plain one
        float amount;
        std::array<bool, 4> shown;  // TL, TR, BR, BL
        const char* what;
    } cases[] = {
        {true, 0.5f, {false, false, true, true}, "vertical picture: the bottom half"},
        {true, 1.0f, {true, true, true, true}, "vertical picture: full"},
        {false, 0.25f, {false, false, false, true}, "plain picture: a radial quarter from the bottom"},
    };
    for (auto& c : cases) {
        // A new square per case, since the fill type and the material value set below would
        // otherwise stay for the next one.
        pf::Image& img = square();
        if (c.filled) {
            img.type = pf::Image::Type::Filled;
            img.fillMethod = pf::Image::FillMethod::Vertical;
        }
        img.material().setFloat("_FillAmount", c.amount);
        EXPECT_EQ(quarters(img), c.shown) << c.what;
        // Destroys the canvas, the square's parent, so the next case's square is not drawn over
        // this one.
        h.world.destroy(img.gameObject().parent());
    }
}

TEST_F(CanvasFill, PicturesStillShowAfterTheRendererStartsAgain) {
    pf::Image& img = square();
    img.sprite = "circle";
    h.world.step(1.0 / 60);
    // Draws a new frame on each call, so the same lambda serves before and after the restart.
    auto centre = [&] {
        pf::Bitmap b = frame();
        return px(b, {b.width / 2.0f, b.height / 2.0f});
    };
    ASSERT_GT(centre().r, 0.9f);
    // A second start (a lost context brought back) drops the textures it made the first time.
    ASSERT_TRUE(renderer->init());
    glm::vec3 again = centre();
    EXPECT_GT(again.r, 0.9f);
    EXPECT_GT(again.g, 0.9f);
}

TEST_F(CanvasFill, APressedButtonLooksPressedAndADisabledOneGrey) {
    pf::Image& img = square();
    auto& button = img.gameObject().addComponent<pf::Button>();
    h.world.step(1.0 / 60);
    // Draws without stepping the world, so a change of interactable has to show in the very next
    // frame.
    auto colourAtCentre = [&] {
        pf::Bitmap b = frame();
        return px(b, {b.width / 2.0f, b.height / 2.0f});
    };
    glm::vec3 normal = colourAtCentre();
    button.interactable = false;
    glm::vec3 disabled = colourAtCentre();
    // The gap between red and blue measures how colourful the yellow is; a grey has almost none.
    EXPECT_LT(std::abs(disabled.r - disabled.b), std::abs(normal.r - normal.b));  // less colourful
    button.interactable = true;
    // Hold the pointer on it: the UI routes the press in the Input phase.
    auto [mn, mx] = img.rectTransform()->screenBounds();
    // The bounds are in screen pixels, as the pointer is, so their middle is sure to lie on the
    // button.
    h.world.service<pf::Input>().press((mn.x + mx.x) / 2, (mn.y + mx.y) / 2);
    h.world.step(1.0 / 60);
    // Confirms that the press reached this button before its colour is judged.
    ASSERT_EQ(h.world.service<pf::UiSystem>().pressedButton(), &button);
    glm::vec3 pressed = colourAtCentre();
    EXPECT_LT(pressed.r, normal.r - 0.1f);
}

TEST_F(OffscreenRender, TextAndCountLabelsShowUp) {
    camera({0, 0, -5}, {0, 0, 0});
    {
        pf::World::BuildScope scope(h.world);
        auto& label = h.world.createObject("Count");
        auto& t = label.addComponent<pf::WorldText>();
        t.text = "88";
        t.fontSize = 150;
        t.color = {1, 0, 0, 1};
        auto& c = h.world.createObject("Canvas");
        c.addComponent<pf::Canvas>();
        auto& o = c.createChild("title");
        // Stretched over the full width and 300 units high, starting at the top edge of the
        // screen.
        o.addComponent<pf::RectTransform>().set({0, 0}, {1, 0}, {0.5f, 0}, {0, 300}, {0, 0});
        auto& text = o.addComponent<pf::Text>();
        text.text = "Level 12";
        text.fontSize = 120;
        text.color = {0, 1, 0, 1};
    }
    h.world.step(1.0 / 60);
    pf::Bitmap img = frame();
    int red = 0, greenTop = 0, greenBelow = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            glm::vec3 p = px(img, {x, y});
            if (p.r > 0.8f && p.g < 0.2f) ++red;
            // 300 of 1920 units is 75 of 480 rows. Green in those rows is the title inside its
            // rectangle; green further down has spilled out.
            if (p.g > 0.8f && p.r < 0.2f) (y < img.height * 300 / 1920 ? greenTop : greenBelow)++;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(greenTop, 100);
    EXPECT_EQ(greenBelow, 0) << "the title stays inside its rectangle";
}

}  // namespace

/*
 * Checks the interface layer, from layout and drawing order to clicks, in a world with one main
 * canvas on a 1080x1920 screen. Tests build rectangles and buttons with the fixture's helpers,
 * then read the geometry and draw list directly or send pointer input and let frames run.
 * Positions are canvas units with y growing downwards, and the canvas scale turns them into screen
 * pixels; at the starting size that scale is 1, so both use the same numbers. Clicks are recorded
 * by name in one list, which a test that loops over taps has to clear between cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

class Ui : public ::testing::Test {
protected:
    // The screen gets its size before the canvas is made, so a canvas unit is one pixel and the
    // canvas centre is 540,960, the point most taps aim at.
    Ui() {
        h.world.service<pf::Screen>().setSize(1080, 1920);
        h.world.service<pf::UiSystem>();
        canvasObj = &h.world.createObject("Canvas");
        canvas = &canvasObj->addComponent<pf::Canvas>();
    }
    // Makes a rectangle under `parent`, or under the main canvas when that is null. The pivot is
    // the middle, so `pos` places the centre relative to the anchors. Where the anchors differ on
    // an axis, `size` is added to the stretch: {0, 150} between {0, 1} and {1, 1} gives full width
    // and a height of 150.
    pf::RectTransform& rect(pf::Object* parent, const std::string& name, glm::vec2 aMin, glm::vec2 aMax,
                            glm::vec2 size, glm::vec2 pos) {
        auto& o = h.world.createObject(name, parent ? parent : canvasObj);
        auto& rt = o.addComponent<pf::RectTransform>();
        rt.set(aMin, aMax, {0.5f, 0.5f}, size, pos);
        return rt;
    }
    // A button with a picture, centred at `pos` (canvas units from the canvas centre).
    pf::Button& button(const std::string& name, glm::vec2 pos, glm::vec2 size = {200, 100},
                       pf::Object* parent = nullptr) {
        auto& rt = rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
        rt.gameObject().addComponent<pf::Image>();
        auto& b = rt.gameObject().addComponent<pf::Button>();
        // Tied to the button's own life and holding a copy of the name. A button from this helper
        // therefore starts with one listener, which the listener count further down relies on.
        b.addListener(b.life(), [this, name] { clicks.push_back(name); });
        return b;
    }
    // Takes screen pixels, not canvas units. The press gets a frame of its own so that it is
    // handled at `down` before the pointer moves to `up`; the release is handled in the frames
    // after.
    void tap(glm::vec2 down, glm::vec2 up) {
        auto& in = h.world.service<pf::Input>();
        in.press(down.x, down.y);
        h.frames(1);
        in.move(up.x, up.y);
        in.release();
        h.frames(2);
    }
    // Declared before the pointers below, which refer to objects its world owns, so it is
    // destroyed after them.
    Harness h;
    pf::Object* canvasObj;
    pf::Canvas* canvas;
    std::vector<std::string> clicks;
};

// The scale is the geometric mean of width/1080 and height/1920. For 2160x1920 that is sqrt(2 x
// 1), about 1.414; for 1920x1080 the ratios 1.78 and 0.5625 cancel out to 1.
TEST_F(Ui, CanvasScaleMeetsWidthAndHeightHalfway) {
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1080, 1920, 1}, {540, 960, 0.5f}, {2160, 1920, std::sqrt(2.0f)}, {1920, 1080, 1.0f}};
    for (auto& c : cases) {
        h.world.service<pf::Screen>().setSize(c.w, c.h);
        float want = c.scale;
        EXPECT_NEAR(canvas->scaleFactor(), want, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), float(c.w), 1e-2);
    }
}

TEST_F(Ui, AnchoredPositionsHoldOnAnyWindow) {
    // Top-right corner badge: anchored 100 in from the right and 80 down from the top.
    auto& badge = rect(nullptr, "badge", {1, 0}, {1, 0}, {200, 100}, {-100, 80});
    auto& bar = rect(nullptr, "bar", {0, 1}, {1, 1}, {0, 150}, {0, -75});  // bottom strip, full width
    struct Case {
        int w, h;
    } cases[] = {{1080, 1920}, {540, 960}, {1440, 2960}, {1920, 1080}};
    for (auto& c : cases) {
        h.world.service<pf::Screen>().setSize(c.w, c.h);
        float s = canvas->scaleFactor();
        EXPECT_EQ(badge.anchoredPosition(), glm::vec2(-100, 80)) << c.w;
        // A centre 100 in from the right with a width of 200 puts the right edge on the window's
        // edge. A centre at y 80 with half a height of 50 gives 30 to 130 units, or 15 to 65
        // pixels at 540x960, where the scale is 0.5.
        auto [lo, hi] = badge.screenBounds();
        EXPECT_NEAR(hi.x, c.w - 0.0f * s, 1e-2) << "right edge on the window's right edge, " << c.w;
        EXPECT_NEAR(lo.x, c.w - 200 * s, 1e-2) << c.w;
        EXPECT_NEAR(lo.y, 30 * s, 1e-2) << c.w;
        EXPECT_NEAR(hi.y, 130 * s, 1e-2) << c.w;
        auto [blo, bhi] = bar.screenBounds();
        EXPECT_NEAR(blo.x, 0, 1e-2);
        EXPECT_NEAR(bhi.x, float(c.w), 1e-2);
        EXPECT_NEAR(bhi.y, float(c.h), 1e-2);
        EXPECT_NEAR(bhi.y - blo.y, 150 * s, 1e-2);
    }
}

TEST_F(Ui, TheCanvasKeepsOutOfTheScreensSafeInsets) {
    // A phone at 780x1688 with a notch above, a home bar below and a rounded corner's worth
    // at the sides: corner controls stay inside, and the scale follows the part that is left.
    auto& badge = rect(nullptr, "badge", {1, 0}, {1, 0}, {200, 100}, {-100, 50});
    auto& bar = rect(nullptr, "bar", {0, 1}, {1, 1}, {0, 150}, {0, -75});
    auto& screen = h.world.service<pf::Screen>();
    screen.setSize(780, 1688);
    screen.setSafeInsets({.left = 10, .top = 94, .right = 10, .bottom = 68});
    // 780 less 10 and 10 is 760; 1688 less 94 and 68 is 1526. The scale comes from these, about
    // 0.748, where the whole screen would give about 0.797.
    const glm::vec2 safe(760, 1526);
    EXPECT_NEAR(canvas->scaleFactor(), std::exp2(0.5f * (std::log2(760.0f / 1080) + std::log2(1526.0f / 1920))),
                1e-4);
    const float s = canvas->scaleFactor();
    EXPECT_NEAR(canvas->size().x * s, safe.x, 1e-2);
    EXPECT_NEAR(canvas->size().y * s, safe.y, 1e-2);
    auto [lo, hi] = badge.screenBounds();
    EXPECT_NEAR(hi.x, 770, 1e-2) << "the badge's right edge meets the safe part's";
    EXPECT_NEAR(lo.y, 94, 1e-2) << "its top sits just under the notch";
    auto [blo, bhi] = bar.screenBounds();
    EXPECT_NEAR(blo.x, 10, 1e-2);
    EXPECT_NEAR(bhi.x, 770, 1e-2);
    EXPECT_NEAR(bhi.y, 1688 - 68, 1e-2) << "the bottom strip ends above the home bar";

    // Insets that would leave half the screen or less, or negative ones, count as none.
    screen.setSafeInsets({.left = -5, .top = 900, .right = 0, .bottom = 0});
    // A top inset of 900 leaves 788 of 1688 pixels, less than half. Such insets are dropped rather
    // than clamped, so the safe size is the whole screen again.
    EXPECT_EQ(screen.safeSize(), screen.size());
    screen.setSafeInsets({});
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), 780, 1e-2);
}

TEST_F(Ui, TransformMovesShowInTheAnchoredPositionAndSurviveReparenting) {
    auto& panel = rect(nullptr, "panel", {0, 0}, {0, 0}, {400, 400}, {300, 300});
    auto& pic = rect(nullptr, "pic", {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {0, 0});
    glm::vec3 before = pic.transform().position();
    EXPECT_NEAR(before.x, 540, 1e-3);
    EXPECT_NEAR(before.y, 960, 1e-3) << "interface world space is screen pixels";
    pic.transform().setPosition(before + glm::vec3(30, -20, 0));  // as a tween would
    EXPECT_EQ(pic.anchoredPosition(), glm::vec2(30, -20));
    glm::vec3 world = pic.transform().position();
    // The second argument keeps the world position: the picture stays at 570,940 on screen while
    // its anchored position goes from 30,-20 to 270,640.
    pic.gameObject().setParent(&panel.gameObject(), true);
    glm::vec3 after = pic.transform().position();
    EXPECT_NEAR(glm::distance(after, world), 0, 1e-3);
    // In the panel (centre at 300,300 from the top-left) the picture sits at 570,940.
    glm::vec2 a = pic.anchoredPosition();
    EXPECT_NEAR(a.x, 570 - 300, 1e-3);
    EXPECT_NEAR(a.y, 940 - 300, 1e-3);
}

// The rectangle's centre is at screen 640,960. A point 40 right of it and 20 above is divided by
// the scale of 2 and becomes local 20,-10.
TEST_F(Ui, ScreenPointToLocalPointOfARectangle) {
    auto& r = rect(nullptr, "r", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {100, 0});
    r.transform().setLocalScale({2, 2, 1});
    glm::vec2 local;
    ASSERT_TRUE(pf::screenPointToLocalPointInRectangle(r, {640 + 40, 960 - 20}, local));
    EXPECT_NEAR(local.x, 20, 1e-3);
    EXPECT_NEAR(local.y, -10, 1e-3);
    // A scale of zero cannot be undone, so the conversion has to report failure even for a point
    // at the very centre.
    r.transform().setLocalScale({0, 0, 1});
    EXPECT_FALSE(pf::screenPointToLocalPointInRectangle(r, {640, 960}, local)) << "collapsed";
}

// On screen `ok` covers x 440 to 640 and y 910 to 1010, and `other` covers y 1210 to 1310. A
// release at 1400 misses both, while one at 1260 lands on `other`, which must not click either
// because the press was elsewhere.
TEST_F(Ui, ClickNeedsPressAndReleaseInsideTheSameButton) {
    button("ok", {0, 0});
    button("other", {0, 300});
    struct Case {
        glm::vec2 down, up;
        std::vector<std::string> want;
    } cases[] = {
        {{540, 960}, {560, 980}, {"ok"}},  {{540, 960}, {540, 1400}, {}},  // slid off before letting go
        {{540, 400}, {540, 960}, {}},                                      // pressed elsewhere
        {{540, 960}, {540, 1260}, {}},                                     // released on another button
        {{441, 911}, {639, 1009}, {"ok"}},                                 // corners are inside
    };
    for (auto& c : cases) {
        clicks.clear();
        tap(c.down, c.up);
        EXPECT_EQ(clicks, c.want) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
    }
}

TEST_F(Ui, OnlyTheTopmostButtonIsClicked) {
    button("under", {0, 0});
    auto& over = button("over", {0, 0});
    tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, std::vector<std::string>{"over"}) << "later siblings are on top";

    struct Case {
        const char* what;
        std::function<void()> change, undo;
        std::vector<std::string> want;
    } cases[] = {
        {"inactive top lets the press through",
         [&] { over.gameObject().setActive(false); },
         [&] { over.gameObject().setActive(true); },
         {"under"}},
        {"non-interactable top blocks and does nothing",
         [&] { over.interactable = false; },
         [&] { over.interactable = true; },
         {}},
        {"top picture that takes no pointer lets it through",
         [&] { over.gameObject().getComponent<pf::Image>()->raycastTarget = false; },
         [&] { over.gameObject().getComponent<pf::Image>()->raycastTarget = true; },
         {"under"}},
        {"collapsed top (scale 0) lets it through",
         [&] {
             // The button stays active and interactable; it just has no area left to hit.
             over.transform().setLocalScale({0, 0, 1});
         },
         [&] {
             over.transform().setLocalScale({1, 1, 1});
         },
         {"under"}},
        {"a higher sorting canvas wins over hierarchy order",
         [&] {
             // This popup is not taken away again, so the case has to stay last: a tap in a later
             // case would land on the popup.
             auto& top = h.world.createObject("Popup");
             top.addComponent<pf::Canvas>().sortingOrder = 5;
             button("popup", {0, 0}, {100, 100}, &top);
             // moved before the main canvas in the hierarchy: sorting still puts it on top
             top.setSiblingIndex(0);
         },
         [] {},
         {"popup"}},
    };
    for (auto& c : cases) {
        clicks.clear();
        c.change();
        tap({540, 960}, {540, 960});
        EXPECT_EQ(clicks, c.want) << c.what;
        c.undo();
    }
}

// The helper's own listener writes to `clicks`, not to `order`. Removing by token must take out
// that one listener and leave the second in place.
TEST_F(Ui, ListenersAreRemovedByTokenAndRunInOrder) {
    auto& b = button("b", {0, 0});
    std::vector<int> order;
    auto t1 = b.addListener(b.life(), [&] { order.push_back(1); });
    b.addListener(b.life(), [&] { order.push_back(2); });
    tap({540, 960}, {540, 960});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    b.removeListener(t1);
    order.clear();
    tap({540, 960}, {540, 960});
    EXPECT_EQ(order, (std::vector<int>{2}));
}

// A component elsewhere that listens to a button with `this` captured, and reports its clicks
// through a counter that outlives it.
struct Listening : pf::Component {
    // Must be set before the first click, since the listener writes through it directly.
    int* calls = nullptr;
    std::vector<int> seen;  // freed with the component: a late call writes into freed memory
    void listen(pf::Button& b) {
        // Registered under this component's life, not the button's. That is how the button knows
        // to drop the listener when the component goes, and the captured `this` depends on it.
        b.addListener(life(), [this] {
            seen.push_back(1);
            ++*calls;
        });
    }
};

// In the first case no frame has passed when the second `click` runs, so the listener must be
// skipped as soon as its owner is destroyed, not only once its memory is freed. The count of
// listeners shows that it is also removed.
TEST_F(Ui, AListenerWhoseOwnerWasDestroyedIsNeverCalled) {
    struct Case {
        bool freed;  // the end of frame has freed the owner before the click
        const char* what;
    } cases[] = {{false, "owner destroyed this frame"}, {true, "owner freed frames ago"}};
    for (auto c : cases) {
        auto& b = button("b", {0, 0});
        int calls = 0;
        auto& owner = h.world.createObject("listener").addComponent<Listening>();
        owner.calls = &calls;
        owner.listen(b);
        b.click();
        ASSERT_EQ(calls, 1) << c.what;
        h.world.destroy(owner.gameObject());
        if (c.freed) h.frames(2);
        b.click();
        tap({540, 960}, {540, 960});
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_EQ(b.listenerCount(), 1u) << c.what << ": only the fixture's own listener is left";
        h.world.destroy(b.gameObject());
        h.frames(1);
    }
}

// Listeners run in the order they were added, so the owner of the second one dies in the middle of
// the click. Whether an owner is alive has to be checked right before its listener is called, not
// once at the start of the click.
TEST_F(Ui, AListenerThatDestroysAnotherListenersOwnerStopsIt) {
    auto& b = button("b", {0, 0});
    int calls = 0;
    auto& second = h.world.createObject("second").addComponent<Listening>();
    second.calls = &calls;
    b.addListener(b.life(), [&] { h.world.destroy(second.gameObject()); });
    second.listen(b);
    b.click();
    EXPECT_EQ(calls, 0);
}

TEST_F(Ui, ButtonDestroyedBetweenPressAndReleaseIsNotClicked) {
    auto& b = button("b", {0, 0});
    auto& in = h.world.service<pf::Input>();
    in.press(540, 960);
    h.frames(1);
    // The press has already been handled on this button. The release comes at the same spot before
    // another frame runs and must find nothing to click.
    h.world.destroy(b.gameObject());
    in.release();
    h.frames(2);
    EXPECT_TRUE(clicks.empty());
}

// The panel is a strip from y 0 to 300, so 100 is on it and 1000 is not. The canvas spans the
// whole screen, but without a picture it does not count as interface under the pointer.
TEST_F(Ui, PointerOverUiSeesPanelsButNotEmptyScreen) {
    auto& panel = rect(nullptr, "panel", {0, 0}, {1, 0}, {0, 300}, {0, 150});
    panel.gameObject().addComponent<pf::Image>();
    auto& in = h.world.service<pf::Input>();
    in.press(540, 100);
    h.frames(1);
    EXPECT_TRUE(in.isPointerOverUi());
    in.move(540, 1000);
    h.frames(1);
    EXPECT_FALSE(in.isPointerOverUi());
}

// Sorting order decides first: `Low` is made after the main canvas, yet its -1 puts its picture at
// the back. Within a canvas a parent is drawn before its child, so the label lies over `a`.
TEST_F(Ui, DrawListIsBackToFront) {
    auto& low = h.world.createObject("Low");
    low.addComponent<pf::Canvas>().sortingOrder = -1;
    auto& a = rect(nullptr, "a", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& ai = a.gameObject().addComponent<pf::Image>();
    auto& child = rect(&a.gameObject(), "label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& text = child.gameObject().addComponent<pf::Text>();
    auto& bg = h.world.createObject("bg", &low).addComponent<pf::RectTransform>();
    auto& bgi = bg.gameObject().addComponent<pf::Image>();
    auto list = h.world.service<pf::UiSystem>().drawList();
    EXPECT_EQ(list, (std::vector<pf::Graphic*>{&bgi, &ai, &text}));
}

// Canvases of equal sorting order draw in hierarchy order, whatever order they were made in,
// and a nested one with its own sorting is a group of its own.
TEST_F(Ui, EqualSortingCanvasesDrawInHierarchyOrder) {
    auto picture = [&](pf::Object& parent, const std::string& name) -> pf::Graphic* {
        auto& o = h.world.createObject(name, &parent);
        o.addComponent<pf::RectTransform>();
        return &o.addComponent<pf::Image>();
    };
    auto canvasAt = [&](pf::Object* parent, const std::string& name, bool own) -> pf::Object& {
        auto& o = h.world.createObject(name, parent);
        o.addComponent<pf::RectTransform>();
        o.addComponent<pf::Canvas>().overrideSorting = own;
        return o;
    };
    pf::Graphic* main = picture(*canvasObj, "main");
    auto& holder = h.world.createObject("Holder");  // a later root, its canvas one level down
    pf::Graphic* held = picture(canvasAt(&holder, "Held", false), "held");
    // Made last, but inside the first canvas: drawn right after the first canvas's own pictures.
    auto& inner = canvasAt(canvasObj, "Inner", true);
    pf::Graphic* innerPic = picture(inner, "inner");
    auto& second = canvasAt(canvasObj, "Second", true);
    pf::Graphic* secondPic = picture(second, "second");
    auto& ui = h.world.service<pf::UiSystem>();
    EXPECT_EQ(ui.drawList(), (std::vector<pf::Graphic*>{main, innerPic, secondPic, held}));

    // This puts `Second` ahead of the `main` picture among the children, yet it overtakes only
    // `Inner`: at equal sorting order a canvas's own pictures are drawn before its nested groups.
    second.setSiblingIndex(0);
    EXPECT_EQ(ui.drawList(), (std::vector<pf::Graphic*>{main, secondPic, innerPic, held}));
    inner.getComponent<pf::Canvas>()->sortingOrder = -1;
    EXPECT_EQ(ui.drawList(), (std::vector<pf::Graphic*>{innerPic, main, secondPic, held}));
    // No frame runs before the list is read, so hiding and destroying must both take effect on it
    // at once.
    inner.setActive(false);
    h.world.destroy(second);
    EXPECT_EQ(ui.drawList(), (std::vector<pf::Graphic*>{main, held}));
    h.frames(1);
    inner.setActive(true);
    EXPECT_EQ(ui.drawList(), (std::vector<pf::Graphic*>{innerPic, main, held}));
}

TEST_F(Ui, ImageFillAndNativeSize) {
    auto& r = rect(nullptr, "fruit", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    auto& img = r.gameObject().addComponent<pf::Image>();
    for (auto [in, want] : {std::pair{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.1f, 0.0f}}) {
        img.setFillAmount(in);
        EXPECT_FLOAT_EQ(img.fillAmount(), want);
    }
    img.sprite = "apple";
    EXPECT_FALSE(img.setNativeSize()) << "unknown picture";
    EXPECT_EQ(r.sizeDelta, glm::vec2(10, 10));
    h.world.service<pf::UiSystem>().setPictureSize("apple", {128, 96});
    EXPECT_TRUE(img.setNativeSize());
    EXPECT_EQ(r.size(), glm::vec2(128, 96));
    // Stretched horizontally over a 1080-wide canvas: the delta makes up the difference.
    r.anchorMin = {0, 0.5f};
    r.anchorMax = {1, 0.5f};
    // The anchors now span 1080 units, so the horizontal size delta has to become 128 - 1080 =
    // -952.
    EXPECT_TRUE(img.setNativeSize());
    EXPECT_NEAR(r.size().x, 128, 1e-3);
}

TEST_F(Ui, ImageMaterialEditsStayWithThatImage) {
    auto shared = pf::makeMaterial("jar");
    auto& a = rect(nullptr, "a", {0, 0}, {0, 0}, {1, 1}, {0, 0}).gameObject().addComponent<pf::Image>();
    auto& b = rect(nullptr, "b", {0, 0}, {0, 0}, {1, 1}, {0, 0}).gameObject().addComponent<pf::Image>();
    a.setSharedMaterial(shared);
    b.setSharedMaterial(shared);
    // Asking for `material()` gives this image a material of its own, so the write reaches neither
    // `b` nor the shared one.
    a.material().setFloat("_FillAmount", 0.4f);
    EXPECT_FLOAT_EQ(a.drawnMaterial()->getFloat("_FillAmount"), 0.4f);
    EXPECT_FALSE(b.drawnMaterial()->hasFloat("_FillAmount"));
    EXPECT_FALSE(shared->hasFloat("_FillAmount"));
}

TEST_F(Ui, SliderClampsAndDrivesItsFill) {
    auto& s = rect(nullptr, "bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 40}, {0, 0})
                  .gameObject()
                  .addComponent<pf::Slider>();
    // Anchored to the left edge with no width of its own, so the width read at the end comes from
    // the slider.
    auto& fill = rect(&s.gameObject(), "fill", {0, 0}, {0, 1}, {0, 0}, {0, 0});
    s.fillRect = &fill;
    std::vector<float> seen;
    s.onValueChanged = [&](float v) { seen.push_back(v); };
    // The repeated 0.5 changes nothing and does not notify, and 3 is clamped to 1 before the
    // callback sees it: three calls, two entries.
    s.setValue(0.5f);
    s.setValue(0.5f);
    s.setValue(3);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
    s.setValue(0.25f);
    // A quarter of the bar's 600 units.
    EXPECT_NEAR(fill.size().x, 150, 1e-3);
}

}  // namespace

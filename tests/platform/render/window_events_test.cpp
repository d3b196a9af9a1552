/*
 * Feeds hand-made SDL events to Window::translate and checks what comes out, without opening a
 * window. The function gets the window's size in points and in pixels plus a PointerState that the
 * caller keeps, and returns an event or nothing. That state remembers what is pressed between
 * calls, so in the pointer tests the order of the events is part of what is tested.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/render/Window.h"

namespace {

using K = pf::WindowEvent::Kind;
using T = pf::InputEvent::Type;

// SDL_Event is a union, so the position has to be written to the member that matches the type:
// motion for moves, button for presses and releases. The button is ignored for a move.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}
// Finger positions are fractions of the window from 0 to 1, unlike the mouse's points. All fingers
// share one touch device and differ only by id.
SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x, e.tfinger.y = y, e.tfinger.fingerId = id, e.tfinger.touchId = 7;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
SDL_Event window(Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    return e;
}

// A high-DPI window: 540x960 points, 1080x1920 pixels.
const glm::ivec2 kPoints{540, 960}, kPixels{1080, 1920};

TEST(WindowEvents, PointerPositionsArriveInDrawablePixels) {
    // The same state goes through the press and the release; a release counts only after a press
    // it has recorded.
    pf::Window::PointerState st;
    auto down = pf::Window::translate(mouse(SDL_MOUSEBUTTONDOWN, 100, 200), kPoints, kPixels, st);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->input.type, T::PointerDown);
    EXPECT_EQ(down->input.kind, pf::PointerKind::Mouse);
    // Points are doubled here, 1080 / 540 = 2, so (100, 200) becomes (200, 400).
    EXPECT_EQ(down->input.position, glm::vec2(200, 400));
    auto up = pf::Window::translate(mouse(SDL_MOUSEBUTTONUP, 100, 200), kPoints, kPixels, st);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->input.type, T::PointerUp);

    auto touch = pf::Window::translate(finger(SDL_FINGERDOWN, 0.5f, 0.25f), kPoints, kPixels, st);
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->input.kind, pf::PointerKind::Touch);
    // A fraction is scaled by the pixel size directly: 0.5 * 1080 = 540 and 0.25 * 1920 = 480.
    EXPECT_EQ(touch->input.position, glm::vec2(540, 480));
}

TEST(WindowEvents, OnlyTheFirstFingerIsThePointer) {
    pf::Window::PointerState st;
    ASSERT_TRUE(pf::Window::translate(finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1), kPoints, kPixels, st));
    // The rows run in order on one state: finger 1 is down until its lift in the last row but one,
    // and after that even its own movement is dropped.
    struct Case {
        SDL_Event e;
        bool passes;
        const char* what;
    } cases[] = {
        {finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2), false, "second finger down"},
        {finger(SDL_FINGERMOTION, 0.8f, 0.8f, 2), false, "second finger moves"},
        {mouse(SDL_MOUSEBUTTONDOWN, 10, 10), false, "mouse press while a finger is down"},
        {mouse(SDL_MOUSEMOTION, 10, 10), false, "mouse moves while a finger is down"},
        {finger(SDL_FINGERUP, 0.9f, 0.9f, 2), false, "second finger up"},
        {finger(SDL_FINGERMOTION, 0.2f, 0.2f, 1), true, "first finger moves"},
        {finger(SDL_FINGERUP, 0.2f, 0.2f, 1), true, "first finger up"},
        {finger(SDL_FINGERMOTION, 0.3f, 0.3f, 1), false, "movement after the lift"},
    };
    for (auto& c : cases)
        EXPECT_EQ(bool(pf::Window::translate(c.e, kPoints, kPixels, st)), c.passes) << c.what;
}

TEST(WindowEvents, MouseCopiesOfTouchesAndOtherButtonsAreIgnored) {
    // Stays without a press throughout: had one of the ignored presses been recorded, the release
    // at the end would pass.
    pf::Window::PointerState st;
    // SDL marks mouse events it makes out of touches with this id. Passing them on would report
    // one touch twice.
    EXPECT_FALSE(pf::Window::translate(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                                       kPoints, kPixels, st));
    EXPECT_FALSE(
        pf::Window::translate(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), kPoints, kPixels, st));
    // A release without a press (the press happened outside the window) is not a release.
    EXPECT_FALSE(pf::Window::translate(mouse(SDL_MOUSEBUTTONUP, 1, 1), kPoints, kPixels, st));
}

TEST(WindowEvents, KeysAndWindowChanges) {
    struct Case {
        SDL_Event e;
        // Empty means the event must be dropped. In those rows, and in rows of a kind other than
        // Input, the type and key are mere fillers that are not compared.
        std::optional<K> kind;
        T type;
        pf::Key key;
        const char* what;
    } cases[] = {
        {key(SDL_KEYDOWN, SDLK_ESCAPE), K::Input, T::KeyDown, pf::Key::Back, "escape"},
        {key(SDL_KEYDOWN, SDLK_AC_BACK), K::Input, T::KeyDown, pf::Key::Back, "phone back"},
        {key(SDL_KEYUP, SDLK_LEFT), K::Input, T::KeyUp, pf::Key::Left, "left released"},
        {key(SDL_KEYDOWN, SDLK_d), K::Input, T::KeyDown, pf::Key::D, "d"},
        {key(SDL_KEYDOWN, SDLK_ESCAPE, 1), std::nullopt, T::KeyDown, pf::Key::Back, "auto-repeat"},
        {key(SDL_KEYDOWN, SDLK_q), std::nullopt, T::KeyDown, pf::Key::Back, "unused key"},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), K::Background, T::KeyDown, pf::Key::Back, "focus lost"},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), K::Foreground, T::KeyDown, pf::Key::Back, "focus gained"},
        {window(SDL_WINDOWEVENT_HIDDEN), K::Background, T::KeyDown, pf::Key::Back, "page hidden"},
        {window(SDL_WINDOWEVENT_SHOWN), K::Foreground, T::KeyDown, pf::Key::Back, "page shown"},
        {window(SDL_WINDOWEVENT_CLOSE), K::Quit, T::KeyDown, pf::Key::Back, "close button"},
        {window(SDL_WINDOWEVENT_SIZE_CHANGED), K::Resized, T::KeyDown, pf::Key::Back, "resized"},
    };
    for (auto& c : cases) {
        // A fresh state per row keeps the rows independent of each other.
        pf::Window::PointerState st;
        auto ev = pf::Window::translate(c.e, kPoints, kPixels, st);
        // An ASSERT, because the lines after it read both optionals.
        ASSERT_EQ(ev.has_value(), c.kind.has_value()) << c.what;
        if (!ev) continue;
        EXPECT_EQ(ev->kind, *c.kind) << c.what;
        if (ev->kind == K::Input) {
            EXPECT_EQ(ev->input.type, c.type) << c.what;
            EXPECT_EQ(ev->input.key, c.key) << c.what;
        }
    }
}

}  // namespace

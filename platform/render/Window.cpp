/*
 * Owns the SDL window and its OpenGL ES context, and turns SDL's event queue into the game's own
 * events. open() builds everything and close() takes it down, also after a half-finished open().
 * pumpEvents() drains the queue through translate(), which merges mouse and touch into a single
 * pointer whose positions are in drawable pixels. The state of that pointer lives in pointer_
 * between calls, so a press and its release may arrive in different pumps.
 */
#include "platform/render/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

namespace pf {

Window::~Window() {
    close();
}

bool Window::open(const WindowOptions& options) {
    close();
    error_.clear();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error_ = std::string("cannot start video: ") + SDL_GetError();
            return false;
        }
        // Set only when video was started here; close() then stops it, and otherwise leaves it to
        // whoever started it.
        ownsVideo_ = true;
    }
    // Touch and mouse each arrive once: no synthetic copies of one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as an ordinary SDLK_AC_BACK key event, which keyOf()
    // turns into Key::Back.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The GL attributes must be set before the window is created, since its pixel format is chosen
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With high-DPI allowed the drawable can have more pixels than the window has units, which is
    // why translate() needs both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        // The message is taken before close(), whose SDL calls could replace it; close() leaves
        // error_ alone.
        error_ = std::string("cannot create window: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("cannot create OpenGL ES 3.0 context: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    setVsync(options.vsync);
    // A reopened window must not inherit an earlier quit, or a press whose release was never seen.
    quit_ = false;
    pointer_ = {};
    return true;
}

void Window::close() {
    // The context goes before its window, and video stops last. Each handle is cleared afterwards,
    // so a second call finds nothing left to do.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ownsVideo_ = false;
}

glm::ivec2 Window::size() const {
    glm::ivec2 s{0};
    if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s{0};
    if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

void Window::setVsync(bool on) {
    // Adaptive vsync first; not every driver has it.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached with on set only when the driver refused the adaptive interval of -1.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::swap() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    // Swapping an offscreen surface is no flush: without one, frame after frame of queued work
    // piled up in the driver (gigabytes within a minute of the offscreen game).
    glFlush();
}

bool Window::pumpEvents(const std::function<void(const WindowEvent&)>& handler) {
    SDL_Event e;
    // Both sizes are read once per pump and again after a size change, so pointer events queued
    // behind the change are scaled by the new size.
    glm::ivec2 ws = size(), ds = drawableSize();
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            ws = size();
            ds = drawableSize();
        }
        if (auto ev = translate(e, ws, ds, pointer_)) {
            // The flag is set before the handler runs. The rest of the queue is still delivered
            // after a quit, and only the return value tells the caller to stop.
            if (ev->kind == WindowEvent::Kind::Quit) quit_ = true;
            if (handler) handler(*ev);
        }
    }
    return !quit_;
}

namespace {

std::optional<Key> keyOf(int sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_a:
            return Key::A;
        case SDLK_d:
            return Key::D;
        default:
            // Keys without a mapping yield nothing, and translate() drops their events.
            return std::nullopt;
    }
}

WindowEvent inputEvent(InputEvent::Type type, glm::vec2 position, PointerKind kind) {
    // Leaves the event's kind at its default; only the input part is filled in.
    WindowEvent w;
    w.input.type = type;
    w.input.position = position;
    w.input.kind = kind;
    return w;
}

}  // namespace

// Works from its arguments alone: what must be remembered between events is kept in state, which
// the caller passes in again each time.
std::optional<WindowEvent> Window::translate(const SDL_Event& e, glm::ivec2 windowSize,
                                             glm::ivec2 drawableSize, PointerState& state) {
    using K = WindowEvent::Kind;
    using T = InputEvent::Type;
    // At least 1 in each direction, because fromWindow divides by it and a window without a size
    // reports 0.
    const glm::vec2 ws = glm::max(glm::vec2(windowSize), glm::vec2(1));
    const glm::vec2 ds(drawableSize);
    // Mouse positions come in window units: a click at (100, 50) in a 400x800 window with an
    // 800x1600 drawable becomes (200, 100).
    auto fromWindow = [&](int x, int y) { return glm::vec2(float(x), float(y)) * ds / ws; };
    // SDL gives finger positions as fractions of the window, so (0.5, 0.25) on the same drawable
    // becomes (400, 400).
    auto fromFinger = [&](float x, float y) { return glm::vec2(x, y) * ds; };
    auto kindOnly = [](K k) {
        WindowEvent w;
        w.kind = k;
        return w;
    };

    switch (e.type) {
        case SDL_QUIT:
            return kindOnly(K::Quit);
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return kindOnly(K::Quit);
                // Several SDL events lead to the same kind, so minimising a focused window can
                // report Background more than once in a row; a handler has to cope with repeats.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:  // a browser's page hidden (another tab, the home screen)
                    return kindOnly(K::Background);
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    return kindOnly(K::Foreground);
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return kindOnly(K::Resized);
                default:
                    return std::nullopt;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            return kindOnly(K::Background);
        case SDL_APP_DIDENTERFOREGROUND:
            return kindOnly(K::Foreground);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key gives one KeyDown, without the system's auto-repeat.
            if (e.key.repeat) return std::nullopt;
            auto key = keyOf(e.key.keysym.sym);
            if (!key) return std::nullopt;
            WindowEvent w;
            w.input.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            w.input.key = *key;
            return w;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events made up from touches are dropped here as well as by the hint, and a
            // real button is ignored while a finger is the pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || state.fingerDown)
                return std::nullopt;
            state.mouseDown = true;
            return inputEvent(T::PointerDown, fromWindow(e.button.x, e.button.y), PointerKind::Mouse);
        case SDL_MOUSEBUTTONUP:
            // A release counts only if its press was reported, so a press ignored during a touch
            // leaves no stray PointerUp.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !state.mouseDown)
                return std::nullopt;
            state.mouseDown = false;
            return inputEvent(T::PointerUp, fromWindow(e.button.x, e.button.y), PointerKind::Mouse);
        case SDL_MOUSEMOTION:
            // Needs no pressed button: moves are reported while hovering too.
            if (e.motion.which == SDL_TOUCH_MOUSEID || state.fingerDown) return std::nullopt;
            return inputEvent(T::PointerMove, fromWindow(e.motion.x, e.motion.y), PointerKind::Mouse);
        case SDL_FINGERDOWN:
            // Only the first finger down is the pointer; others are ignored until it lifts.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || state.fingerDown || state.mouseDown)
                return std::nullopt;
            state.fingerDown = true;
            // Later motion and lift events are matched against this id. If finger 7 lands first
            // and 8 second, 8 stays ignored even after 7 lifts, until it touches down anew.
            state.fingerId = e.tfinger.fingerId;
            return inputEvent(T::PointerDown, fromFinger(e.tfinger.x, e.tfinger.y), PointerKind::Touch);
        case SDL_FINGERMOTION:
            if (!state.fingerDown || e.tfinger.fingerId != state.fingerId) return std::nullopt;
            return inputEvent(T::PointerMove, fromFinger(e.tfinger.x, e.tfinger.y), PointerKind::Touch);
        case SDL_FINGERUP:
            if (!state.fingerDown || e.tfinger.fingerId != state.fingerId) return std::nullopt;
            // Frees the pointer for the next finger or the mouse; the old fingerId may stay, as it
            // is read only while fingerDown is set.
            state.fingerDown = false;
            return inputEvent(T::PointerUp, fromFinger(e.tfinger.x, e.tfinger.y), PointerKind::Touch);
        default:
            return std::nullopt;
    }
}

}  // namespace pf

#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/input/Input.h"

union SDL_Event;
struct SDL_Window;

namespace pf {

class Log;

struct WindowOptions {
    std::string title = "Stack Isles";
    int width = 540;  // window points, portrait
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
};

// What the window reports. Input carries an event for the Input service with positions already
// in drawable pixels (origin top-left): cameras and the canvas work in drawable pixels and need no
// knowledge of the display's pixel density.
struct WindowEvent {
    enum class Kind { Input, Background, Foreground, Quit, Resized };
    Kind kind = Kind::Input;
    InputEvent input;
};

// The desktop or phone window with its OpenGL ES 3.0 context. Runs without a display under
// SDL_VIDEODRIVER=offscreen.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (with error() set) when no window or no GLES 3.0 context can be had.
    bool open(const WindowOptions& options);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    glm::ivec2 size() const;          // window points
    glm::ivec2 drawableSize() const;  // framebuffer pixels (larger than size() on high-DPI screens)
    void setVsync(bool on);
    void swap();

    // Drains the SDL queue, handing each translated event to `handler`. Returns false once the
    // window was asked to close.
    bool pumpEvents(const std::function<void(const WindowEvent&)>& handler);

    // Pure translation of one SDL event; keeps which finger is the pointer in `state`.
    struct PointerState {
        bool fingerDown = false;
        long long fingerId = 0;
        bool mouseDown = false;
    };
    static std::optional<WindowEvent> translate(const SDL_Event& e, glm::ivec2 windowSize,
                                                glm::ivec2 drawableSize, PointerState& state);

    SDL_Window* sdlWindow() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool quit_ = false;
    bool ownsVideo_ = false;
    PointerState pointer_;
    std::string error_;
};

}  // namespace pf

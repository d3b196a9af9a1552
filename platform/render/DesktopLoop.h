#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/GlesRenderer.h"
#include "platform/render/Window.h"

namespace pf {

class World;

struct DesktopOptions {
    WindowOptions window;
    bool audio = true;
    bool decals = true;  // see RenderSettings::decals
    // The longest step a frame may take: after a stall the game slows rather than leaps.
    double maxStep = 0.1;
    // The sound device waits for the player's first touch or key (gestureSeen()), as a browser
    // allows sound only after one; the loops asked for meanwhile start then, the one-shots
    // are dropped.
    bool audioAfterGesture = false;
};

// The desktop (and phone) frame loop glue (the world must outlive it): owns the window, the GLES renderer and
// the sound device, feeds SDL input to the world's Input service and steps the world in real time.
//
//   pf::DesktopLoop loop(world);
//   if (!loop.init(options)) fail(loop.error());
//   while (loop.pumpEvents()) { loop.step(); loop.drawFrame(); }
class DesktopLoop {
public:
    explicit DesktopLoop(World& world);
    ~DesktopLoop();
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    // Opens the window and the renderer; installs the sound device in the Audio service (a
    // silent backend when there is no device). False when there is no window or GL context.
    // The device itself opens at the first pumpEvents() after a frame was shown, so the game
    // appears sooner; what the game plays before that starts then (see DeferredAudioBackend).
    // The renderer's programs that the first frame did not need are built then too, and the
    // pictures start being painted ahead (PictureLibrary::paintAhead).
    bool init(const DesktopOptions& options = {});
    // Why init failed, or why pumpEvents() ended the run (a program that cannot be built).
    const std::string& error() const { return error_; }

    // Handles pending window events. False once the window closed or the world asked to quit,
    // or when the renderer cannot build what it left for after the first frame (error() says).
    bool pumpEvents();
    // Steps the world by the real time since the last step (at most maxStep).
    void step();
    void step(double seconds);
    // Draws the world and shows it.
    void drawFrame();
    // Waits until the frame just drawn is finished by the driver (timing only: a real frame
    // never waits).
    void finishFrame() { renderer_.finish(); }
    // Draws the world as it is now and writes it to a PNG; false when it cannot.
    bool screenshot(const std::string& path);

    // The player touched the screen or pressed a key (see DesktopOptions::audioAfterGesture).
    void gestureSeen() { gestureSeen_ = true; }

    bool inBackground() const { return background_; }
    // Called once per change between foreground and background (focus lost, app paused).
    std::function<void()> onBackground;
    std::function<void()> onForeground;

    Window& window() { return window_; }
    GlesRenderer& renderer() { return renderer_; }

private:
    void syncSize();
    bool audioCanOpen();
    void openAudio();
    static constexpr std::chrono::milliseconds kAudioWait{1000};

    World& world_;
    Window window_;
    GlesRenderer renderer_;
    DesktopOptions options_;
    std::string error_;
    bool ready_ = false;
    bool background_ = false;
    bool clockStarted_ = false;
    bool audioPending_ = false;
    bool frameShown_ = false;
    bool programsBuilt_ = false;
    bool gestureSeen_ = false;
    std::optional<std::chrono::steady_clock::time_point> audioWaitingSince_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace pf

#include "platform/render/DesktopLoop.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/object/World.h"
#include "platform/render/DeferredAudioBackend.h"
#include "platform/render/MixerAudioBackend.h"
#include "platform/picture/PictureLibrary.h"
#include "platform/time/IdleWorker.h"
#include "platform/ui/UiSystem.h"

namespace pf {

DesktopLoop::DesktopLoop(World& world) : world_(world) {}

DesktopLoop::~DesktopLoop() {
    // The sound device goes with the window's SDL session.
    if (ready_ && options_.audio) world_.service<Audio>().setBackend(std::make_unique<SilentAudioBackend>());
}

bool DesktopLoop::init(const DesktopOptions& options) {
    options_ = options;
    // The font is found and opened while the window and its GL context come up.
    renderer_.prepareText();
    if (!window_.open(options.window)) {
        error_ = window_.error();
        world_.log().error(error_);
        return false;
    }
    renderer_.settings.decals = options.decals;
    if (!renderer_.init(&world_.log())) {
        error_ = renderer_.error();
        window_.close();
        return false;
    }
    syncSize();
    audioPending_ = options.audio;
    if (options.audio) world_.service<Audio>().setBackend(std::make_unique<DeferredAudioBackend>());
    // Picture sizes for native-size images come from the pictures the renderer draws.
    world_.service<UiSystem>().setPictureSizeProvider(
        [this](const std::string& name) { return renderer_.pictures().size(name); });
    ready_ = true;
    clockStarted_ = false;
    frameShown_ = false;
    programsBuilt_ = false;
    audioWaitingSince_.reset();
    return true;
}

bool DesktopLoop::audioCanOpen() {
    // Clips still being made on a worker are waited for, up to a second: then what is missing
    // is made here.
    if (options_.audioAfterGesture && !gestureSeen_) return false;
    auto* waiting = dynamic_cast<DeferredAudioBackend*>(&world_.service<Audio>().backend());
    // Without threads nothing makes the clips meanwhile: no use waiting for them.
    if (!waiting || waiting->clipsMade() || !Has_Threads) return true;
    const auto now = std::chrono::steady_clock::now();
    if (!audioWaitingSince_) audioWaitingSince_ = now;
    return now - *audioWaitingSince_ >= kAudioWait;
}

void DesktopLoop::openAudio() {
    audioPending_ = false;
    auto& audio = world_.service<Audio>();
    // Someone else's backend installed meanwhile (a recording one in a test) stays.
    auto* waiting = dynamic_cast<DeferredAudioBackend*>(&audio.backend());
    if (!waiting) return;
    std::unique_ptr<AudioBackend> device = MixerAudioBackend::open(&world_.log());
    if (options_.audioAfterGesture) waiting->dropOneShots();
    waiting->handTo(*device);
    audio.setBackend(std::move(device));
}

void DesktopLoop::syncSize() {
    glm::ivec2 d = window_.drawableSize();
    if (d.x <= 0 || d.y <= 0) return;
    renderer_.setViewport(d);
    world_.service<Screen>().setSize(d.x, d.y);
}

bool DesktopLoop::pumpEvents() {
    if (!ready_) return false;
    if (frameShown_ && !programsBuilt_) {
        // What the renderer left for after the first frame; a program that cannot be built
        // ends the run as a window that cannot be opened would.
        programsBuilt_ = true;
        if (!renderer_.buildDeferredPrograms()) {
            error_ = renderer_.error();
            return false;
        }
        // The pictures the next screens show (a splash's board) are painted behind the frames.
        renderer_.pictures().paintAhead();
    }
    if (audioPending_ && frameShown_ && audioCanOpen()) openAudio();
    bool open = window_.pumpEvents([this](const WindowEvent& e) {
        switch (e.kind) {
            case WindowEvent::Kind::Input:
                world_.service<Input>().push(e.input);
                break;
            case WindowEvent::Kind::Background:
                if (!background_) {
                    background_ = true;
                    if (onBackground) onBackground();
                }
                break;
            case WindowEvent::Kind::Foreground:
                if (background_) {
                    background_ = false;
                    if (onForeground) onForeground();
                }
                break;
            case WindowEvent::Kind::Resized:
                syncSize();
                break;
            case WindowEvent::Kind::Quit:
                world_.requestQuit();
                break;
        }
    });
    return open && !world_.quitRequested();
}

void DesktopLoop::step() {
    auto now = std::chrono::steady_clock::now();
    double dt = clockStarted_ ? std::chrono::duration<double>(now - last_).count() : 1.0 / 60.0;
    clockStarted_ = true;
    last_ = now;
    step(dt);
}

void DesktopLoop::step(double seconds) {
    world_.step(std::clamp(seconds, 0.0, options_.maxStep));
}

void DesktopLoop::drawFrame() {
    if (!ready_) return;
    renderer_.draw(world_);
    window_.swap();
    frameShown_ = true;
}

bool DesktopLoop::screenshot(const std::string& path) {
    if (!ready_) return false;
    renderer_.draw(world_);
    return renderer_.screenshot(path);
}

}  // namespace pf

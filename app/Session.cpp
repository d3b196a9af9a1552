/*
 * Wires a world to its store, seed, screen size and services, then drives it frame by frame. The
 * constructor does this set-up before it registers the scenes, and no scene is loaded until
 * start(), which frame() calls by itself. Points from scripts are scaled between the reference
 * frame and the screen, each axis on its own.
 */
#include "app/Session.h"

#include "app/Input_Recorder.h"
#include "core/PP.h"
#include "platform/camera/Screen.h"
#include "platform/sdk/Sdk.h"
#include "scenes/Game_Scenes.h"
#include "scenes/Save_Notice.h"
#include "scenes/Service_Overlays.h"

namespace game {

Session::Session(Setup setup)
    : store_(std::move(setup.store)),
      content_(std::move(setup.content)),
      world_(std::make_unique<pf::World>()),
      seed_(setup.seed),
      startScene_(setup.startScene),
      screen_(setup.screen) {
    world_->setStore(store_);
    world_->random().seed(seed_);
    world_->service<pf::Screen>().setSize(screen_.x, screen_.y);
    pf::sdk::Sdk::of(*world_).setSettings(std::move(setup.services));
    PP::bind(*store_);
    // The desktop stand-ins' ad card, banners and consent dialog, over every scene.
    installServiceOverlays(*world_);
    installSaveNotice(*world_);
    registerGameScenes(*world_, content_);
}

Session::~Session() {
    // The scene's components may still read PP while they are torn down.
    world_.reset();
    PP::unbind();
}

void Session::reseed(uint64_t seed) {
    seed_ = seed;
    world_->random().seed(seed);
}

void Session::start() {
    if (started_) return;
    // Set before the load, so a nested call to start() returns at once.
    started_ = true;
    if (recorder_) recorder_->begin();
    world_->loadSceneNow(startScene_);
}

void Session::frame() {
    start();
    world_->step(Frame_Seconds);
    if (afterFrame) afterFrame();
}

void Session::frames(int64_t n) {
    // Quit is checked before each step, so a requested quit ends the run early.
    for (int64_t i = 0; i < n && !world_->quitRequested(); ++i) frame();
}

glm::vec2 Session::toScreen(glm::vec2 reference) const {
    // On a 540x960 screen the reference point (540, 960) becomes (270, 480).
    return reference * glm::vec2(screen_) / glm::vec2(1080, 1920);
}

glm::vec2 Session::toReference(glm::vec2 screen) const {
    return screen * glm::vec2(1080, 1920) / glm::vec2(screen_);
}

void Session::setScreenSize(glm::ivec2 pixels) {
    // Zero or negative sizes are ignored, since toReference divides by the stored size.
    if (pixels.x > 0 && pixels.y > 0) screen_ = pixels;
}

Input_Recorder& Session::record() {
    if (!recorder_) recorder_ = std::make_unique<Input_Recorder>(*this);
    return *recorder_;
}

}  // namespace game

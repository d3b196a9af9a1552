#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "platform/object/World.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Scene_Index.h"

namespace game {

struct Board_Content;
class Input_Recorder;

// One run of the game: the world, its save store, the content, the seed and the scene it
// starts in. Frames are fixed 1/60 s steps, headless and in the window alike, so a recorded
// run plays back frame for frame.
class Session {
public:
    struct Setup {
        std::shared_ptr<pf::KeyValueStore> store;
        std::shared_ptr<const Board_Content> content;
        pf::sdk::ServiceSettings services;
        uint64_t seed = 1;
        int startScene = Scene_Index::Splash;
        // The screen in pixels; script points are given in the 1080x1920 reference frame.
        glm::ivec2 screen{1080, 1920};
    };
    static constexpr double Frame_Seconds = 1.0 / 60.0;

    explicit Session(Setup setup);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    pf::World& world() { return *world_; }
    pf::KeyValueStore& store() { return *store_; }
    const Board_Content& content() const { return *content_; }
    const std::shared_ptr<const Board_Content>& contentPtr() const { return content_; }

    uint64_t seed() const { return seed_; }
    // Before the start only: the run's random draws follow the new seed.
    void reseed(uint64_t seed);
    int startScene() const { return startScene_; }
    void setStartScene(int buildIndex) { startScene_ = buildIndex; }

    bool started() const { return started_; }
    // Builds the start scene (once).
    void start();
    // Steps one frame (starting first when needed), then runs afterFrame.
    void frame();
    void frames(int64_t n);
    uint64_t frameCount() const { return world_->clock().frame(); }
    // The window draws and pumps its events here.
    std::function<void()> afterFrame;

    // Reference frame (1080x1920) <-> screen pixels.
    glm::vec2 toScreen(glm::vec2 reference) const;
    glm::vec2 toReference(glm::vec2 screen) const;
    void setScreenSize(glm::ivec2 pixels);
    // Window pixels (points on the desktop, CSS pixels in a browser) per screen pixel: 1
    // headless, below 1 on a high-density screen.
    float windowScale() const { return windowScale_; }
    void setWindowScale(float s) {
        if (s > 0) windowScale_ = s;
    }

    // Writes every input (and every scripted change of state) as a replayable script.
    Input_Recorder& record();
    Input_Recorder* recorder() { return recorder_.get(); }

private:
    std::shared_ptr<pf::KeyValueStore> store_;
    std::shared_ptr<const Board_Content> content_;
    std::unique_ptr<Input_Recorder> recorder_;  // outlives the world, whose hook calls it
    std::unique_ptr<pf::World> world_;
    uint64_t seed_;
    int startScene_;
    glm::ivec2 screen_;
    float windowScale_ = 1;
    bool started_ = false;
};

}  // namespace game

#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace pf {
class World;
}

namespace game {

// What a bot plays through: the frames of a run and a finger on its screen, as a player has.
// Points are in the 1080x1920 reference frame. The driver gives its session and script runner
// this way (app/Bot_Driver.h); the bots know nothing else of the app.
class Bot_Hands {
public:
    virtual ~Bot_Hands() = default;

    virtual pf::World& world() = 0;
    // Builds the start scene if the run has not begun.
    virtual void start() = 0;
    // Steps one frame (fixed: frameSeconds() of game time).
    virtual void frame() = 0;
    // Up to n frames, fewer when the game asks to quit.
    virtual void frames(int64_t n) = 0;
    virtual uint64_t frameCount() const = 0;
    virtual double frameSeconds() const = 0;
    // Screen pixels to the reference frame.
    virtual glm::vec2 toReference(glm::vec2 screen) const = 0;

    virtual void press(glm::vec2 p) = 0;
    virtual void move(glm::vec2 p) = 0;
    virtual void release() = 0;
    // Press and release on the centre of the active button of that object name.
    virtual bool click(const std::string& name, std::string& error) = 0;
    // The stack offered in `slot` dragged onto tile `tile`.
    virtual bool dragOffer(int slot, int tile, std::string& error) = 0;
    virtual bool tapTile(int tile, std::string& error) = 0;
    // Where the active button of that name shows, if it does.
    virtual std::optional<glm::vec2> buttonPoint(const std::string& name) const = 0;
};

}  // namespace game

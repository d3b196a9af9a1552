#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"

namespace game {

class Session;

// Plays driver scripts (and the bots' moves) on a session through the Input service, the way
// a finger would. Points are in the 1080x1920 reference frame; every pointer step takes one
// frame. Commands that change state without input (`set`, `offer`, `load-scene`) take none,
// and before the first frame they set up the start: the seed, the save values, the scene.
class Script_Runner {
public:
    explicit Script_Runner(Session& session) : session_(session) {}

    // Where `dump` with no file writes ("" = nowhere).
    std::string defaultDump;

    // Runs the commands in order. On the first that cannot run: false and "line N: ...".
    bool run(const std::vector<ScriptCommand>& commands, std::string& error);
    // One command; the error carries no line number.
    bool runOne(const ScriptCommand& c, std::string& error);

    void press(glm::vec2 p);
    void move(glm::vec2 p);
    void release();
    void releaseAt(glm::vec2 p);
    // Press at `from`, move to `to` over `steps` frames, release there.
    void drag(glm::vec2 from, glm::vec2 to, int steps = 4);

    bool dragOffer(int slot, int tile, std::string& error);
    bool dragTile(int from, int to, std::string& error);
    bool tapTile(int tile, std::string& error);
    bool click(const std::string& name, std::string& error);
    bool hold(const std::string& name, double seconds, std::string& error);
    bool swipe(float dx, std::string& error);
    // Puts a finger down, drags it dx sideways in `frames` equal steps (a frame each), lifts it.
    void steer(float dx, int frames);
    bool offer(int slot, const std::vector<int>& colours, std::string& error);

    // Where things show on the screen, in reference pixels; empty when not there.
    std::optional<glm::vec2> tilePoint(int tile) const;
    std::optional<glm::vec2> slotPoint(int slot) const;
    std::optional<glm::vec2> buttonPoint(const std::string& name) const;
    int tileCount() const;

private:
    std::optional<glm::vec2> project(const glm::vec3& world) const;

    Session& session_;
};

}  // namespace game

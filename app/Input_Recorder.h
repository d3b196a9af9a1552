#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "app/Script.h"

namespace game {

class Session;

// Writes a session as a script that plays it back frame for frame: the seed, the save values
// and the scene it started with, then what the pointer and the back key did in each frame
// (read from the Input service after it applied the frame's events) with `frames N` for the
// frames in between, and the scripted changes of state (`set`, `offer`, `load-scene`) where
// they happened.
//
// A frame can hold one pointer change and a back-key press; the replay gives the key its own
// frame after the pointer's.
class Input_Recorder {
public:
    explicit Input_Recorder(Session& session);

    // At the session's start: the preamble.
    void begin();
    // A scripted change of state, before the frame it comes before.
    void note(const ScriptCommand& c);
    std::string text() const;
    // False (with the reason) when the file cannot be written.
    bool write(const std::string& path, std::string& error) const;

private:
    void observe();
    void add(std::string line);

    Session& session_;
    std::vector<std::string> lines_;
    int64_t idle_ = 0;
    bool begun_ = false;
    glm::vec2 last_{0};
};

}  // namespace game

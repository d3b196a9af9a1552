#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Bitmap.h"

namespace pf {

// Every picture of the game, drawn in code the first time it is asked for and kept.
//
// Names: "fruit_1" .. "fruit_10" (one fruit per chip colour number, in that colour), "coin",
// "jar", "hammer", "hand", "renew", "star", "lock", "ad_badge", "sparkle", "gear",
// "sound_on"/"sound_off", "music_on"/"music_off", "vibration_on"/"vibration_off", "button",
// "circle", "ball", "heart", "check", "close", "arrow", "house", "tree", and "symbol_1" ..
// "symbol_10" (the colour-blind symbols printed on chip tops, white on clear).
class PictureLibrary {
public:
    PictureLibrary();
    // The picture, drawn on first use; null for a name it does not know.
    const Bitmap* get(const std::string& name);
    bool knows(const std::string& name) const { return painters_.count(name) != 0; }
    std::vector<std::string> names() const;
    // Size in pixels of a known picture (for native-size images).
    std::optional<glm::vec2> size(const std::string& name);

    static constexpr int kSize = 128;

private:
    std::map<std::string, std::function<Bitmap()>> painters_;
    std::map<std::string, Bitmap> cache_;
};

}  // namespace pf

#pragma once
#include <nlohmann/json.hpp>

namespace game {

class Session;

// Where the dump's things show on the screen, so a test can touch them: a `screen` centre on
// each of the dump's tiles, `offerScreen` (the three offer slots' centres, null for a slot not
// on the screen) and `buttons` (each active button's name to its centre), as [x, y] in window
// pixels: the window's points on the desktop, CSS pixels in a browser.
void Add_Screen_Dump(nlohmann::ordered_json& dump, Session& session);

}  // namespace game

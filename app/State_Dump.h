#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace game {

class Session;

// The game's state as one JSON object, for scripts, tests and bug reports (docs/driver.md
// lists the fields). Keys come in a fixed order so two dumps of the same run are equal text.
nlohmann::ordered_json State_Dump(Session& session);

// Writes a dump to `path`, or to standard output for "-". False (with the reason) on failure.
bool Write_Dump(Session& session, const std::string& path, std::string& error);

}  // namespace game

#pragma once

namespace game {

// Parses the command line, builds the world and runs the game (window or headless).
int runApp(int argc, char** argv);

}  // namespace game

#pragma once

namespace pf {
class DesktopLoop;
class World;
}  // namespace pf

namespace game {

// Parses the command line, builds the world and runs the game (window or headless).
int runApp(int argc, char** argv);

// Hands the window's focus changes to the ads network as the app's background and foreground
// (the ads manager shows an app-open ad on the way back).
void forwardAppState(pf::DesktopLoop& loop, pf::World& world);

}  // namespace game

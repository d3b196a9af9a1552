#pragma once

namespace pf {
class PictureLibrary;
}

namespace game {

// Registers every picture of the game with the renderer's library:
// "fruit_1" .. "fruit_10" (one fruit per chip colour number, in that colour), "coin", "jar",
// "hammer", "hand", "renew", "star", "lock", "ad_badge", "sparkle", "gear",
// "sound_on"/"sound_off", "music_on"/"music_off", "vibration_on"/"vibration_off", "button",
// "ball", "heart", "check", "close", "arrow", "house", "tree", and "symbol_1" .. "symbol_10"
// (the colour-blind symbols printed on chip tops, white on clear).
void Register_Game_Pictures(pf::PictureLibrary& library);

}  // namespace game

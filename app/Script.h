#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One line of a driver script. Coordinates are pixels of the 1080x1920 reference frame,
// origin top left.
struct ScriptCommand {
    enum class Kind {
        Wait,       // wait S            (game seconds, fixed 1/60 s steps)
        Frames,     // frames N
        Press,      // press X Y
        Move,       // move X Y
        Release,    // release [X Y]     (with a point: moves there and releases in one frame)
        Tap,        // tap X Y
        DragOffer,  // drag-offer SLOT TILE
        DragTile,   // drag-tile FROM TO
        TapTile,    // tap-tile TILE
        Click,      // click NAME
        Hold,       // hold NAME S       (press the button, hold S game seconds, release)
        Swipe,      // swipe DX
        Steer,      // steer DX F        (the finger sideways by DX over F frames)
        KeyBack,    // key back
        Set,        // set KEY INT
        Offer,      // offer SLOT C1,C2,...
        LoadScene,  // load-scene N
        Dump,       // dump [FILE]
        Seed,       // seed N            (before the first frame only)
        Clock,      // clock +S | -S     (the wall clock on or back by S seconds)
                    // clock yyyy-MM-dd HH:mm:ss  (before the first frame only: where it starts)
    };
    Kind kind;
    int line = 0;
    double seconds = 0;
    float x = 0, y = 0;
    bool hasPoint = false;  // Release with a point
    uint64_t seed = 0;
    int a = 0, b = 0;
    std::string text;          // Click, Hold: object name; Set: key; Dump: file (may be empty); Clock: start
    std::vector<int> colours;  // Offer
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." on the first bad line
};

ScriptParse parseScript(const std::string& source);
// Writes a command back as a script line (for --record).
std::string formatCommand(const ScriptCommand& c);

}  // namespace game

#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace pf {
class World;
}

namespace game {

class Bot_Hands;

// What the driver and the bot see of the runner.
struct Runner_View {
    enum class Mode { Off, Home, Running, Completed };
    Mode mode = Mode::Off;
    int trackLevel = -1;  // the track shown (-1: none)
    float x = 0;          // the character's steering offset
    float along = 0;      // world units along the path
    float progress = 0;   // 0 at the start, 1 at the path's end
    int pickupsLeft = 0;  // chips and stacks still lying on the shown track
    int hurdlesHit = 0;   // hurdles of the shown track that cost chips
    struct Thing {
        float along = 0, x = 0;  // where it lies, relative to the path
        float halfWidth = 0;     // hurdles: half their width across the track
        float speedX = 0;        // movers: sideways speed, world units per second
    };
    float runSpeed = 0;          // of the runner along the path
    std::vector<Thing> stacks;   // stack pickups left
    std::vector<Thing> hurdles;  // hurdles and movers not hit yet, where they are now
};

const char* toString(Runner_View::Mode mode);
Runner_View Read_Runner(pf::World& world);
// The steering offset the greedy bot heads for: the nearest stack ahead, moved off any hurdle
// that lies close ahead at that offset.
float Runner_Target_X(const Runner_View& view, float reach);

// One step of the bot on the runner, when the runner shows: running, it steers with the finger
// toward Runner_Target_X for one frame; at the runner's home screen it presses play; at the
// results it continues to the board. False when the runner is not showing (nothing was done).
bool Runner_Bot_Step(Bot_Hands& hands);

}  // namespace game

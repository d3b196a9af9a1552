#include "app/App.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/object/World.h"

namespace game {

int runApp(int argc, char** argv) {
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            std::puts("usage: stackisles [--headless] [--frames N]");
            return 0;
        } else if (a == "--headless") {
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "stackisles: unknown argument '%s' (see --help)\n", a.c_str());
            return 2;
        }
    }
    pf::World world;
    world.runFrames(frames);
    return 0;
}

}  // namespace game

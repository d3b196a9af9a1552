// Writes the page's home-screen icons, painted by art/: icons FOLDER
#include <cstdio>
#include <string>

#include "art/App_Icon.h"
#include "platform/picture/Bitmap.h"

// Paints and saves one size at a time, stopping at the first failed write with status 1; wrong
// usage returns 2 before anything is painted.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icons FOLDER\n");
        return 2;
    }
    for (int size : {192, 512}) {
        // Folder "out" and size 192 give "out/icon-192.png".
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        std::string error;
        if (!pf::writePng(path, game::Paint_App_Icon(size), &error)) {
            std::fprintf(stderr, "icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

#pragma once

namespace game {

// The scene list by build index. The app registers its scenes in this order and every
// scene change names its target through these constants, so the order lives here only.
struct Scene_Index {
    static constexpr int Splash = 0;
    static constexpr int Islands = 1;
    static constexpr int Board = 2;
    static constexpr int Count = 3;

    // The scene's name in the list (for the app's scene table and the driver's dump).
    static constexpr const char* name(int buildIndex) {
        switch (buildIndex) {
            case Splash:
                return "Splash";
            case Islands:
                return "Islands";
            case Board:
                return "Board";
            default:
                return "";
        }
    }
};

}  // namespace game

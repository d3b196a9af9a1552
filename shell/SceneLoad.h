#pragma once
#include <cstdint>

#include "platform/object/Component.h"

namespace game {

// Scene changes and the banner reset for the scenes' buttons.
class SceneLoad : public pf::Component {
public:
    int32_t SceneNumber = 0;

    // Loads SceneNumber in the background; it replaces this scene as soon as it has loaded.
    void LoadScene();
    // The same with the scene now showing.
    void ReloadScene();
    void DestroyBanners();
};

}  // namespace game

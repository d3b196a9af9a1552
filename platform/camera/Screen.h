#pragma once
#include <glm/glm.hpp>

#include "platform/object/World.h"

namespace pf {

// The window (or phone screen) in pixels. Every screen point in the engine uses one
// convention: pixels, origin at the TOP-LEFT corner, x to the right, y DOWN.
class Screen : public Service {
public:
    explicit Screen(World&) {}
    int width = 1080;
    int height = 1920;
    void setSize(int w, int h) {
        width = w;
        height = h;
    }
    glm::vec2 size() const { return {float(width), float(height)}; }
};

}  // namespace pf

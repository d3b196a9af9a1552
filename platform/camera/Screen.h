#pragma once
#include <glm/glm.hpp>

#include "platform/object/World.h"

namespace pf {

// The window (or phone screen) in pixels. Every screen point in the engine uses one
// convention: pixels, origin at the TOP-LEFT corner, x to the right, y DOWN.
//
// A phone's screen may have parts no control should sit under (a notch, rounded corners, the
// home bar): the safe insets, in pixels from each edge. The interface's canvases lay
// themselves over the rest (Canvas); the world is still drawn over the whole screen.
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

    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    // Negative insets count as none; insets that would leave no screen are ignored.
    void setSafeInsets(Insets insets) {
        insets.left = insets.left > 0 ? insets.left : 0;
        insets.top = insets.top > 0 ? insets.top : 0;
        insets.right = insets.right > 0 ? insets.right : 0;
        insets.bottom = insets.bottom > 0 ? insets.bottom : 0;
        safe_ = insets;
    }
    const Insets& safeInsets() const { return safe_; }
    // The safe part of the screen: its top-left corner and its size, in pixels.
    glm::vec2 safeOrigin() const { return usable() ? glm::vec2(safe_.left, safe_.top) : glm::vec2(0); }
    glm::vec2 safeSize() const {
        return usable() ? size() - glm::vec2(safe_.left + safe_.right, safe_.top + safe_.bottom) : size();
    }

private:
    bool usable() const {
        return safe_.left + safe_.right < float(width) * 0.5f && safe_.top + safe_.bottom < float(height) * 0.5f;
    }
    Insets safe_;
};

}  // namespace pf

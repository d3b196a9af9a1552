#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/object/World.h"

namespace pf {

class Button;
class Canvas;
class Graphic;

// Routes the pointer to buttons and answers what lies under a screen point.
// Created on first use; in the Input phase (after the Input service has applied the frame's
// events) it sends presses and releases to buttons. The Input service's pointer-over-UI query
// is answered from here.
class UiSystem : public Service {
public:
    explicit UiSystem(World& world);

    // Every graphic to draw, back to front (canvas sortingOrder, then hierarchy order). Each
    // one's RectTransform is laid out for the current window. The list is kept and refilled by
    // the next call.
    const std::vector<Graphic*>& drawList();
    // The topmost pointer target (raycast-target graphic, or a bare button) under a point.
    Component* hitTest(glm::vec2 screen);
    // The button that a press at this point would go to (null when the top target is not part
    // of a button).
    Button* buttonAt(glm::vec2 screen);
    bool isPointerOverUi();

    // Picture sizes in pixels, for Image::setNativeSize.
    void setPictureSize(const std::string& picture, glm::vec2 size) { pictureSizes_[picture] = size; }
    void setPictureSizeProvider(std::function<std::optional<glm::vec2>(const std::string&)> fn) {
        provider_ = std::move(fn);
    }
    std::optional<glm::vec2> pictureSize(const std::string& picture) const;

    // Pointer routing for one frame (the Input phase calls this).
    void routePointer();
    Button* pressedButton() const { return pressed_.get(); }

    // Canvases note themselves when they wake and leave when destroyed, so finding the
    // interface's roots looks at a handful of canvases rather than every object.
    void noteCanvas(Canvas* c) { canvases_.push_back(c); }
    void forgetCanvas(Canvas* c);

private:
    struct Target {
        Component* c;
        Canvas* canvas;
    };
    struct Group {
        Canvas* canvas;
        int order;
    };
    // Refills targets_ (kept between frames, so a steady frame allocates nothing).
    const std::vector<Target>& targetsBackToFront();
    void findGroupsInTree();
    std::vector<Canvas*> canvases_;  // woken, in waking order
    std::vector<Group> groups_;
    std::vector<Target> targets_;
    std::vector<Graphic*> drawList_;

    World& world_;
    Ref<Button> pressed_;
    std::map<std::string, glm::vec2> pictureSizes_;
    std::function<std::optional<glm::vec2>(const std::string&)> provider_;
};

}  // namespace pf

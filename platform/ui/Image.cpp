#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/object/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pf {

void Image::setFillAmount(float f) {
    fillAmount_ = std::clamp(f, 0.0f, 1.0f);
}

bool Image::setNativeSize() {
    auto native = world().service<UiSystem>().pictureSize(sprite);
    RectTransform* rt = rectTransform();
    if (!native || !rt) return false;
    // Keep whatever the anchors stretch by; the size delta makes up the rest.
    glm::vec2 stretched = rt->size() - rt->sizeDelta;
    rt->sizeDelta = *native - stretched;
    return true;
}

}  // namespace pf

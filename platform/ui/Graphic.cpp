/*
 * Looks up the rectangle on the graphic's own object at each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/object/Object.h"
#include "platform/ui/RectTransform.h"

namespace pf {

RectTransform* Graphic::rectTransform() const {
    return gameObject().getComponent<RectTransform>();
}

}  // namespace pf

/*
 * Collects the materials of the unfinished look once, so that Set_Fill can draw the progress on
 * all of them.
 */
#include "meta/House.h"

#include <cmath>
#include <string>

#include "platform/material/Renderer.h"
#include "platform/object/Object.h"

namespace game {

void House::awake() {
    material.clear();
    if (!House_Incomplete) return;
    for (pf::Renderer* r : House_Incomplete->getComponentsInChildren<pf::Renderer>(true))
        material.push_back(&r->material());
}

void House::Set_Fill(float amount) {
    for (pf::Material* m : material) m->setFloat(Fill_Property, amount);
}

std::string House::Percentage_Text(float value, float total) {
    // total must not be zero. A value of 3 out of 8 gives 37.5 and reads 38%.
    const float percent = value / total * 100.0f;
    return std::to_string(std::lround(double(percent))) + "%";
}

}  // namespace game

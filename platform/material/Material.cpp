#include "platform/material/Material.h"

namespace pf {

// The copy replaces the pointer in this slot only, so other users keep the original asset. An
// empty slot gets a default material, so the reference is valid.
Material& MaterialSlot::instance() {
    if (!instanced_) {
        auto copy =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        if (sharedMaterial) copy->name = sharedMaterial->name + " (Instance)";
        sharedMaterial = std::move(copy);
        instanced_ = true;
    }
    return *sharedMaterial;
}

}  // namespace pf

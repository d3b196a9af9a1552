#pragma once
#include <vector>

#include "platform/material/Material.h"
#include "platform/material/ParticleBurst.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Text.h"

namespace game {

// One house of an island: its finished and unfinished looks, the point the cubes land on and
// the percentage shown while it is being built.
class House : public pf::Component {
public:
    bool HouseCompleted = false;
    // The own material of every mesh part below House_Incomplete, collected when the house is
    // created; their "_FillAmount" (0 to 1) draws how far the construction has come. They belong
    // to the renderers below this house and live as long as it does.
    std::vector<pf::Material*> material;
    pf::Ref<pf::Object> Visual;
    pf::Ref<pf::TweenAnimation> Visual_PopTween;
    pf::Ref<pf::ParticleBurst> Confetti;
    pf::Ref<pf::Object> Canvas_Gameobject;
    pf::Ref<pf::TextLabel> Text_Percentage;
    pf::Ref<pf::Object> House_Complete;
    pf::Ref<pf::Object> House_Incomplete;

    static constexpr const char* Fill_Property = "_FillAmount";

    void Set_Fill(float amount);
    // "{0:0}%" of value / total: a whole number, halves away from zero.
    static std::string Percentage_Text(float value, float total);

    void awake() override;
};

}  // namespace game

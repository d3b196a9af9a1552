#pragma once
// Analytics service B (design events). The level flow reports:
//   if (auto a = game::AnalyticsMediator::instance) a->LogGA_Event("LevelStart" + std::to_string(L),
//   float(L));
// with "LevelComplete" and "LevelFail" likewise.
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace game {

class AnalyticsMediator : public pf::Component {
public:
    static pf::Ref<AnalyticsMediator> instance;

    void awake() override;
    void LogGA_Event(const std::string& info, float Value);
};

}  // namespace game

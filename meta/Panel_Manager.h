#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace game {

// Chooses the island screen's face: the build face while there are balls to spend and houses
// left to build, the home face otherwise.
class Panel_Manager : public pf::Component {
public:
    static pf::Ref<Panel_Manager> instance;

    pf::Ref<pf::Object> Panel_Filler;
    pf::Ref<pf::Object> Panel_HomeScreen;
    pf::Ref<pf::Object> Panel_Harvest;
    pf::Ref<pf::Object> Camera_HomeScreen;
    pf::Ref<pf::Object> Camera_Build;

    void Check_For_Panel_Activation();
    void ActivateHarvestPanel(bool On);
    // True while the build face shows.
    static bool Build_Face();

    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace game

#pragma once
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace game {

// Switches the board scene between board mode (touch input and the offering on, runner world
// hidden) and runner mode (the opposite). References left empty are skipped, so a scene
// without a runner world still switches its board side.
class Managers_Controller : public pf::Component {
public:
    pf::Ref<pf::Component> input_Manager;
    pf::Ref<pf::Component> chip_stack_generator;
    pf::Ref<pf::Object> Runner_Object;

    void OnRunnerHome();
    void OnHome();

    void start() override;
};

}  // namespace game

#pragma once
#include "platform/object/Component.h"

namespace game {

// The end of a runner track: the runner character crossing it completes the run.
class Finish_Line : public pf::Component {
public:
    void onTriggerEnter(pf::Object& other) override;
};

}  // namespace game

#pragma once
// Initialises the ads network and logs the readiness of each mediation adapter.
#include "platform/object/Component.h"

namespace game {

class MediationNetworkManager : public pf::Component {
public:
    void start() override;
};

}  // namespace game

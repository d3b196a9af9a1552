#pragma once
// Analytics service A (named events with string parameters). The level flow reports:
//   if (auto f = game::FirebaseConnection::instance) f->LevelStarted(PP::CurrentLevel());
#include <cstdint>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace game {

class FirebaseConnection : public pf::Component {
public:
    static pf::Ref<FirebaseConnection> instance;

    void awake() override;
    void start() override;

    void LevelStarted(int32_t LevelNumber);
    void LevelComplete(int32_t LevelNumber);
    void LevelFail(int32_t LevelNumber);

private:
    bool registered_ = false;
};

}  // namespace game

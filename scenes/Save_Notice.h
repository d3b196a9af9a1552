#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"
#include "platform/ui/Text.h"

namespace game {

// A strip along the bottom of every scene that tells the player their progress is not being
// saved, shown while the save store reports a refused write (a full disk, a log file that has
// gone, a save that could only be opened read-only) and gone again once a write gets through.
// It never takes a touch.
class Save_Notice : public pf::Component {
public:
    static pf::Ref<Save_Notice> instance;
    static constexpr int Sorting_Order = 600;
    static constexpr const char* Message = "Progress is not being saved";

    pf::Ref<pf::Object> Strip;
    pf::Ref<pf::Text> Label;

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;
};

// Creates the notice once for the world (a second call returns the live one).
Save_Notice& installSaveNotice(pf::World& world);

}  // namespace game

#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace game {

struct Chips_Data;
struct Chips_Prefabs;

// Lays one chip stack at each spawn anchor of a runner track whenever the track is shown, built
// from the colours on the board so that what the player brings back fits it. By the stored
// runner difficulty: 1 one board colour per stack, scaled up; 2 two board colours; 3 two of
// any colours. The stacks of the previous showing are removed first.
class Level : public pf::Component {
public:
    std::shared_ptr<const game::Chips_Prefabs> chipsPrefabs;
    std::shared_ptr<const game::Chips_Data> Chips_Data;
    pf::Ref<pf::Object> chipsParentAndStartingPoint;
    std::vector<pf::Ref<pf::Object>> Spawn_Positions;
    // Colour numbers to lay when the board shows too few colours of its own (none at all, or
    // one where two are wanted): the scene gives the colours on offer at this level. Left
    // empty, every chip template's colour is used.
    std::function<std::vector<int>()> Fallback_Colors;

    // Scale of the one-colour stacks of the easy difficulty.
    static constexpr float Easy_Stack_Scale = 5.0f;

    // The stacks laid by the last build.
    const std::vector<pf::Ref<pf::Object>>& Laid_Stacks() const { return ChipStacks; }

    void onEnable() override;

private:
    void Lay_Stack(pf::Object& anchor);
    pf::Object* Build_Stack(pf::Object& anchor, const std::vector<int>& colours, int firstSlot);
    std::vector<int> Fallback() const;
    int Pick(const std::vector<int>& from);
    int Pick_Other(const std::vector<int>& from, int a);

    std::vector<int> chipsColorUsedOnGrid_Numbers;
    std::vector<pf::Ref<pf::Object>> ChipStacks;
};

}  // namespace game

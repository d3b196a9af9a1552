#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/House.h"
#include "meta/Islands_House_Data.h"
#include "platform/object/Component.h"
#include "platform/material/Renderer.h"
#include "platform/object/Ref.h"

namespace game {

class Island_Manager;

// One island of the chain: its houses, built one after the other with the player's balls.
class Island : public pf::Component {
public:
    std::vector<pf::Ref<House>> Houses;  // every House below the island, in hierarchy order
    std::string Island_Name;
    int32_t Island_Number = -1;  // index in the manager's list, set before the first frame
    pf::Ref<Island_Manager> manager;
    std::shared_ptr<const Islands_House_Data> houseData;

    int32_t Current_House = 0;
    int32_t House_Number = 0;
    float total_Value = 0;
    float value = 0;
    int32_t num = 0;  // fill steps made here since the screen was set up

    // One fill step on the house under construction; `action` (may be empty) runs after a step
    // that leaves the house unfinished, after a house is finished, and when there is no ball.
    void Increase_Filler_Of_House(const std::function<void()>& action);
    void Move_Cubes_To_House();
    void Activate_Houses();
    float Get_Island_Value() const;
    void Update_Values(int32_t house);
    int32_t Return_Number_Of_This_House(const House* house) const;
    int32_t Get_House_Value(int32_t house) const;
    void Set_House_Value(int32_t house, int32_t Increase);
    void Update_House();

    // A locked island greys its ground and palms (houses are hidden on it); an open one shows
    // its own colours. Called by Activate_Houses.
    void Show_Lock_Look(bool locked);
    bool Locked_Look() const { return lockedLook_; }

    int32_t House_Count() const { return int32_t(Houses.size()); }
    // Open, with every house finished (Current_House is then past the last).
    bool All_Built() const { return Get_Island_Value() == 1.0f && Current_House >= House_Count(); }
    // The price of house h as the data gives it (0 when the data has no such house).
    int32_t Price(int32_t house) const;

    void awake() override;
    void start() override;

private:
    void House_Completion(const std::function<void()>& action);

    struct Own_Colour {
        pf::Ref<pf::Renderer> renderer;
        pf::Color color;
    };
    std::vector<Own_Colour> ownColours_;  // kept while greyed
    bool lockedLook_ = false;
};

}  // namespace game

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "meta/Island.h"
#include "meta/Islands_House_Data.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

// The island screen's controller: which island is being built and which is in view, the
// slide of the island row, the ball bar and the browse arrows.
class Island_Manager : public pf::Component {
public:
    static pf::Ref<Island_Manager> Instance;

    std::shared_ptr<const game::Islands_House_Data> Islands_House_Data;
    std::vector<pf::Ref<pf::Object>> Islands_BGs;  // one per island
    pf::Ref<pf::Image> Island_Banner_Image;
    std::vector<std::string> Islands_Banner_Names;  // one picture per island
    std::vector<pf::Ref<Island>> Islands;           // every Island below, in hierarchy order
    float Jump_Power = 2.0f;
    float Jump_Duration = 0.5f;
    int32_t Current_Island = 0;
    float Island_Move_Time = 1.0f;
    float Island_Move_Gap = 10.0f;
    pf::Ref<pf::Object> Button_Forward;
    pf::Ref<pf::Object> Button_Backward;
    pf::Ref<pf::Image> Image_To_Fill;
    pf::Ref<pf::TextLabel> Text_remainingBalls;
    pf::Ref<pf::TextLabel> Text_IslandName;
    // Shown while the island in view is locked (a padlock), saying what opens it.
    pf::Ref<pf::Object> Panel_Locked;
    pf::Ref<pf::TextLabel> Text_Locked;
    pf::Template Confetti;
    // Finishing an island is a moment: "Island complete!" and confetti over the finished island,
    // looked at for Island_Complete_Time seconds before the row slides to the next.
    pf::Ref<pf::Object> Panel_Island_Complete;
    float Island_Complete_Time = 2.0f;
    // The harvest: the screen layer the coin pictures fly on, the coin counter they fly to, the
    // coin picture, and the sickle effect shown over a house being harvested.
    pf::Ref<pf::RectTransform> Coin_Images_Parent;
    pf::Ref<pf::RectTransform> CoinTarget;
    pf::Template Coins_Image;
    pf::Template SickleParent;
    // The notifier list: one entry (an Item) per island built from Item_Template under
    // Item_Parent, showing that island's picture.
    std::vector<std::string> Island_Sprites;
    pf::Template Item_Template;
    pf::Ref<pf::Object> Item_Parent;
    std::vector<pf::Ref<pf::Object>> Island_Notifiers;
    // The home screen's marks: shown while some tree is ripe (mark and big panel), or not.
    pf::Ref<pf::Object> Image_Exclamation;
    pf::Ref<pf::Object> Panel_Small;
    pf::Ref<pf::Object> Panel_Big;
    bool isMovingIslands = false;
    float Initial_Amount = 0;
    int32_t Island_Infront = 0;

    // Seconds after the screen starts before it is set up, by which time every island knows
    // its number.
    static constexpr double Setup_Delay = 0.1;
    static constexpr double Tree_Check_Interval = 0.3;

    void Increase_Filler();
    void OpenNextIsland(Island& island);
    void HouseMaxed(Island& island);
    void Activate_Islands();
    void Activate_Island_BGs(int32_t n);
    void Set_Island_Value(const Island& island);
    float Get_Island_Value(const Island& island) const;
    int32_t Return_Number_Of_This_Island(const Island* island) const;
    void Move_Islands(bool Skip_Time, int32_t Island_Number);
    void Update_Buttons_Activation();
    void UpDateUI();
    void Play_Confetti(pf::Object& at);
    void Celebrate_Island(Island& island);

    // Browsing: the row slides one island along; building still goes to Current_Island.
    void MoveIsland_Forward();
    void MoveIsland_Backward();
    // Brings island n into view at once (a notifier's jump).
    void Jump_To_Island(int32_t n);
    // Whether browsing is held (the arrows hidden, their presses ignored).
    bool Browsing_Held() const;

    // Ripe trees, their notifiers and the harvest panel (Island_Manager_Trees.cpp).
    void CheckForHarvestCompletion();
    void Check_ForCompleteTrees();
    void Create_All_Notifiers();
    // A tree of `island` has just ripened.
    void NotifyCompletion(Island& island);
    // Harvests the first ripe tree of the island in view, if any.
    void Harvest();
    static constexpr double Sickle_Interval = 0.5;
    static constexpr int Sickle_Sounds = 4;
    static constexpr double Harvest_Delay = 2.0;

    int32_t Island_Count() const { return int32_t(Islands.size()); }
    // "Finish Palm Cove to open": what opens island n (empty for an open island).
    std::string Locked_Text(int32_t n) const;
    Island* Island_At(int32_t n) const;

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void Set_Up();
    void Repair_Finished_Island();
};

}  // namespace game

#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Chip_Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/Jar_Data.h"

namespace game {

class Grid_Tile;
struct Chip_Level_Data;
struct Fruits_Images;
struct Single_Level_Data;

// The level's goal jars: shown large in a pop-up at level start, then flown to the top of the
// screen; every vanished run fills the jars that take its colour, and the level passes when
// all of them are full. Keeps Level_Manager's level score equal to the jars' progress.
class All_Jars_References : public pf::Component {
public:
    static pf::Ref<All_Jars_References> instance;

    pf::Ref<pf::Object> Jar_1_Parent;
    pf::Ref<pf::Object> Jar_2_Parent;
    pf::Ref<pf::Object> Jar_3_Parent;
    pf::Ref<pf::Object> Image_Popup;
    std::vector<Jar_Data> Jar_1;  // 1 entry
    std::vector<Jar_Data> Jar_2;  // 2 entries
    std::vector<Jar_Data> Jar_3;  // 3 entries
    std::shared_ptr<const game::Fruits_Images> Fruits_Images;
    std::shared_ptr<const game::Chip_Level_Data> Chip_Level_Data;
    pf::Ref<pf::Text> Text_LevelNumber;
    pf::Ref<pf::Text> Text_LevelNumber_ForLevel;
    pf::Ref<pf::Object> BG_Container;
    // The goal in words on the level-start pop-up, and the run length it names.
    pf::Ref<pf::Text> Text_Goal;
    int32_t Run_Length = 10;
    std::array<int32_t, 3> total_Score{};
    std::array<int32_t, 3> current_Score{};
    float duration = 1.8f;

    // Seconds the jars stay in the pop-up, and their flight to their place.
    static constexpr double Popup_Seconds = 3.0;
    static constexpr float Flight_Seconds = 1.0f;

    // "Stack 10 of a colour to fill the jar" and its kin, for a level's jars.
    static std::string Goal_Text(const game::Single_Level_Data& level, int32_t runLength);

    void Set_Data();
    void Set_Popup();
    void Move_Jar();
    void Check_Data(game::Chip_Color chip_Color, int32_t amount);
    void Check_Jar_1(game::Chip_Color chip_Color, int32_t amount);
    void Check_Jar_2(game::Chip_Color chip_Color, int32_t amount);
    void Check_Jar_3(game::Chip_Color chip_Color, int32_t amount);
    void Handle_Jar_1();
    void Handle_Jar_2();
    void Handle_Jar_3();

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The single jar is counting up: the level score is 0 until the count-up ends.
    bool Counting_Up() const { return countUp_.isActive(); }

private:
    const game::Single_Level_Data& Level() const;
    void Handle_Jars(std::vector<Jar_Data>& layout);
    void Check_Jars(std::vector<Jar_Data>& layout, game::Chip_Color chip_Color, int32_t amount);
    void Count_Up(int32_t amount, float seconds, bool allChips);
    void Show_Fill(Jar_Data& jar, int slot);
    void Pass();

    // The single jar's running count-up and the value it runs to: a completion arriving while
    // it runs adds to that value instead of starting from the half-counted one.
    pf::TweenHandle countUp_;
    int32_t countUpEnd_ = 0;
};

}  // namespace game

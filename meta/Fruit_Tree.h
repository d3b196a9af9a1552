#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/material/Renderer.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"
#include "platform/ui/RectTransform.h"

namespace game {

class Island_Manager;
class Island;
class House;
class Coin_Manager;

// The fruit tree of a finished house. It ripens on the wall clock: the moment of its last
// harvest is stored under treeID as local "yyyy-MM-dd HH:mm:ss", and once more than
// DefaultTreeHarvestTimeInMinutes have passed its apples show and the island manager is told.
// Until then a countdown floats above it. A harvest lifts the apples, turns each into a coin
// picture that flies to the coin counter, and starts the timer again. The coins and the new
// timer are saved together as the flights launch; the counter then rises one coin per flight.
class Fruit_Tree : public pf::Component {
public:
    // The apples: every mesh part below the tree (inactive ones included) drawing a mesh whose
    // object is named appleMeshName. Collected when the tree is created.
    std::vector<pf::Ref<pf::Renderer>> applesMeshFilters;
    pf::Ref<pf::Object> Canvas_Time;  // its first text label shows the time left
    bool IsReadyForHarvest = false;
    std::string appleMeshName = "Apple";
    std::string treeID;
    pf::Ref<game::Island_Manager> Island_Manager;
    pf::Ref<game::Island> Island;
    pf::Ref<game::House> House;
    pf::Ref<pf::RectTransform> canvasRect;
    pf::Ref<pf::RectTransform> CoinTarget;
    pf::Template Coins_Image;
    float MoveTime = 1.0f;
    float delay = 0.1f;
    std::vector<pf::Ref<pf::Object>> instantiatedObjects;

    static constexpr double Enable_Delay = 0.1;
    static constexpr double Check_Interval = 0.5;
    static constexpr float Apple_Rise_Y = 3.6f;
    static constexpr float Apple_Rise_Time = 0.5f;
    static constexpr double Coins_Delay = 0.6;
    static constexpr const char* Countdown_Format = "{0:D2}:{1:D2}:{2:D2}";

    void Check_ForActivation();
    // Seconds since the stored moment; empty when nothing is stored or it cannot be read.
    std::optional<int64_t> CheckElapsedTime();
    void SaveCurrentTime();
    // Back-dates the stored moment by the harvest time and a second, so the tree is ripe at its
    // next check.
    void GetReadyForTutorial();
    static int64_t Tutorial_Back_Date();
    void PlayFruit_Animation();
    void MoveImages();
    std::vector<pf::Ref<pf::Renderer>> FindMeshFiltersWithMeshName(const std::string& meshName) const;

    // The countdown text of `seconds` left (never below zero): hours, minutes and seconds under
    // a day ("00:59:58"), days, hours and minutes from a day on ("2d 00:59").
    static std::string Countdown_Text(int64_t seconds);
    // The text under Canvas_Time, empty when there is none.
    std::string Countdown() const;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void Show_Apples(bool on);
    void Start_Checks(double firstDelay);
    void Store_Current_Time();
    // Pays `coins` and restarts the timer in one commit of the save.
    void Restart_Timer(int32_t coins);
    void Let_Coins_Through(int32_t coins);

    // The counter this tree's paid coins are held back on, and how many have not flown yet.
    pf::Ref<game::Coin_Manager> coinsShownBy_;
    int32_t coinsHeldBack_ = 0;
};

}  // namespace game

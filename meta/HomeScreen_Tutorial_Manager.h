#pragma once
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace game {

class Fruit_Tree;

// The home screen's one-time harvest tutorial. Once a level has been passed it waits for the
// first house (house 0 of island 0) with the home buttons disabled; then it explains the tree
// timer, then the harvest notifier, makes its tree ripe at once and asks for the harvest,
// which ends it for good.
class HomeScreen_Tutorial_Manager : public pf::Component {
public:
    static pf::Ref<HomeScreen_Tutorial_Manager> Instancs;

    enum class Steps { Not_Needed, Armed, Tree_Timing, Notifier, Harvest_Prompt, Done };

    pf::Ref<pf::Object> Panel_Tutorial;
    pf::Ref<pf::Object> Panel_Home;
    pf::Ref<pf::Object> Tree_Timing;
    pf::Ref<pf::Object> Tree_Timing_Image;
    pf::Ref<pf::Button> Button_Tree_Timing_Ok;
    pf::Ref<pf::Canvas> Canvas_Tree;
    pf::Ref<pf::Object> Harvest_Notifier;
    pf::Ref<pf::Object> Harvest_Notifier_Image;
    pf::Ref<pf::Button> Button_Harvest_Notifier_Ok;
    pf::Ref<pf::Object> Harvest_Button;
    pf::Ref<pf::Object> Harvest_Button_Image;
    pf::Ref<game::Fruit_Tree> Fruit_Tree;
    // The harvest control of the last step (one of the home buttons): enabled for that step.
    pf::Ref<pf::Button> Harvest_Control;

    static constexpr double Show_Delay = 2.0;
    static constexpr float Pop_Scale = 0.35f;
    static constexpr float Pop_Time = 0.5f;
    // After the island screen has set up its houses: long enough past its own set-up delay.
    static constexpr double Resume_Check_Delay = 0.25;

    // Told when house 0 of island 0 is finished.
    virtual void HouseCompleted();
    void Clicked_OnHarvestButton();
    // The last step's harvest control: brings island 0 into view, harvests the tutorial tree
    // (ripe by then whatever the harvest time) and ends the tutorial.
    void Harvest_Tutorial_Tree();
    // From arming to the harvest: the island row stays on the tutorial's island.
    bool Holds_The_Screen() const;

    Steps Step() const { return step_; }
    static std::string Step_Name(Steps s);

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void Tree_Timing_Confirmed();
    void Notifier_Confirmed();
    void Set_Home_Buttons(bool on);
    void Resume_If_House_Finished();
    void Show_Tutorial_Island();

    Steps step_ = Steps::Not_Needed;
    bool showing_ = false;  // HouseCompleted has begun the pop-ups
};

}  // namespace game

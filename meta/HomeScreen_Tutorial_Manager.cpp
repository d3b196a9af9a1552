/*
 * Leads the player from the first finished house to a first harvest, one step at a time, with the
 * progress held in step_. start arms it, HouseCompleted opens the first pop-up, and each confirm
 * handler closes one pop-up and opens the next. The confirm handlers and Harvest_Tutorial_Tree
 * return unless step_ is the one they belong to, so a repeated or late call changes nothing. The
 * end is stored through PP, and a later start then goes straight to Done.
 */
#include "meta/HomeScreen_Tutorial_Manager.h"

#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "meta/Fruit_Tree.h"
#include "meta/House.h"
#include "meta/Island.h"
#include "meta/Island_Manager.h"
#include "platform/object/Object.h"
#include "platform/tween/Tween.h"

namespace game {

pf::Ref<HomeScreen_Tutorial_Manager> HomeScreen_Tutorial_Manager::Instancs;

namespace {

void Set_Active(const pf::Ref<pf::Object>& o, bool on) {
    if (o) o->setActive(on);
}

void Click_Sound() {
    if (auto s = Sound_Manager::instance) s->PlayOneShot(s->ButtonPressed, 1);
}

}  // namespace

std::string HomeScreen_Tutorial_Manager::Step_Name(Steps s) {
    switch (s) {
        case Steps::Not_Needed: return "not needed";
        case Steps::Armed: return "armed";
        case Steps::Tree_Timing: return "tree timing";
        case Steps::Notifier: return "notifier";
        case Steps::Harvest_Prompt: return "harvest prompt";
        case Steps::Done: return "done";
    }
    return "";
}

void HomeScreen_Tutorial_Manager::awake() {
    Instancs = this;
}

void HomeScreen_Tutorial_Manager::onDestroy() {
    // Another manager may have put itself here in its awake before this one is destroyed, so the
    // reference is cleared only while it still points to this one.
    if (Instancs.get() == this) Instancs.reset();
}

void HomeScreen_Tutorial_Manager::start() {
    if (PP::TreeTurialPlayed() == 1) {
        step_ = Steps::Done;
        return;
    }
    // At level 0 the step stays Not_Needed: the home buttons are left alone, no listener is added,
    // and HouseCompleted returns at its first check.
    if (PP::CurrentLevel() == 0) return;
    step_ = Steps::Armed;
    Set_Home_Buttons(false);
    if (auto manager = Island_Manager::Instance) manager->Update_Buttons_Activation();
    if (Button_Tree_Timing_Ok) Button_Tree_Timing_Ok->addListener(life(), [this] { Tree_Timing_Confirmed(); });
    if (Button_Harvest_Notifier_Ok)
        Button_Harvest_Notifier_Ok->addListener(life(), [this] { Notifier_Confirmed(); });
    // A game closed between the first house and the tutorial's harvest would come back with the
    // home buttons disabled and nothing to lead on: start the tutorial over in that case.
    invoke(
        Resume_Check_Delay, [this] { Resume_If_House_Finished(); }, pf::TimeKind::Real);
}

void HomeScreen_Tutorial_Manager::Resume_If_House_Finished() {
    // showing_ is tested besides the step because HouseCompleted leaves step_ at Armed until
    // Show_Delay has passed. If house 0 is finished 0.1 seconds after start, this check at 0.25
    // seconds still finds Armed, and only showing_ keeps a second set of pop-ups from being
    // scheduled.
    if (showing_ || step_ != Steps::Armed) return;
    auto manager = Island_Manager::Instance;
    Island* first = manager ? manager->Island_At(0) : nullptr;
    if (!first || first->Houses.empty() || !first->Houses[0] || !first->Houses[0]->HouseCompleted) return;
    HouseCompleted();
}

void HomeScreen_Tutorial_Manager::Set_Home_Buttons(bool on) {
    if (!Panel_Home) return;
    for (pf::Button* b : Panel_Home->getComponentsInChildren<pf::Button>(true)) b->interactable = on;
}

bool HomeScreen_Tutorial_Manager::Holds_The_Screen() const {
    return step_ == Steps::Armed || step_ == Steps::Tree_Timing || step_ == Steps::Notifier ||
           step_ == Steps::Harvest_Prompt;
}

void HomeScreen_Tutorial_Manager::Show_Tutorial_Island() {
    auto manager = Island_Manager::Instance;
    // An island already in front needs no jump.
    if (manager && manager->Island_Infront != 0) manager->Jump_To_Island(0);
}

void HomeScreen_Tutorial_Manager::HouseCompleted() {
    // Only an armed tutorial starts: before a level is passed there is no harvest to lead to.
    if (step_ != Steps::Armed || PP::TreeTurialPlayed() == 1 || showing_) return;
    showing_ = true;
    invoke(
        Show_Delay,
        [this] {
            Show_Tutorial_Island();
            step_ = Steps::Tree_Timing;
            Set_Active(Panel_Tutorial, true);
            Set_Active(Tree_Timing, true);
            if (Tree_Timing_Image) {
                // The callback holds its own reference and tests it, since the button may be gone
                // when the pop ends. The button appears only then, so the step cannot be confirmed
                // through it while the image is still growing.
                pf::Ref<pf::Button> ok = Button_Tree_Timing_Ok;
                world()
                    .service<pf::Tweens>()
                    .scale(*Tree_Timing_Image, Pop_Scale, Pop_Time)
                    .owner(life())
                    .onComplete([ok] {
                        if (ok) ok->gameObject().setActive(true);
                    });
            }
            // Raises the tree's canvas while its timer is being explained; Tree_Timing_Confirmed
            // puts it back to 0.
            if (Canvas_Tree) Canvas_Tree->sortingOrder = 1;
        },
        pf::TimeKind::Real);
}

void HomeScreen_Tutorial_Manager::Tree_Timing_Confirmed() {
    if (step_ != Steps::Tree_Timing) return;
    // step_ changes only when the shrinking has ended, so the check above would let a second press
    // through for half a second. Hiding the button at once prevents that.
    if (Button_Tree_Timing_Ok) Button_Tree_Timing_Ok->gameObject().setActive(false);
    if (Canvas_Tree) Canvas_Tree->sortingOrder = 0;
    auto after = [this] {
        Click_Sound();
        Set_Active(Tree_Timing, false);
        Set_Active(Harvest_Notifier, true);
        step_ = Steps::Notifier;
        if (!Harvest_Notifier_Image) return;
        // The pop starts from nothing: without this the image would grow or shrink from whatever
        // scale it was left with.
        Harvest_Notifier_Image->transform().setLocalScale(glm::vec3(0));
        world().service<pf::Tweens>().scale(*Harvest_Notifier_Image, Pop_Scale, Pop_Time).owner(life());
    };
    // Without an image there is no tween whose end could carry the tutorial on, so the next step
    // is taken directly.
    if (!Tree_Timing_Image) return after();
    world().service<pf::Tweens>().scale(*Tree_Timing_Image, 0.0f, Pop_Time).owner(life()).onComplete(after);
}

void HomeScreen_Tutorial_Manager::Notifier_Confirmed() {
    if (step_ != Steps::Notifier) return;
    if (Button_Harvest_Notifier_Ok) Button_Harvest_Notifier_Ok->gameObject().setActive(false);
    auto after = [this] {
        Click_Sound();
        Set_Active(Harvest_Notifier, false);
        Set_Active(Harvest_Button, true);
        step_ = Steps::Harvest_Prompt;
        // Set_Home_Buttons(false) in start disabled this control along with the other home
        // buttons; it alone is enabled again for this step.
        if (Harvest_Control) Harvest_Control->interactable = true;
        if (Fruit_Tree) Fruit_Tree->GetReadyForTutorial();
        if (!Harvest_Button_Image) return;
        Harvest_Button_Image->transform().setLocalScale(glm::vec3(0));
        world().service<pf::Tweens>().scale(*Harvest_Button_Image, Pop_Scale, Pop_Time).owner(life());
    };
    if (!Harvest_Notifier_Image) return after();
    world().service<pf::Tweens>().scale(*Harvest_Notifier_Image, 0.0f, Pop_Time).owner(life()).onComplete(after);
}

void HomeScreen_Tutorial_Manager::Harvest_Tutorial_Tree() {
    if (step_ != Steps::Harvest_Prompt) return;
    // Whatever is in view and however long the harvest time, the harvest is the tutorial tree's.
    Show_Tutorial_Island();
    // Back-dating the stored moment only makes the tree ripe at its next check, so the check is
    // run here by hand. Both have to come before the manager's harvest below, which would
    // otherwise meet an unripe tree.
    if (Fruit_Tree && !Fruit_Tree->IsReadyForHarvest) {
        Fruit_Tree->GetReadyForTutorial();
        Fruit_Tree->Check_ForActivation();
    }
    if (auto manager = Island_Manager::Instance) manager->Harvest();
    Clicked_OnHarvestButton();
}

void HomeScreen_Tutorial_Manager::Clicked_OnHarvestButton() {
    Set_Home_Buttons(true);
    PP::TreeTurialPlayed(1);
    Set_Active(Panel_Tutorial, false);
    // Set before the manager updates its buttons, so that Holds_The_Screen already answers false
    // during that call.
    step_ = Steps::Done;
    if (auto manager = Island_Manager::Instance) manager->Update_Buttons_Activation();
}

}  // namespace game

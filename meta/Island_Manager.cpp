/*
 * Turns the stored open flags of the islands into what is on screen, and moves building on to the
 * next island when one is finished. Set_Up runs once, shortly after start: it reads the flags,
 * repairs them, records the starting ball count, then places the row. Later each fill goes to the
 * island at Current_Island, while arrows, name and locked notice follow Island_Infront, which
 * browsing may move elsewhere. isMovingIslands is shared by slides and the finishing moment, and
 * blocks filling while set.
 */
#include "meta/Island_Manager.h"

#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "meta/ButtonHold.h"
#include "meta/Panel_Manager.h"
#include "platform/object/Object.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"

namespace game {

pf::Ref<Island_Manager> Island_Manager::Instance;

void Island_Manager::awake() {
    // The position in this list is the island's number everywhere: it picks the store key,
    // background, banner and place in the row.
    Instance = this;
    Islands.clear();
    for (Island* i : gameObject().getComponentsInChildren<Island>(true)) Islands.emplace_back(i);
}

void Island_Manager::onDestroy() {
    // Another manager may have taken over Instance already; only the one still registered clears
    // it.
    if (Instance.get() == this) Instance.reset();
}

void Island_Manager::start() {
    invoke(
        Setup_Delay, [this] { Set_Up(); }, pf::TimeKind::Real);
}

void Island_Manager::Set_Up() {
    Activate_Islands();
    Repair_Finished_Island();
    // Taken before Move_Islands, whose call to UpDateUI divides by it to fill the bar.
    Initial_Amount = float(PP::PlayerBalls());
    Move_Islands(true, Current_Island);
    UpDateUI();
    Update_Buttons_Activation();
    Create_All_Notifiers();
    invokeRepeating(
        "Check_ForCompleteTrees", Tree_Check_Interval, Tree_Check_Interval,
        [this] { Check_ForCompleteTrees(); }, pf::TimeKind::Real);
}

Island* Island_Manager::Island_At(int32_t n) const {
    return n >= 0 && n < Island_Count() ? Islands[size_t(n)].get() : nullptr;
}

int32_t Island_Manager::Return_Number_Of_This_Island(const Island* island) const {
    for (size_t i = 0; i < Islands.size(); ++i)
        if (Islands[i].get() == island) return int32_t(i);
    // -1 marks an island outside the list; OpenNextIsland and NotifyCompletion test for it.
    return -1;
}

float Island_Manager::Get_Island_Value(const Island& island) const {
    // An island whose flag was never written reads 0, which counts as locked; 1 means open.
    return PP::store().getFloat(PP::Island_Key(Return_Number_Of_This_Island(&island)), 0);
}

void Island_Manager::Set_Island_Value(const Island& island) {
    PP::store().setFloat(PP::Island_Key(Return_Number_Of_This_Island(&island)), 1.0f);
}

// The last open island wins: flags 1, 1, 0 leave Current_Island at 1. It also resets
// Island_Infront and the background, so any browsed view is given up. The first island is marked
// open on each call, so a fresh store still has somewhere to build.
void Island_Manager::Activate_Islands() {
    if (Island* first = Island_At(0)) Set_Island_Value(*first);
    for (int32_t n = 0; n < Island_Count(); ++n) {
        Island* island = Island_At(n);
        if (!island) continue;
        const float v = Get_Island_Value(*island);
        island->Activate_Houses();
        if (v == 1.0f) {
            Current_Island = n;
            Island_Infront = n;
            Activate_Island_BGs(n);
        }
    }
}

void Island_Manager::Repair_Finished_Island() {
    // An update that takes a house away, or appends an island after the last one was finished,
    // can leave the island under construction with nothing to build and nothing opened after
    // it: open the next island, or call building done on the last.
    bool changed = false;
    // Several finished islands in a row are passed one per turn, as Activate_Islands moves
    // Current_Island on after each opening. The island count bounds the turns.
    for (int32_t guard = 0; guard < Island_Count(); ++guard) {
        Island* current = Island_At(Current_Island);
        if (!current || !current->All_Built()) break;
        Island* next = Island_At(Current_Island + 1);
        if (!next) {
            if (PP::IslandHouses_Maxed() != 1) {
                PP::IslandHouses_Maxed(1);
                changed = true;
            }
            break;
        }
        pf::StoreBatch repair(PP::store());
        Set_Island_Value(*next);
        // The mark may remain from when this island was the last one; UpDateUI takes any value but
        // 0 as nothing left to build.
        if (PP::IslandHouses_Maxed() != 0) PP::IslandHouses_Maxed(0);
        changed = true;
        Activate_Islands();
    }
    if (!changed) return;
    world().log().warning("Island progress repaired: the island being built had every house finished.");
    // The panels are checked again because the repair may have changed whether there are houses
    // left to build.
    if (auto panels = Panel_Manager::instance) panels->Check_For_Panel_Activation();
}

void Island_Manager::Activate_Island_BGs(int32_t n) {
    for (auto& bg : Islands_BGs)
        if (bg) bg->setActive(false);
    if (n >= 0 && size_t(n) < Islands_BGs.size() && Islands_BGs[size_t(n)])
        Islands_BGs[size_t(n)]->setActive(true);
    // An island without a banner name keeps the picture set before.
    if (Island_Banner_Image && n >= 0 && size_t(n) < Islands_Banner_Names.size())
        Island_Banner_Image->sprite = Islands_Banner_Names[size_t(n)];
}

void Island_Manager::Increase_Filler() {
    // Balls are not spent while the row slides or a finished island is being celebrated.
    if (isMovingIslands) return;
    if (Island* island = Island_At(Current_Island)) island->Increase_Filler_Of_House([this] { UpDateUI(); });
    if (auto panels = Panel_Manager::instance) panels->Check_For_Panel_Activation();
    CheckForHarvestCompletion();
}

void Island_Manager::HouseMaxed(Island& island) {
    // Only the last island ends building for good; finishing an earlier one leaves the mark alone.
    if (Return_Number_Of_This_Island(&island) != Island_Count() - 1) return;
    PP::IslandHouses_Maxed(1);
    if (auto panels = Panel_Manager::instance) panels->Check_For_Panel_Activation();
}

void Island_Manager::Celebrate_Island(Island& island) {
    Play_Confetti(island.gameObject());
    if (!Panel_Island_Complete) return;
    Panel_Island_Complete->setActive(true);
    // The callback holds its own reference and tests it, since the panel may be gone when the
    // delay ends.
    pf::Ref<pf::Object> panel = Panel_Island_Complete;
    invoke(
        double(Jump_Duration + Island_Complete_Time),
        [panel] {
            if (panel) panel->setActive(false);
        },
        pf::TimeKind::Real);
}

// Marks the end of building if this is the last island, celebrates, then opens island n + 1 if
// there is one. The store is updated at once, but the view waits: with the default times the slide
// starts after 0.5 + 2.0 = 2.5 seconds.
void Island_Manager::OpenNextIsland(Island& island) {
    HouseMaxed(island);
    const int32_t n = Return_Number_Of_This_Island(&island);
    Celebrate_Island(island);
    if (n < 0 || n + 1 >= Island_Count()) return;
    if (auto s = Sound_Manager::instance) s->PlayOneShot(s->New_IslandUnlocked, 1);
    Set_Island_Value(*Island_At(n + 1));
    if (auto hold = ButtonHold::Instance) {
        hold->pointerDown = false;
        hold->holdStarted = false;
    }
    // Makes the new island the current one, and so also shows its background, which the call below
    // has to undo.
    Activate_Islands();
    // The finished island stays in view, under its own sky, for its moment; nothing is built
    // meanwhile.
    Activate_Island_BGs(n);
    // Set here, ahead of the slide, so the waiting time blocks filling and browsing too;
    // Move_Islands clears it when the slide ends.
    isMovingIslands = true;
    invoke(
        double(Jump_Duration + Island_Complete_Time),
        [this] {
            Activate_Island_BGs(Current_Island);
            Move_Islands(false, Current_Island);
        },
        pf::TimeKind::Real);
}

void Island_Manager::Move_Islands(bool Skip_Time, int32_t Island_Number) {
    const float duration = Skip_Time ? 0.0f : Island_Move_Time;
    isMovingIslands = true;
    UpDateUI();
    pf::Ref<Island_Manager> self(this);
    // Island n is in view when the row stands at minus n gaps: with a gap of 10, island 2 needs x
    // = -20.
    world()
        .service<pf::Tweens>()
        .moveX(gameObject(), -(Island_Move_Gap * float(Island_Number)), duration)
        .onComplete([self, Skip_Time] {
            if (!self) return;
            // Confetti greets the island only after a visible slide, not when the row is placed at
            // setup.
            if (!Skip_Time)
                if (Island* current = self->Island_At(self->Current_Island))
                    self->Play_Confetti(current->gameObject());
            self->isMovingIslands = false;
        });
    Update_Buttons_Activation();
}

void Island_Manager::Play_Confetti(pf::Object& at) {
    if (!Confetti) return;
    pf::Object& burst = world().instantiate(Confetti, nullptr);
    burst.transform().setPosition(at.transform().position());
    burst.transform().setRotation(at.transform().rotation());
}

// Hiding the arrows at the ends is what keeps Island_Infront in range, as Browse does not check
// it. With 4 islands the forward arrow goes at island 3, since 3 + 1 equals the count.
void Island_Manager::Update_Buttons_Activation() {
    const bool held = Browsing_Held();
    if (Button_Backward) Button_Backward->setActive(!held && Island_Infront != 0);
    if (Button_Forward) Button_Forward->setActive(!held && Island_Infront + 1 != Island_Count());
    if (Text_IslandName)
        if (Island* inView = Island_At(Island_Infront)) Text_IslandName->text = inView->Island_Name;
    const std::string locked = Locked_Text(Island_Infront);
    if (Text_Locked) Text_Locked->text = locked;
    // An empty text means the island is open, so the text alone decides whether the padlock shows.
    if (Panel_Locked) Panel_Locked->setActive(!locked.empty());
}

std::string Island_Manager::Locked_Text(int32_t n) const {
    const Island* island = Island_At(n);
    if (!island || Get_Island_Value(*island) == 1.0f) return {};
    // Islands open in order: the one before it opens it.
    const Island* before = Island_At(n - 1);
    return before ? "Finish " + before->Island_Name + " to open" : "Locked";
}

void Island_Manager::UpDateUI() {
    const int32_t balls = PP::PlayerBalls();
    if (Island* current = Island_At(Current_Island))
        if (auto* idle = current->gameObject().getComponent<pf::TweenAnimation>()) {
            // The idle animation rests while there is a ball to spend and a house to build, and
            // plays otherwise.
            if (balls >= 1 && PP::IslandHouses_Maxed() == 0)
                idle->pause();
            else
                idle->play();
        }
    // With no balls to start from the bar shows empty (the build face is not offered then).
    auto share = [this] { return Initial_Amount > 0 ? float(PP::PlayerBalls()) / Initial_Amount : 0.0f; };
    if (Image_To_Fill) {
        pf::Ref<pf::Image> bar = Image_To_Fill;
        world()
            .service<pf::Tweens>()
            .floatTo(
                life(), [bar] { return bar ? bar->fillAmount() : 0.0f; },
                [bar](float v) {
                    if (bar) bar->setFillAmount(v);
                },
                share(), 0.1f)
            .onComplete([bar, share] {
                // Balls may have been spent during the 0.1 seconds of the tween, so the bar ends
                // on a freshly computed share, not the target fixed at its start.
                if (bar) bar->setFillAmount(share());
            });
    }
    if (Text_remainingBalls) Text_remainingBalls->text = std::to_string(balls);
}

}  // namespace game

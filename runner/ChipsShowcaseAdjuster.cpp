/*
 * Shows the stacks collected in a run and lets the player tap them on or off. When the run
 * completes, the generator's Chips_Sets are copied and one display stack is built for each set
 * that can be shown; with no sets, control goes back home. A tap flips the active state of the
 * Chip_Stack object inside a display stack. Set_Pref then writes the sets of the stacks still
 * active back to the generator, so it has to run after the player's choices and before the
 * generator's sets are used.
 */
#include "runner/ChipsShowcaseAdjuster.h"

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "core/Game_Controller.h"
#include "core/Sound_Manager.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/object/World.h"
#include "platform/physics/Physics.h"

namespace game {

void ChipsShowcaseAdjuster::onEnable() {
    for (auto& s : Chip_Stacks)
        if (s) world().destroy(s.get());
    Chip_Stacks.clear();
    // subscribed_ keeps repeated enabling from adding a second subscription, which would build
    // every stack twice.
    if (auto hub = Game_Controller::instance; hub && !subscribed_) {
        subscription_ = hub->OnRunnerCompleted.subscribe(life(), [this] { OnRunnerCompleted(); });
        subscribed_ = true;
    }
}

void ChipsShowcaseAdjuster::onDisable() {
    if (auto hub = Game_Controller::instance; hub && subscribed_) hub->OnRunnerCompleted.unsubscribe(subscription_);
    // Cleared even when the hub is gone, so the next enable can subscribe to whichever hub exists
    // then.
    subscribed_ = false;
}

void ChipsShowcaseAdjuster::OnRunnerCompleted() {
    auto generator = Chip_Stack_Generator::Instance;
    Chips_Sets = generator ? generator->Chips_Sets : std::vector<std::string>{};
    if (Chips_Sets.empty()) {
        // Nothing to show: back to the board, after a word when the scene has one.
        if (!Panel_NoStacks) {
            if (auto hub = Game_Controller::instance) hub->Home();
            return;
        }
        Panel_NoStacks->setActive(true);
        // The panel and the hub are checked again inside the callback because either may be gone
        // by the time it runs.
        invoke(No_Stacks_Seconds, [this] {
            if (Panel_NoStacks) Panel_NoStacks->setActive(false);
            if (auto hub = Game_Controller::instance) hub->Home();
        });
        return;
    }
    const size_t templates = Chips_Prefabs ? Chips_Prefabs->chips.size() : 0;
    const float gap = Chips_Data ? Chips_Data->Chips_Gap : 0;
    for (const auto& set : Chips_Sets) {
        const auto colors = Runner_Set_Colors(set, templates);
        if (!colors) {
            world().log().error("ChipsShowcaseAdjuster: the runner set \"" + set +
                                "\" names a colour with no chip template; it is not shown");
            continue;
        }
        pf::Object& root = world().instantiate(Stack_ForShowcase, ChipStack_ShowArea.get());
        ChipStack = root.ref();
        chip_Stack = root.getComponentInChildren<Chip_Stack>(true);
        // Listed before the Chip_Stack check, so a root that turns out to lack one is still
        // destroyed by the next onEnable.
        Chip_Stacks.push_back(root.ref());
        if (!chip_Stack) {
            world().log().error("ChipsShowcaseAdjuster: Stack_ForShowcase has no Chip_Stack; the set is not shown");
            continue;
        }
        for (size_t j = 0; j < colors->size(); ++j) {
            // Set colours count from 1 and the templates from 0, so colour 1 takes chips[0]. With
            // a gap of 0.2 the third chip sits at y 0.4.
            pf::Object& chip =
                world().instantiate(Chips_Prefabs->chips[size_t((*colors)[j] - 1)].Chip, &chip_Stack->gameObject());
            chip.transform().setLocalPosition({0, gap * float(j), 0});
        }
        // Runs after the loop, when all the set's chips are already children of the stack.
        chip_Stack->Get_ChipsReferences();
    }
}

// What is handed back is what the show area holds now: its active stacks, in its order.
void ChipsShowcaseAdjuster::Set_Pref() {
    chip_Stacks = ChipStack_ShowArea ? ChipStack_ShowArea->getComponentsInChildren<Chip_Stack>()
                                     : std::vector<Chip_Stack*>{};
    std::vector<std::string> sets;
    for (Chip_Stack* s : chip_Stacks) sets.push_back(Runner_Set_Text(s->chip_stack));
    // Copied here first, because the next line moves sets away.
    Chips_Sets = sets;
    if (auto generator = Chip_Stack_Generator::Instance) generator->Chips_Sets = std::move(sets);
}

bool ChipsShowcaseAdjuster::Taken(const pf::Object& displayStack) {
    // The true argument includes inactive objects; without it a stack that was switched off would
    // not be found, and Toggle could not switch it back on.
    const Chip_Stack* s = displayStack.getComponentInChildren<Chip_Stack>(true);
    return s && s->gameObject().activeSelf();
}

void ChipsShowcaseAdjuster::Toggle(pf::Object& displayStack) {
    if (Chip_Stack* s = displayStack.getComponentInChildren<Chip_Stack>(true))
        s->gameObject().setActive(!s->gameObject().activeSelf());
}

pf::Object* ChipsShowcaseAdjuster::Stack_Under(glm::vec2 screen) {
    const auto hit = world().service<pf::Physics>().raycast(Camera->screenPointToRay(screen), 1000, tapMask);
    if (!hit || !hit->object) return nullptr;
    // The ray may hit a part deep inside a display stack, so a hit on any descendant counts as its
    // root, which is what pressed_ holds.
    for (auto& s : Chip_Stacks)
        if (s && (hit->object == s.get() || hit->object->isChildOf(*s))) return s.get();
    return nullptr;
}

// A stack answers a tap when the finger lifts on it, so a press that slides away (a scroll, a
// change of mind) leaves it as it was.
void ChipsShowcaseAdjuster::update() {
    if (Chip_Stacks.empty() || !Camera || !Camera->gameObject().activeInHierarchy()) {
        pressed_.reset();
        return;
    }
    auto& in = world().service<pf::Input>();
    if (in.pointerDown()) {
        // A press over the interface stores null, so lifting the finger afterwards toggles
        // nothing.
        pressed_ = in.isPointerOverUi() ? nullptr : Stack_Under(in.pointerPosition());
        pressedAt_ = in.pointerPosition();
    }
    if (!in.pointerUp()) return;
    pf::Object* stack = pressed_.get();
    // Forgotten on every release, whether or not it counts as a tap, so an old press cannot pair
    // with a later release.
    pressed_.reset();
    // The allowed slide grows with the camera's pixel width: a Tap_Slop of 0.02 at a width of 1000
    // allows 20 pixels.
    const float slop = Tap_Slop * Camera->pixelSize().x;
    // The null test must come first: Stack_Under also returns null on a miss, which would equal an
    // empty press. The raycast comes last, so it runs only for releases that pass the cheaper
    // tests.
    if (!stack || glm::distance(in.pointerPosition(), pressedAt_) > slop || Stack_Under(in.pointerPosition()) != stack)
        return;
    Toggle(*stack);
    // Taken is read after Toggle and so gives the new state: a stack just switched on plays
    // StackPicked.
    if (auto s = Sound_Manager::instance) s->PlayOneShot(Taken(*stack) ? s->StackPicked : s->StackDropped, 1);
}

}  // namespace game

/*
 * Finds ripe trees and shows them in three places: the harvest panel for the island in view, one
 * notifier per island, and the home screen's marks. IsReadyForHarvest on each tree is the single
 * source for all three. A repeating check refreshes them, NotifyCompletion gives a notifier its
 * jump when a tree ripens, and Harvest clears the flag and plays out the cutting.
 * Create_All_Notifiers has to run first, since the others look notifiers up by island number.
 */
#include <algorithm>

#include "board/Item.h"
#include "core/Sound_Manager.h"
#include "meta/Fruit_Tree.h"
#include "meta/House.h"
#include "meta/Island_Manager.h"
#include "meta/Panel_Manager.h"
#include "platform/object/Object.h"

// The fruit trees of finished houses, their notifiers and the harvest panel.

namespace game {

namespace {

bool Has_Ripe_Tree(const Island& island) {
    const auto trees = island.gameObject().getComponentsInChildren<Fruit_Tree>(true);
    return std::any_of(trees.begin(), trees.end(), [](const Fruit_Tree* t) { return t->IsReadyForHarvest; });
}

void Show_Harvest_Panel(bool on) {
    if (auto panels = Panel_Manager::instance) panels->ActivateHarvestPanel(on);
}

void Set_Active(const pf::Ref<pf::Object>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

// Sets the panel both ways, so it also hides it when the view moves to an island with nothing
// ripe, or when there is no island in view.
void Island_Manager::CheckForHarvestCompletion() {
    const Island* inView = Island_At(Island_Infront);
    Show_Harvest_Panel(inView && Has_Ripe_Tree(*inView));
}

void Island_Manager::Check_ForCompleteTrees() {
    // All notifiers are hidden first and those with a ripe tree shown again, so one whose tree was
    // harvested drops out at the next check.
    for (auto& entry : Island_Notifiers) Set_Active(entry, false);
    int count = 0;
    for (int32_t n = 0; n < Island_Count(); ++n) {
        const Island* island = Island_At(n);
        if (!island) continue;
        for (const Fruit_Tree* tree : island->gameObject().getComponentsInChildren<Fruit_Tree>(true)) {
            if (!tree->IsReadyForHarvest) continue;
            // There may be fewer notifiers than islands, as they are made one per picture; a ripe
            // tree without one still counts for the home screen's marks.
            if (size_t(n) < Island_Notifiers.size()) Set_Active(Island_Notifiers[size_t(n)], true);
            ++count;
            if (n == Island_Infront) Show_Harvest_Panel(true);
        }
    }
    Set_Active(Image_Exclamation, count > 0);
    Set_Active(Panel_Small, count == 0);
    Set_Active(Panel_Big, count > 0);
}

void Island_Manager::Create_All_Notifiers() {
    for (auto& entry : Island_Notifiers)
        if (entry) world().destroy(entry.get());
    Island_Notifiers.clear();
    if (!Item_Template) return;
    // Pictures are taken in island order, so a notifier's index is its island's number.
    for (const std::string& picture : Island_Sprites) {
        pf::Object* entry = nullptr;
        {
            pf::World::BuildScope scope(world());
            entry = &world().instantiate(Item_Template, Item_Parent.get());
        }
        if (auto* item = entry->getComponentInChildren<Item>(true)) {
            if (item->Image) item->Image->sprite = picture;
            // The click is the button's own, added once: every ripening adds another copy of
            // the jump, and a repeated notifier must still click once.
            if (item->Button)
                item->Button->addListener(life(), [] {
                    if (auto s = Sound_Manager::instance) s->PlayButtonClickSound();
                });
        }
        Island_Notifiers.push_back(entry->ref());
    }
    for (auto& entry : Island_Notifiers) Set_Active(entry, false);
}

void Island_Manager::NotifyCompletion(Island& island) {
    const int32_t n = Return_Number_Of_This_Island(&island);
    // An island without a notifier has nothing to click or show, so its ripening is left to the
    // repeating check.
    if (n < 0 || size_t(n) >= Island_Notifiers.size() || !Island_Notifiers[size_t(n)]) return;
    pf::Object& entry = *Island_Notifiers[size_t(n)];
    if (auto* item = entry.getComponentInChildren<Item>(true); item && item->Button) {
        // Copies of this listener add up over several ripenings, but each sets the same view from
        // n, so repeating the jump changes nothing.
        item->Button->addListener(life(), [this, n] {
            // The notifier panel holds the list three levels up.
            pf::Object* panel = Item_Parent.get();
            for (int up = 0; up < 3 && panel; ++up) panel = panel->parent();
            if (panel) panel->setActive(false);
            Jump_To_Island(n);
        });
    }
    entry.setActive(true);
}

// Takes one tree per call; with two ripe, the panel stays up for a second harvest.
void Island_Manager::Harvest() {
    Island* inView = Island_At(Island_Infront);
    if (!inView) return;
    Fruit_Tree* tree = nullptr;
    for (Fruit_Tree* t : inView->gameObject().getComponentsInChildren<Fruit_Tree>(false))
        if (t->IsReadyForHarvest) {
            tree = t;
            break;
        }
    if (!tree) return;

    pf::Ref<pf::Object> sickle;
    if (SickleParent) {
        glm::vec3 at = tree->transform().position();
        // The sickle appears at the finished house when the tree has one, else at the tree itself.
        if (tree->House && tree->House->House_Complete) at = tree->House->House_Complete->transform().position();
        pf::World::BuildScope scope(world());
        pf::Object& s = world().instantiate(SickleParent, nullptr);
        s.transform().setPosition(at);
        // glm takes w first, so this is the identity: no rotation.
        s.transform().setRotation(glm::quat(1, 0, 0, 0));
        sickle = s.ref();
    }
    auto cut = [] {
        if (auto s = Sound_Manager::instance) s->PlayOneShot(s->Sickle_Cutting, 1);
    };
    cut();
    // With the first cut at once, the four sounds fall at 0, 0.5, 1.0 and 1.5 seconds, all before
    // the sickle goes at 2.0.
    for (int k = 1; k < Sickle_Sounds; ++k) invoke(Sickle_Interval * k, cut, pf::TimeKind::Real);

    // Cleared before the panel check, which would otherwise still find this tree ripe, and before
    // the delay, so another press cannot pick it again.
    tree->IsReadyForHarvest = false;
    CheckForHarvestCompletion();

    // The tree and the sickle may be destroyed during the delay, so both are held by reference and
    // tested before use.
    pf::Ref<Fruit_Tree> harvested(tree);
    invoke(
        Harvest_Delay,
        [this, sickle, harvested] {
            if (sickle) world().destroy(sickle.get());
            if (harvested) harvested->PlayFruit_Animation();
        },
        pf::TimeKind::Real);
}

}  // namespace game

/*
 * Builds a complete island screen in memory for the tree tests, with a tree on each house and the
 * canvas parts that the manager fills during a harvest. The constructor puts in the hand-moved
 * clock, wires the scene, plants the trees, creates the notifier entries and runs one frame. A
 * test then writes times to the store, calls finish to open houses, and runs the world until the
 * trees have checked. Two times are in play: h.run passes game time, which drives checks and
 * animations, while ripening follows the wall clock, which moves only when a test advances it.
 */
#pragma once
#include <memory>
#include <string>

#include "board/Item.h"
#include "meta/Fruit_Tree.h"
#include "platform/camera/Camera.h"
#include "platform/clock/WallClockService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/meta/IslandFixture.h"
#include "ui/Coin_Manager.h"

namespace meta_testing {

// The island screen of Island_Screen with a fruit tree of `apples` apples on every house, the
// coin layer and counter, the notifier list, the harvest panel and the home marks, on a wall
// clock moved by hand.
struct Tree_Screen : Island_Screen {
    // Tests express stored times as offsets from this moment. Five hours back is 05:00:00 on the
    // same day, so the offsets used stay easy to read.
    static constexpr pf::LocalDateTime Start{2025, 6, 1, 10, 0, 0};

    explicit Tree_Screen(const Setup& s = Setup{}, int apples = 5) : Island_Screen(s) {
        // Done before any tree exists, so no tree can read the machine's real time.
        pf::WallClockService::of(h.world).setSource(clock);
        auto& w = h.world;
        {
            // The scope closes before Create_All_Notifiers and the first frame, so the references
            // set inside it are complete by then.
            pf::World::BuildScope scope(w);
            auto& cam = w.createObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().setPosition({0, 4, -12});
            cam.addComponent<pf::Camera>();

            auto& canvas = w.createObject("Canvas");
            canvas.addComponent<pf::Canvas>();
            auto& layer = canvas.createChild("Coin_Images_Parent");
            layer.addComponent<pf::RectTransform>().stretch();
            auto& target = layer.createChild("CoinTarget");
            target.addComponent<pf::RectTransform>().set({0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {100, 100});
            coins = &canvas.createChild("Coins").addComponent<game::Coin_Manager>();
            coins->Text_Coins = &canvas.createChild("Text_Coins").addComponent<pf::Text>();
            manager->Coin_Images_Parent = layer.getComponent<pf::RectTransform>();
            manager->CoinTarget = target.getComponent<pf::RectTransform>();
            // A template is a name with a function that adds the parts to a new object. The coin
            // needs a rectangle and a picture; the sickle below needs no parts.
            manager->Coins_Image = {"Coin", [](pf::Object& o) {
                                        o.addComponent<pf::RectTransform>().sizeDelta = {40, 40};
                                        o.addComponent<pf::Image>();
                                    }};
            manager->SickleParent = {"Sickle", [](pf::Object&) {}};

            // The notifier panel holds its list three levels above the entries' parent.
            auto& panel = canvas.createChild("Panel_Notifiers");
            notifierPanel = &panel;
            auto& parent = panel.createChild("Frame").createChild("Scroll").createChild("Item_Parent");
            manager->Item_Parent = parent.ref();
            manager->Item_Template = {"Item", [](pf::Object& o) {
                                          auto& item = o.addComponent<game::Item>();
                                          item.Image = &o.createChild("Image").addComponent<pf::Image>();
                                          item.Button = &o.createChild("Button").addComponent<pf::Button>();
                                      }};
            // One sprite per island, named by index, so a test can tell which island an entry
            // stands for.
            for (int n = 0; n < manager->Island_Count(); ++n)
                manager->Island_Sprites.push_back("island_" + std::to_string(n));
            manager->Image_Exclamation = w.createObject("Image_Exclamation").ref();
            manager->Panel_Small = w.createObject("Panel_Small").ref();
            manager->Panel_Big = w.createObject("Panel_Big").ref();
            auto& harvest = w.createObject("Panel_Harvest");
            // Starts hidden, so a test that finds it active knows the game showed it.
            harvest.setActive(false);
            game::Panel_Manager::instance->Panel_Harvest = harvest.ref();

            // Houses on locked islands get a tree too, which lets tests prove that such a tree
            // stays idle.
            for (int n = 0; n < manager->Island_Count(); ++n)
                for (int k = 0; k < island(n).House_Count(); ++k) Add_Tree(house(n, k).gameObject(), apples);
        }
        // Needs the entry template, its parent and the sprites set above. The entries it makes are
        // what notifier() reads.
        manager->Create_All_Notifiers();
        h.frames(1);
    }

    static void Add_Tree(pf::Object& houseObject, int apples) {
        auto& o = houseObject.createChild("Tree");
        for (int a = 0; a < apples; ++a) {
            auto& apple = o.createChild("Apple");
            // Apples stand 0.1 apart, at x = 0 to 0.4 for five of them, so each has its own rest
            // position and a test can notice if two were swapped after a harvest.
            apple.transform().setLocalPosition({0.1f * float(a), 1.5f, 0});
            apple.addComponent<pf::Renderer>().mesh = pf::MeshKind::Sphere;
        }
        // Not apples: a differently named part, and an empty mesh under the apple's name.
        o.createChild("Leaves").addComponent<pf::Renderer>().mesh = pf::MeshKind::Sphere;
        o.createChild("Apple").addComponent<pf::Renderer>().mesh = pf::MeshKind::None;
        auto& canvas = o.createChild("Canvas_Time");
        canvas.createChild("Text_Time").addComponent<pf::WorldText>();
        auto& tree = o.addComponent<game::Fruit_Tree>();
        tree.Canvas_Time = canvas.ref();
    }

    // Dereferences the search result, so the house must carry a tree; the constructor gives one to
    // each.
    game::Fruit_Tree& tree(int n, int k) {
        return *house(n, k).gameObject().getComponentInChildren<game::Fruit_Tree>(true);
    }
    // Marks houses finished in the store and shows the islands again, as a new visit would.
    void finish(int n, int houses) {
        // The value 1000 is far above the small prices used by the tree tests, so the first
        // `houses` houses count as complete; the others keep what the store holds. Trees react
        // only at their next check, so run the world afterwards.
        h.store->setFloat(game::PP::Island_Key(n), 1);
        for (int k = 0; k < houses; ++k) h.store->setInt(game::PP::Island_House_Key(n, k), 1000);
        manager->Activate_Islands();
    }
    // Counts each apple's own active flag, not whether its parents are active, and skips
    // references that are empty.
    int applesShown(int n, int k) {
        int shown = 0;
        for (auto& a : tree(n, k).applesMeshFilters)
            if (a && a->gameObject().activeSelf()) ++shown;
        return shown;
    }
    // An empty reference counts as not active.
    bool active(const pf::Ref<pf::Object>& o) { return o && o->activeSelf(); }
    bool harvestPanel() { return active(game::Panel_Manager::instance->Panel_Harvest); }
    bool notifier(int n) { return active(manager->Island_Notifiers[size_t(n)]); }
    std::string stored(const std::string& key) { return h.store->getString(key); }

    // Built before the constructor body runs, which hands it to the clock service. Fixture and
    // service share the one object, so advancing it here changes the time the trees see.
    std::shared_ptr<pf::FakeWallClock> clock = std::make_shared<pf::FakeWallClock>(Start);
    game::Coin_Manager* coins = nullptr;
    pf::Object* notifierPanel = nullptr;
};

}  // namespace meta_testing

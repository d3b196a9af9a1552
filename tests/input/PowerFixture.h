/*
 * Sets up a running board world in which power-ups can be tried without loading a scene. The base
 * fixture lays out the board and the offering, and the constructor then adds its own input
 * manager, the store with widgets built in code and, if asked, ads. What the store and the hub
 * report ends in plain vectors and counters on the fixture, which a test reads after it acts.
 * Construction runs the world for a frame, or longer with ads, and then drops what start-up
 * recorded, so a test begins with an empty sound recording and empty call lists.
 */
#pragma once
// The offering fixture with the board scene's full input (power-up modes, ad-tile tap, swipe),
// the power-up store with its buttons and badges, and optionally an ads manager over the test
// network.
//
//   input_testing::PowerFixture f(Row_Layout(), {.ads = true});
//   game::PP::PlayerCash(60);
//   f.store->Button_HandFeature->click();
#include <memory>
#include <string>
#include <vector>

#include "input/Input_Manager.h"
#include "input/PowerUpManager.h"
#include "platform/clock/WallClock.h"
#include "platform/clock/WallClockService.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "tests/support/Quiet_Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/MediationManager.h"
#include "tests/input/OfferingFixture.h"

namespace input_testing {

// Declared outside PowerFixture because the member defaults of a nested struct can't be used yet
// in a default argument of the enclosing class, as the constructor's `s = {}` needs.
struct PowerSetup {
    int level = 0;
    bool ads = false;
};

struct PowerFixture : OfferingFixture {
    using Setup = PowerSetup;

    // Plain pointers into objects the world holds. `ads` and `net` stay null unless the setup asks
    // for ads.
    game::Input_Manager* features = nullptr;
    game::PowerUpManager* store = nullptr;
    game::MediationManager* ads = nullptr;
    pf::sdk::TestAdsNetwork* net = nullptr;
    // One entry per call, with the six flags in argument order.
    std::vector<std::vector<bool>> panelCalls;  // Turn_Panels_On_Off
    std::vector<bool> coinPanelCalls;           // Show_CoinPanel
    int coinRefreshes = 0;                      // Update_Coins
    int hammerEvents = 0, handEvents = 0, rotations = 0;

    // Keeps the base from making an input manager of its own, since the constructor adds one and
    // points the inherited `input` at it.
    static Options Without_Input(int level) {
        Options o;
        o.level = level;
        o.withInput = false;
        return o;
    }

    explicit PowerFixture(std::string_view layout, Setup s = {})
        : OfferingFixture(layout, Without_Input(s.level)) {
        if (s.ads) {
            net = &testing_support::Quiet_Ads(world, std::make_shared<pf::FakeWallClock>());
        }
        {
            // The objects are made and their fields filled inside this scope, which closes before
            // the first frame runs.
            pf::World::BuildScope scope(world);
            auto& inObject = world.createObject("Input_Manager");
            features = &inObject.addComponent<game::Input_Manager>();
            features->stackLayerMask = pf::layerBit(kStackLayer);
            features->gridLayerMask = pf::layerBit(game::Layout_Loader::Tile_Layer);
            features->Grid_Data = gridData;
            features->Chips_Data = offerData;
            features->Grid_Tiles = grid->Grid_Tiles_Parent;
            // Code that goes through the inherited `input` reaches this same manager.
            input = features;

            auto& storeObject = world.createObject("PowerUpManager");
            store = &storeObject.addComponent<game::PowerUpManager>();
            // Fills fields through `store`, so it has to come after the assignment above.
            Build_Widgets(storeObject);
            // The callbacks capture `this`, so the fixture must stay at one address and not be
            // copied or moved while they can still be called.
            store->Turn_Panels_On_Off = [this](bool a, bool b, bool c, bool d, bool e, bool f) {
                panelCalls.push_back({a, b, c, d, e, f});
            };
            store->Show_CoinPanel = [this](bool on) { coinPanelCalls.push_back(on); };
            store->Update_Coins = [this] { ++coinRefreshes; };

            if (s.ads) ads = &world.createObject("MediationManager").addComponent<game::MediationManager>();
        }
        // These counters are not reset at the end of the constructor, unlike the call lists and
        // the coin refreshes.
        hub->OnHammerUsed.subscribe(nullptr, [this](game::Grid_Tile*) { ++hammerEvents; });
        hub->OnHandUsed.subscribe(nullptr, [this] { ++handEvents; });
        hub->OnGridRotated.subscribe(nullptr, [this] { ++rotations; });
        world.runFrames(1);
        // `net` is set only when ads were asked for, hence the check. The extra 0.1 carries the
        // run past the load delay.
        if (s.ads) world.runFor(net->config.loadDelay + 0.1);  // the rewarded ad has loaded
        recording().clear();
        panelCalls.clear();
        coinPanelCalls.clear();
        coinRefreshes = 0;
    }

    // Each widget becomes a child of `root` named after the field that refers to it, so a test can
    // click or read it through the store.
    void Build_Widgets(pf::Object& root) {
        auto object = [&](const std::string& name) -> pf::Object& { return root.createChild(name); };
        auto button = [&](const std::string& name) {
            return pf::Ref<pf::Button>(object(name).addComponent<pf::Button>());
        };
        auto image = [&](const std::string& name) {
            return pf::Ref<pf::Image>(object(name).addComponent<pf::Image>());
        };
        auto text = [&](const std::string& name) {
            return pf::Ref<pf::Text>(object(name).addComponent<pf::Text>());
        };
        auto& p = *store;
        p.Panel_HammerFeature = object("Panel_HammerFeature").ref();
        p.Button_HammerFeature = button("Button_HammerFeature");
        p.Image_Hammer_PriceSection = image("Image_Hammer_PriceSection");
        p.Text_Hammer_Price = text("Text_Hammer_Price");
        p.Image_Hammer_RemainingPowers = image("Image_Hammer_RemainingPowers");
        p.Text_Hammer_RemainingTurns = text("Text_Hammer_RemainingTurns");
        p.Button_HammerFeature_Cross = button("Button_HammerFeature_Cross");
        p.Panel_HandFeature = object("Panel_HandFeature").ref();
        p.Button_HandFeature = button("Button_HandFeature");
        p.Image_Hand_PriceSection = image("Image_Hand_PriceSection");
        p.Text_Hand_Price = text("Text_Hand_Price");
        p.Image_Hand_RemainingPowers = image("Image_Hand_RemainingPowers");
        p.Text_Hand_RemainingTurns = text("Text_Hand_RemainingTurns");
        p.Button_HandFeature_Cross = button("Button_HandFeature_Cross");
        p.Button_RenewStackFeature = button("Button_RenewStackFeature");
        p.Image_RenewStack_PriceSection = image("Image_RenewStack_PriceSection");
        p.Text_RenewStack_Price = text("Text_RenewStack_Price");
        p.Image_RenewStack_RemainingPowers = image("Image_RenewStack_RemainingPowers");
        p.Text_RenewStack_RemainingTurns = text("Text_RenewStack_RemainingTurns");
        p.Panel_PowerUpsBuy = object("Panel_PowerUpsBuy").ref();
        p.Text_NotEnoughCoins = text("Text_NotEnoughCoins");
        // The buy panel, and the knife below, start switched off, so a test that finds one on
        // knows it was turned on later.
        p.Panel_PowerUpsBuy->setActive(false);
        p.Button_Hand_Ad = button("Button_Hand_Ad");
        p.Button_Reset_Ad = button("Button_Reset_Ad");
        p.Button_Knife_Ad = button("Button_Knife_Ad");
        p.Knife = object("Knife").ref();
        p.Knife->setActive(false);
        p.Hammer_Effect.name = "Hammer_Effect";
        // An empty builder gives the effect something callable that adds nothing to the object.
        p.Hammer_Effect.build = [](pf::Object&) {};
    }

    // One tap (press and release) at a screen point.
    void tap(glm::vec2 p) {
        press(p);
        release();
    }
    // Whether a badge or panel object shows.
    template <class W>
    static bool shown(const pf::Ref<W>& w) {
        // `if constexpr` drops the branch not taken, so a widget type needs no `activeSelf` of its
        // own and pf::Object needs no `gameObject`.
        if constexpr (std::is_same_v<W, pf::Object>)
            return w->activeSelf();
        else
            return w->gameObject().activeSelf();
    }
    // Clips played as one-shots since the recording was last cleared, in order and with repeats
    // kept. Other kinds of entry are passed over.
    std::vector<std::string> oneShots() {
        std::vector<std::string> out;
        for (auto& e : recording().entries())
            if (e.kind == pf::RecordingAudioBackend::Kind::OneShot) out.push_back(e.clip);
        return out;
    }
    int played(std::string_view clip) {
        // The comparison is made before `+=` and adds 1 for a match: clips a, b, a asked for "a"
        // give 2.
        int n = 0;
        for (auto& c : oneShots()) n += c == clip;
        return n;
    }
};

}  // namespace input_testing

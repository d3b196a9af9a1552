/*
 * Builds a small, working island screen in code, so that tests can drive Island_Manager without a
 * scene file. The constructor binds PP, stores the starting values, builds and wires the objects
 * inside one build scope, then runs past the set-up delay and clears the recorded sounds and
 * haptics, so a test starts from a settled screen with empty records. The helpers then read back
 * what the game shows, stores or plays. PP is bound for as long as the screen lives, so two
 * screens should not be alive at once.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "meta/Bullet_Pooler.h"
#include "meta/ButtonHold.h"
#include "meta/HomeScreen_Tutorial_Manager.h"
#include "meta/House.h"
#include "meta/Island.h"
#include "meta/Island_Manager.h"
#include "meta/Panel_Manager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"
#include "platform/material/Renderer.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

namespace meta_testing {

// Counts what the first finished house tells the tutorial.
class Recording_Tutorial : public game::HomeScreen_Tutorial_Manager {
public:
    int calls = 0;
    void HouseCompleted() override { ++calls; }
};

// A small island screen built in code: islands of the given prices under the manager (each
// house with a two-part unfinished look), the two faces, the hold button, the cube pool, the
// sound manager and a recording tutorial. Values set in `before` are in the store when the
// screen starts; the fixture runs past the set-up delay.
struct Island_Setup {
    // One list per island and one price per house; the numbers of islands and houses follow from
    // it. By default island 0 has three houses and island 1 has two.
    std::vector<std::vector<int32_t>> prices = {{10, 20, 30}, {5, 5}};
    int32_t balls = 100;
    int32_t vibration = 1;
    float gap = 10, moveTime = 1, jumpDuration = 0.5f;
    // Runs once the store is bound, before anything is built: progress of an earlier visit.
    std::function<void()> before;
};

struct Island_Screen {
    using Setup = Island_Setup;

    Island_Screen() : Island_Screen(Setup{}) {}
    explicit Island_Screen(const Setup& s) {
        // First of all, because the writes below and the `before` hook go through PP. `before`
        // comes after them, so it can replace the balls and vibration values.
        game::PP::bind(*h.store);
        game::PP::PlayerBalls(s.balls);
        game::PP::PlayerVibrationState(s.vibration);
        if (s.before) s.before();
        auto data = std::make_shared<game::Islands_House_Data>();
        for (const auto& p : s.prices) data->Islands.push_back({p});
        {
            pf::World::BuildScope scope(h.world);
            auto& w = h.world;
            auto& soundObject = w.createObject("Sound_Manager");
            auto& effects = soundObject.createChild("Effects").addComponent<pf::AudioSource>();
            auto& sound = soundObject.addComponent<game::Sound_Manager>();
            sound.effectSource = &effects;
            // Every clip the manager names gets one silent sample under its own name, which is the
            // name that sounds() later counts by.
            for (auto name : game::Sound_Manager::Clip_Names)
                *sound.Clip(name) = pf::AudioClip::fromFloat(std::string(name), {0.0f});

            tutorial = &w.createObject("Tutorial").addComponent<Recording_Tutorial>();

            auto& panels = w.createObject("Panel_Manager").addComponent<game::Panel_Manager>();
            panels.Panel_Filler = w.createObject("Panel_Filler").ref();
            panels.Panel_HomeScreen = w.createObject("Panel_HomeScreen").ref();
            panels.Camera_Build = w.createObject("Camera_Build").ref();
            panels.Camera_HomeScreen = w.createObject("Camera_HomeScreen").ref();

            auto& holdObject = w.createObject("ButtonHold");
            holdObject.transform().setPosition({0, -3, -5});
            hold = &holdObject.addComponent<game::ButtonHold>();

            pool = &w.createObject("Bullet_Pooler").addComponent<game::Bullet_Pooler>();
            pool->bulletTemplate = {"Cube", [](pf::Object& root) {
                                        root.createChild("Mesh").addComponent<pf::Renderer>().mesh =
                                            pf::MeshKind::Box;
                                    }};

            auto& root = w.createObject("Island_Manager");
            for (size_t n = 0; n < s.prices.size(); ++n) {
                auto& islandObject = root.createChild("Island_" + std::to_string(n));
                // Islands stand in a row, gap apart: at 0 and 10 by default. The manager gets the
                // same gap below, so its moves match the places of the islands.
                islandObject.transform().setLocalPosition({s.gap * float(n), 0, 0});
                auto& idle = islandObject.addComponent<pf::TweenAnimation>();
                idle.build = [](pf::Tweens& tw, pf::Object& o) { return tw.moveLocalY(o, 0.1f, 1); };
                idle.loops = -1;
                auto& ground = islandObject.createChild("Ground").addComponent<pf::Renderer>();
                ground.mesh = pf::MeshKind::Cylinder;
                ground.material().color = Ground_Colour;
                auto& island = islandObject.addComponent<game::Island>();
                island.Island_Name = "Isle " + std::to_string(n);
                // Built in the order of their prices, so the k-th house under the island goes with
                // prices[n][k].
                for (size_t k = 0; k < s.prices[n].size(); ++k) Build_House(islandObject, int(k));
                auto& bg = w.createObject("BG_" + std::to_string(n));
                bgs.push_back(&bg);
            }
            manager = &root.addComponent<game::Island_Manager>();
            manager->Islands_House_Data = data;
            manager->Island_Move_Gap = s.gap;
            manager->Island_Move_Time = s.moveTime;
            manager->Jump_Duration = s.jumpDuration;
            // Backgrounds and banner names are lists by island number, so each island needs one
            // entry in both.
            for (auto* bg : bgs) manager->Islands_BGs.emplace_back(bg);
            for (size_t n = 0; n < s.prices.size(); ++n)
                manager->Islands_Banner_Names.push_back("banner_" + std::to_string(n));
            manager->Island_Banner_Image = &w.createObject("Island_Banner_Image").addComponent<pf::Image>();
            manager->Button_Forward = w.createObject("Button_Forward").ref();
            manager->Button_Backward = w.createObject("Button_Backward").ref();
            auto& bar = w.createObject("Image_To_Fill").addComponent<pf::Image>();
            bar.type = pf::Image::Type::Filled;
            manager->Image_To_Fill = &bar;
            manager->Text_remainingBalls = &w.createObject("Text_remainingBalls").addComponent<pf::Text>();
            manager->Text_IslandName = &w.createObject("Text_IslandName").addComponent<pf::Text>();
            manager->Confetti = {"Confetti", [](pf::Object&) {}};
        }
        h.frames(1);
        // The extra 0.05 s carries the screen past the delay, so set-up has finished before the
        // constructor returns.
        h.run(game::Island_Manager::Setup_Delay + 0.05);
        recording().clear();
        haptics().clear();
    }
    // The destructor body runs before h is destroyed, so PP lets go of the store while it still
    // exists.
    ~Island_Screen() { game::PP::unbind(); }

    static void Build_House(pf::Object& island, int k) {
        auto& o = island.createChild("House_" + std::to_string(k));
        auto& house = o.addComponent<game::House>();
        auto& incomplete = o.createChild("House_Incomplete");
        // Two renderers, so the unfinished look has more than one part for a fill value to reach.
        for (const char* part : {"Walls", "Roof"})
            incomplete.createChild(part).addComponent<pf::Renderer>().mesh = pf::MeshKind::Box;
        house.House_Incomplete = incomplete.ref();
        house.House_Complete = o.createChild("House_Complete").ref();
        house.Visual = o.createChild("Visual").ref();
        auto& canvas = o.createChild("Canvas_Gameobject");
        house.Canvas_Gameobject = canvas.ref();
        house.Text_Percentage = &canvas.createChild("Text_Percentage").addComponent<pf::WorldText>();
        auto& pop = o.addComponent<pf::TweenAnimation>();
        pop.build = [](pf::Tweens& tw, pf::Object& obj) { return tw.scale(obj, 1.1f, 0.05f); };
        // The pop waits to be played by the game instead of running when the screen starts.
        pop.autoPlay = false;
        house.Visual_PopTween = &pop;
        house.Confetti = &o.createChild("Confetti").addComponent<pf::ParticleBurst>();
        // Houses start inactive, with their parts and references already in place; the game
        // decides when one appears.
        o.setActive(false);
    }

    static constexpr pf::Color Ground_Colour{0.3f, 0.7f, 0.3f, 1};
    pf::Color ground(int n) {
        return island(n).gameObject().find("Ground")->getComponent<pf::Renderer>()->material().color;
    }
    game::Island& island(int n) { return *manager->Islands[size_t(n)]; }
    game::House& house(int n, int k) { return *island(n).Houses[size_t(k)]; }
    std::string percentage(int n, int k) { return house(n, k).Text_Percentage->text; }
    // What the house's unfinished look draws (its first part; every part gets the same value).
    float fill(int n, int k) {
        auto& mats = house(n, k).material;
        // A result of -1 means there is no material yet or the fill property was never set, which
        // keeps it apart from a real fill of 0.
        return mats.empty() ? -1 : mats[0]->getFloat(game::House::Fill_Property, -1);
    }
    // Reads the store directly, so a test sees what was saved, not what the screen shows; a house
    // never paid into gives 0.
    int stored(int n, int k) { return h.store->getInt(game::PP::Island_House_Key(n, k), 0); }
    // Calls the filling step directly, with no time passing between the calls.
    void steps(int n) {
        for (int i = 0; i < n; ++i) manager->Increase_Filler();
    }
    bool buildFace() { return manager && game::Panel_Manager::instance->Panel_Filler->activeSelf(); }

    pf::RecordingAudioBackend& recording() { return *h.world.service<pf::Audio>().recording(); }
    pf::Haptics& haptics() { return h.world.service<pf::Haptics>(); }
    int sounds(const std::string& clip) {
        int n = 0;
        // Counts one-shots since the last clear; other kinds of entry with the same clip are left
        // out.
        for (auto& e : recording().entries())
            if (e.kind == pf::RecordingAudioBackend::Kind::OneShot && e.clip == clip) ++n;
        return n;
    }

    // Declared first, so it is created before and destroyed after the other members. The pointers
    // below refer to objects in its world and own nothing.
    testing_support::Harness h;
    game::Island_Manager* manager = nullptr;
    game::ButtonHold* hold = nullptr;
    game::Bullet_Pooler* pool = nullptr;
    Recording_Tutorial* tutorial = nullptr;
    std::vector<pf::Object*> bgs;
};

}  // namespace meta_testing

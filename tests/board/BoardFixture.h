#pragma once
// A small board scene for tests: hub, sound manager (recording), level manager with one chip
// template per colour, and one layout given as JSON text (the format of content/layouts/).
//
//   board_testing::BoardFixture b(R"({"tiles": [{"q": 0, "r": 0}, {"q": 1, "r": 0, "Starting_Chips":
//   [2]}]})"); b.place(0, {Chip_Color::Blue}); b.runToRest(); EXPECT_EQ(b.chips(1), b.colors({2, 2}));
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Data.h"
#include "board/Grid_Tile.h"
#include "board/Layout_Loader.h"
#include "core/Chip_Level_Data.h"
#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/Sound_Manager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/game/PP_Scope.h"

namespace board_testing {

using game::Chip_Color;

// One chip template per colour: a Chip with a count label under a child, as the game's own.
inline std::shared_ptr<game::Chips_Prefabs> Test_Prefabs() {
    auto p = std::make_shared<game::Chips_Prefabs>();
    for (int c = 1; c <= game::Chip_Color_Count; ++c) {
        game::Chip_Data d;
        d.Chip.name = "Chip_" + std::string(game::toString(Chip_Color(c)));
        d.Chip.build = [c](pf::Object& root) {
            root.addComponent<game::Chip>().Chip_Color = Chip_Color(c);
            root.createChild("Label").addComponent<pf::WorldText>();
        };
        p->chips.push_back(std::move(d));
    }
    return p;
}

struct BoardFixture {
    testing_game::PP_Scope pp;  // PP reads and writes the harness's store
    testing_support::Harness h;
    pf::World& world = h.world;
    game::Game_Controller* hub = nullptr;
    game::Sound_Manager* sound = nullptr;
    game::Level_Manager* levels = nullptr;
    game::Grid_Controller* grid = nullptr;
    std::vector<game::Grid_Tile*> tiles;  // layout order
    std::shared_ptr<game::Chips_Prefabs> prefabs = Test_Prefabs();
    std::shared_ptr<game::Chips_Data> tuning = std::make_shared<game::Chips_Data>();
    int failures = 0;
    struct Completion {
        Chip_Color color;
        int amount;
        int tile;
        double at;  // real time
    };
    std::vector<Completion> completions;

    explicit BoardFixture(std::string_view layoutJson, const game::Chips_Data& chipsData = {},
                          int levelScore = 0)
        : BoardFixture(Parse(layoutJson, chipsData), levelScore) {}

    // A layout already read (its own tuning is used).
    explicit BoardFixture(game::Board_Layout layout, int levelScore = 0) {
        pp.bind(*h.store);
        *tuning = *layout.Chips_Data;
        {
            pf::World::BuildScope scope(world);
            auto& hubObject = world.createObject("Game_Controller");
            hub = &hubObject.addComponent<game::Game_Controller>();

            auto& soundObject = world.createObject("Sound_Manager");
            auto& effects = soundObject.createChild("Effects").addComponent<pf::AudioSource>();
            sound = &soundObject.addComponent<game::Sound_Manager>();
            sound->effectSource = &effects;
            for (auto name : game::Sound_Manager::Clip_Names)
                *sound->Clip(name) = pf::AudioClip::fromFloat(std::string(name), {0.0f});

            auto& spawn = world.createObject("Levels");
            auto& lmObject = world.createObject("Level_Manager");
            levels = &lmObject.addComponent<game::Level_Manager>();
            levels->Chip_Level_Data = std::make_shared<game::Chip_Level_Data>();
            levels->Chips_Prefabs = prefabs;
            levels->Levels = {game::Layout_Loader::Make_Template(std::move(layout))};
            levels->Levels_Spawn_Position = spawn.ref();
        }
        // Before the tiles start, so score locks see it.
        levels->Current_Level_Score = levelScore;
        grid = levels->Current_Layout->getComponent<game::Grid_Controller>();
        tiles = grid->get_Grid_Tiles();
        hub->OnMissionFail.subscribe(nullptr, [this] { ++failures; });
        hub->OnChipStackComplete.subscribe(nullptr, [this](Chip_Color c, int32_t n, game::Grid_Tile* t) {
            completions.push_back({c, n, indexOf(t), world.clock().realTime()});
        });
        world.runFrames(1);  // the tiles start: tuning, looks, initial chips
    }

    static game::Board_Layout Parse(std::string_view layoutJson, const game::Chips_Data& chipsData) {
        return game::Layout_Loader::Parse_Text(layoutJson, "test.json",
                                               std::make_shared<game::Chips_Data>(chipsData),
                                               std::make_shared<game::Grid_Data>());
    }

    static std::vector<Chip_Color> colors(std::initializer_list<int> values) {
        std::vector<Chip_Color> out;
        for (int v : values) out.push_back(Chip_Color(v));
        return out;
    }

    int indexOf(const game::Grid_Tile* t) const {
        for (size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i] == t) return int(i);
        return -1;
    }

    // Builds a stack (bottom first) and drops it on tile i the way the input does: raise the
    // hub's event, then destroy the emptied stack root.
    void place(int tile, const std::vector<Chip_Color>& stackColors) {
        pf::Object* root = nullptr;
        {
            pf::World::BuildScope scope(world);
            root = &world.createObject("Stack");
            for (size_t k = 0; k < stackColors.size(); ++k) {
                auto& chip = world.instantiate(*prefabs->Template_For(stackColors[k]), root);
                chip.transform().setLocalPosition({0, tuning->Chips_Gap * float(k), 0});
            }
            root->addComponent<game::Chip_Stack>();
        }
        hub->ChipsPlaced_On_GridCell(root->getComponent<game::Chip_Stack>(), tiles[size_t(tile)]);
        world.destroy(root);
    }
    void place(int tile, std::initializer_list<int> stackColors) { place(tile, colors(stackColors)); }

    bool busy() const {
        for (auto* t : tiles)
            if (t->Chips_Are_Being_Vanished) return true;
        return false;
    }
    int flying() { return world.service<pf::Tweens>().activeCount(); }

    // Steps until nothing has moved for longer than a busy retry takes (or maxSeconds pass).
    // Returns the seconds run.
    double runToRest(double maxSeconds = 60) {
        double ran = 0, quiet = 0;
        while (ran < maxSeconds && quiet < 0.7) {
            world.runFor(0.1);
            ran += 0.1;
            quiet = (busy() || flying() > 0) ? 0 : quiet + 0.1;
        }
        return ran;
    }

    std::vector<Chip_Color> chips(int tile) const {
        std::vector<Chip_Color> out;
        for (auto* c : tiles[size_t(tile)]->Chips) out.push_back(c->Chip_Color);
        return out;
    }
    std::vector<std::vector<Chip_Color>> board() const {
        std::vector<std::vector<Chip_Color>> out;
        for (size_t i = 0; i < tiles.size(); ++i) out.push_back(chips(int(i)));
        return out;
    }

    pf::RecordingAudioBackend& recording() { return *world.service<pf::Audio>().recording(); }
    // Real-time instants at which a clip started.
    std::vector<double> soundTimes(std::string_view clip) {
        std::vector<double> out;
        for (auto& e : recording().entries())
            if (e.kind == pf::RecordingAudioBackend::Kind::OneShot && e.clip == clip) out.push_back(e.time);
        return out;
    }
    double now() { return world.clock().realTime(); }
};

// Layout text of a strip of tiles along q (r = 0) with the given starting chips. Tiles next to
// each other in the strip are neighbours; tile i's neighbours are i-1 and i+1 only.
inline std::string Strip(const std::vector<std::vector<int>>& tiles) {
    std::string s = R"({"tiles": [)";
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (i) s += ", ";
        s += R"({"q": )" + std::to_string(i) + R"(, "r": 0, "Starting_Chips": [)";
        for (size_t k = 0; k < tiles[i].size(); ++k) s += (k ? ", " : "") + std::to_string(tiles[i][k]);
        s += "]}";
    }
    return s + "]}";
}

}  // namespace board_testing

#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/object/World.h"
#include "platform/store/KeyValueStore.h"

namespace game {

struct Board_Content;
class Chip_Stack;
class Grid_Tile;

// The built-in content, loaded once for the whole test program and shared by every caller.
std::shared_ptr<const Board_Content> Standard_Content();

// A World with an in-memory save store and the game's scene list, with the board scene loaded
// at a given level and seed, for the game's tests.
//
//   Headless_Game g({.level = 0, .seed = 7});
//   g.Drag(g.Slot_Point(0), g.Tile_Point(4));   // the scripted pointer, in screen pixels
//   g.world.runFor(3);
//
// PP is bound to this game's store for its lifetime.
class Headless_Game {
public:
    struct Options {
        int level = 0;
        uint64_t seed = 1234;
        // Content folder placed before the built-in one (single files override); empty: none.
        std::filesystem::path contentOverride{};
        // Already-loaded content (tests that build their own); wins over the folders.
        std::shared_ptr<const Board_Content> content{};
        // The first level's guided move (it puts chips on the board): off unless a test is
        // about it, as for a player who has had it.
        bool firstLevelGuide = false;
    };

    explicit Headless_Game(Options options);
    Headless_Game() : Headless_Game(Options{}) {}
    ~Headless_Game();
    Headless_Game(const Headless_Game&) = delete;
    Headless_Game& operator=(const Headless_Game&) = delete;

    std::shared_ptr<pf::MemoryStore> store = std::make_shared<pf::MemoryStore>();
    pf::World world;
    std::shared_ptr<const Board_Content> content;

    // Loads the board scene now at PP.CurrentLevel = level and lets it start (one frame).
    void Load_Board(int level);

    // The level's tiles in layout order, and the stack offered in a slot (null when empty).
    std::vector<Grid_Tile*> Tiles() const;
    Chip_Stack* Offered(int slot) const;
    // Where a tile's centre, or an offered slot's stack, shows on the screen (pixels, origin
    // top-left), through the main camera, as the driver aims (scenes/Board_Points.h); kNowhere
    // for an index with no tile or slot and for a point off the screen.
    static constexpr glm::vec2 kNowhere{-1, -1};
    glm::vec2 Tile_Point(int tile) const;
    glm::vec2 Slot_Point(int slot) const;
    glm::vec2 Screen_Point(const glm::vec3& world) const;

    // The scripted pointer: each step takes one frame.
    void Press(glm::vec2 p);
    void Move(glm::vec2 p);
    void Release();
    // Press at `from`, move to `to` in a few frames, release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4);
};

}  // namespace game

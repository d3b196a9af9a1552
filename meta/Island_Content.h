#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "meta/Islands_House_Data.h"
#include "platform/material/Color.h"

namespace pf {
class Content;
}

namespace game {

// One island as the content describes it: what the island screen shows for it and what its
// houses cost.
struct Island_Entry {
    std::string Island_Name;
    std::string Banner;                      // picture shown in the title banner while the island is in view
    pf::Color Sky{0.55f, 0.8f, 0.95f, 1};    // the background behind the island
    pf::Color Hills{0.35f, 0.6f, 0.45f, 1};  // the far shore in that background
    std::vector<int32_t> Houses_Price;
};

// The chain of islands, read from islands/islands.json.
struct Island_Content {
    static constexpr const char* File = "islands/islands.json";
    static constexpr int Min_Houses = 3;
    static constexpr int Max_Houses = 6;

    std::vector<Island_Entry> Islands;

    // The prices alone, in the shape the island screen reads them.
    Islands_House_Data House_Data() const;

    // Throws pf::ContentError naming the file and the entry at fault.
    static Island_Content Load(const pf::Content& content);
};

}  // namespace game

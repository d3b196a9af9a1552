/*
 * Turns the island list in the content's JSON into typed entries and refuses the whole list at the
 * first bad one. Load reads the file and hands each array element to Parse_Island, which checks
 * the fields, colours, house count and prices before returning. House_Data then copies out just
 * the prices in the same island order, so an index means the same island in both.
 */
#include "meta/Island_Content.h"

#include <nlohmann/json.hpp>

#include "platform/content/Content.h"

namespace game {

namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit; Read_Colour relies on the negative
// value to reject the string.
int Hex_Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb"
pf::Color Read_Colour(const nlohmann::json& obj, const char* key, pf::Color fallback,
                      const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const std::string bad = where + ": " + key + " must be a colour written \"#rrggbb\"";
    if (!it->is_string()) throw pf::ContentError(bad);
    const std::string s = it->get<std::string>();
    if (s.size() != 7 || s[0] != '#') throw pf::ContentError(bad);
    float ch[3];
    for (int i = 0; i < 3; ++i) {
        // Channel i takes characters 1 + 2i and 2 + 2i, past the '#'. For "#ff8000", i = 1 reads
        // '8' and '0': 8 * 16 + 0 = 128, and 128 / 255 is about 0.50.
        const int hi = Hex_Digit(s[size_t(1 + 2 * i)]), lo = Hex_Digit(s[size_t(2 + 2 * i)]);
        if (hi < 0 || lo < 0) throw pf::ContentError(bad);
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], 1};
}

Island_Entry Parse_Island(const nlohmann::json& e, const std::string& where) {
    namespace c = pf::content;
    c::requireObject(e, where);
    c::rejectUnknownFields(e, {"Island_Name", "Banner", "Sky", "Hills", "Houses_Price"}, where);
    Island_Entry island;
    c::read(e, "Island_Name", island.Island_Name, where);
    if (island.Island_Name.empty()) throw pf::ContentError(where + ": Island_Name is missing or empty");
    c::read(e, "Banner", island.Banner, where);
    if (island.Banner.empty()) throw pf::ContentError(where + ": Banner is missing or empty");
    // The entry's own default is the fallback, so an absent colour keeps it, while a present but
    // malformed one throws.
    island.Sky = Read_Colour(e, "Sky", island.Sky, where);
    island.Hills = Read_Colour(e, "Hills", island.Hills, where);
    if (!e.contains("Houses_Price")) throw pf::ContentError(where + ": Houses_Price is missing");
    c::read(e, "Houses_Price", island.Houses_Price, where);
    const int n = int(island.Houses_Price.size());
    if (n < Island_Content::Min_Houses || n > Island_Content::Max_Houses)
        throw pf::ContentError(where + ": has " + std::to_string(n) + " houses; an island has " +
                               std::to_string(Island_Content::Min_Houses) + " to " +
                               std::to_string(Island_Content::Max_Houses));
    // A house is finished when its fill count reaches its price, and its progress is the
    // count over the price: a price below 1 could never be built or shown.
    for (int h = 0; h < n; ++h)
        if (island.Houses_Price[size_t(h)] < 1)
            throw pf::ContentError(where + ": house " + std::to_string(h) + ": price " +
                                   std::to_string(island.Houses_Price[size_t(h)]) + " is below 1");
    return island;
}

}  // namespace

Islands_House_Data Island_Content::House_Data() const {
    Islands_House_Data data;
    for (const auto& i : Islands) data.Islands.push_back({i.Houses_Price});
    return data;
}

Island_Content Island_Content::Load(const pf::Content& content) {
    auto file = content.readJson(File);
    pf::content::requireArray(file.json, file.name);
    if (file.json.empty()) throw pf::ContentError(file.name + ": holds no islands");
    Island_Content out;
    // Entries are counted from 0 in error messages, so the second island is reported as entry 1.
    for (size_t i = 0; i < file.json.size(); ++i)
        out.Islands.push_back(Parse_Island(file.json[i], file.name + ": entry " + std::to_string(i)));
    return out;
}

}  // namespace game

/*
 * Turns the JSON list of level goals into checked per-level data and answers lookups by level
 * index. Load reads the file and hands its JSON and name to Parse, which builds one entry per
 * array element through parseLevel. The first broken rule throws, so a caller never gets a partly
 * filled list. Level then relies on those checks and only has to map the index.
 */
#include "core/Chip_Level_Data.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/content/Content.h"

namespace game {

const Single_Level_Data& Chip_Level_Data::Level(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const game::Single_Level_Data empty;
    const int n = int(Single_Level_Data.size());
    if (n == 0) return empty;
    if (index < 0) index = 0;
    if (index < n) return Single_Level_Data[size_t(index)];
    // With 25 entries, window is 10 and first is 15, so index 25 gives entry 15 and index 37 gives
    // 15 + 22 % 10 = 17. With 4 entries, first is 0 and index 6 gives entry 2.
    const int window = std::min(n, Repeat_Window);
    const int first = n - window;
    return Single_Level_Data[size_t(first + (index - first) % window)];
}

namespace {

std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

game::Single_Level_Data parseLevel(const nlohmann::json& e, const std::string& where) {
    namespace c = pf::content;
    c::requireObject(e, where);
    c::rejectUnknownFields(e, {"Use_All_Chips", "Jar", "Chip_Score"}, where);
    game::Single_Level_Data level;
    c::read(e, "Use_All_Chips", level.Use_All_Chips, where);

    auto jars = e.find("Jar");
    if (jars == e.end()) throw pf::ContentError(where + ": Jar is missing");
    if (!jars->is_array()) throw pf::ContentError(where + ": Jar must be a list of jars");
    if (jars->empty() || jars->size() > 3)
        throw pf::ContentError(where + ": has " + plural(jars->size(), "jar", "jars") +
                               "; a level has 1 to 3");
    for (size_t k = 0; k < jars->size(); ++k) {
        // Jars count from 1 in messages but entries from 0, so the first jar of the first level
        // reads "entry 0: jar 1".
        const std::string jarWhere = where + ": jar " + std::to_string(k + 1);
        const auto& jj = (*jars)[k];
        c::requireObject(jj, jarWhere);
        c::rejectUnknownFields(jj, {"Chip_Color"}, jarWhere);
        std::vector<int> numbers;
        c::read(jj, "Chip_Color", numbers, jarWhere);
        game::Jar jar;
        for (int v : numbers) {
            auto color = chipColorFromInt(v);
            if (!color)
                throw pf::ContentError(jarWhere + ": unknown colour " + std::to_string(v) +
                                       " (colours are 1 to " + std::to_string(Chip_Color_Count) + ")");
            jar.Chip_Color.push_back(*color);
        }
        // Only a jar's own colours count when Use_All_Chips is false: an empty jar could never fill.
        if (jar.Chip_Color.empty() && !level.Use_All_Chips)
            throw pf::ContentError(jarWhere + ": collects no colour and Use_All_Chips is false");
        level.Jar.push_back(std::move(jar));
    }

    // Scores pair with jars by position, so the sizes must match before Chip_Score[k] can be read
    // as the target of Jar[k].
    c::read(e, "Chip_Score", level.Chip_Score, where);
    if (level.Chip_Score.size() != level.Jar.size())
        throw pf::ContentError(where + ": Chip_Score has " +
                               plural(level.Chip_Score.size(), "value", "values") + " for " +
                               plural(level.Jar.size(), "jar", "jars"));
    for (size_t k = 0; k < level.Chip_Score.size(); ++k)
        if (level.Chip_Score[k] < 0)
            throw pf::ContentError(where + ": Chip_Score value " + std::to_string(k + 1) + " is negative");
    // The level's score target is the sum of its jar targets and must fit in 32 bits.
    int64_t sum = 0;
    // Summed in 64 bits because two large int targets could already overflow 32. Negative values
    // were refused above, so none can hide an excessive total.
    for (int v : level.Chip_Score) sum += v;
    if (sum > std::numeric_limits<int32_t>::max())
        throw pf::ContentError(where + ": Chip_Score values add up to " + std::to_string(sum) +
                               ", more than a score target can hold (" +
                               std::to_string(std::numeric_limits<int32_t>::max()) + ")");
    return level;
}

}  // namespace

Chip_Level_Data Chip_Level_Data::Load(const pf::Content& content) {
    auto file = content.readJson(File);
    return Parse(file.json, file.name);
}

Chip_Level_Data Chip_Level_Data::Parse(const nlohmann::json& j, const std::string& where) {
    pf::content::requireArray(j, where);
    if (j.empty()) throw pf::ContentError(where + ": holds no levels");
    Chip_Level_Data data;
    for (size_t i = 0; i < j.size(); ++i)
        data.Single_Level_Data.push_back(parseLevel(j[i], where + ": entry " + std::to_string(i)));
    return data;
}

}  // namespace game

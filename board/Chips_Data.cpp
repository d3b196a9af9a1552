/*
 * Turns the chip tuning JSON into a checked Chips_Data. Load reads the shared file over the
 * built-in defaults, and Parse lays a JSON object over a given base, so both go through the same
 * checks. The merged values are checked before the result is returned, and base itself stays
 * unchanged.
 */
#include "board/Chips_Data.h"

#include "platform/content/Content.h"

namespace game {

Chips_Data Chips_Data::Load(const pf::Content& content) {
    auto file = content.readJson(File);
    return Parse(file.json, file.name, Chips_Data{});
}

Chips_Data Chips_Data::Parse(const nlohmann::json& j, const std::string& where, const Chips_Data& base) {
    namespace c = pf::content;
    c::requireObject(j, where);
    // This list must name the same fields as the reads below; a field added there alone would be
    // rejected as unknown.
    c::rejectUnknownFields(j,
                           {"MinNumberOfChipStack_ForCompleteStack", "Min_Chips_In_Runner_Sets",
                            "Max_Chips_In_Runner_Sets", "Vanishing_Time", "Vanishing_Time_Delay",
                            "Chips_Jump_Time", "Multiple_Chips_Jump_Time_Gap", "Chips_Gap"},
                           where);
    // Starting from a copy keeps the templates and the fields that j leaves out.
    Chips_Data d = base;
    c::read(j, "MinNumberOfChipStack_ForCompleteStack", d.MinNumberOfChipStack_ForCompleteStack, where);
    c::read(j, "Min_Chips_In_Runner_Sets", d.Min_Chips_In_Runner_Sets, where);
    c::read(j, "Max_Chips_In_Runner_Sets", d.Max_Chips_In_Runner_Sets, where);
    c::read(j, "Vanishing_Time", d.Vanishing_Time, where);
    c::read(j, "Vanishing_Time_Delay", d.Vanishing_Time_Delay, where);
    c::read(j, "Chips_Jump_Time", d.Chips_Jump_Time, where);
    c::read(j, "Multiple_Chips_Jump_Time_Gap", d.Multiple_Chips_Jump_Time_Gap, where);
    c::read(j, "Chips_Gap", d.Chips_Gap, where);

    // A threshold below 1 would make every tile, even an empty one, complete again and again.
    if (d.MinNumberOfChipStack_ForCompleteStack < 1)
        throw pf::ContentError(where + ": MinNumberOfChipStack_ForCompleteStack must be at least 1");
    if (d.Min_Chips_In_Runner_Sets < 1)
        throw pf::ContentError(where + ": Min_Chips_In_Runner_Sets must be at least 1");
    // Compares merged values, so an override can clash with its base: raising just the minimum to
    // 7 over the default maximum of 6 fails here.
    if (d.Max_Chips_In_Runner_Sets < d.Min_Chips_In_Runner_Sets)
        throw pf::ContentError(where + ": Max_Chips_In_Runner_Sets is below Min_Chips_In_Runner_Sets");
    // 100 passes and 101 is refused; the minimum is bounded too, as it cannot exceed the maximum.
    if (d.Max_Chips_In_Runner_Sets > Max_Chips_Per_Tile)
        throw pf::ContentError(where + ": Max_Chips_In_Runner_Sets is " + std::to_string(d.Max_Chips_In_Runner_Sets) +
                               "; a stack holds at most " + std::to_string(Max_Chips_Per_Tile) + " chips");
    const std::pair<const char*, float> durations[] = {
        {"Vanishing_Time", d.Vanishing_Time},
        {"Vanishing_Time_Delay", d.Vanishing_Time_Delay},
        {"Chips_Jump_Time", d.Chips_Jump_Time},
        {"Multiple_Chips_Jump_Time_Gap", d.Multiple_Chips_Jump_Time_Gap},
    };
    // Zero is accepted as a duration.
    for (auto [name, value] : durations)
        if (value < 0) throw pf::ContentError(where + ": " + name + " must not be negative");
    return d;
}

}  // namespace game

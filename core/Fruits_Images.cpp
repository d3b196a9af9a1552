/*
 * Reads the fruit picture table from its JSON file and looks pictures up by chip colour. Load
 * fetches the file and hands it to Parse, which throws on a bad entry before any table is
 * returned, so Picture_For only has to check the index.
 */
#include "core/Fruits_Images.h"

#include "platform/content/Content.h"

namespace game {

std::string Fruits_Images::Picture_For(game::Chip_Color color) const {
    const int32_t k = templateIndex(color);
    // A colour outside the table, below its start or past its end, gets an empty name; the table
    // may be shorter than the colour list.
    if (k < 0 || k >= int32_t(Fruit_image.size())) return {};
    return Fruit_image[size_t(k)];
}

Fruits_Images Fruits_Images::Load(const pf::Content& content) {
    namespace c = pf::content;
    auto file = content.readJson(File);
    return Parse(file.json, file.name);
}

Fruits_Images Fruits_Images::Parse(const nlohmann::json& j, const std::string& where) {
    namespace c = pf::content;
    c::requireObject(j, where);
    c::rejectUnknownFields(j, {"Fruit_image"}, where);
    Fruits_Images f;
    auto it = j.find("Fruit_image");
    // Without the field the table stays empty, which is no error.
    if (it == j.end()) return f;
    c::requireArray(*it, where + ": Fruit_image");
    if (it->size() > size_t(Chip_Color_Count))
        throw pf::ContentError(where + ": Fruit_image has " + std::to_string(it->size()) +
                               " pictures for " + std::to_string(Chip_Color_Count) + " colours");
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& v = (*it)[i];
        if (!v.is_string() || v.get<std::string>().empty())
            throw pf::ContentError(where + ": Fruit_image entry " + std::to_string(i) +
                                   " must be a picture name");
        f.Fruit_image.push_back(v.get<std::string>());
    }
    return f;
}

}  // namespace game

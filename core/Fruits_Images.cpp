#include "core/Fruits_Images.h"

#include "platform/content/Content.h"

namespace game {

std::string Fruits_Images::Picture_For(game::Chip_Color color) const {
    const int32_t k = templateIndex(color);
    if (k < 0 || k >= int32_t(Fruit_image.size())) return {};
    return Fruit_image[size_t(k)];
}

Fruits_Images Fruits_Images::Load(const pf::Content& content) {
    namespace c = pf::content;
    auto file = content.readJson(File);
    c::requireObject(file.json, file.name);
    c::rejectUnknownFields(file.json, {"Fruit_image"}, file.name);
    Fruits_Images f;
    auto it = file.json.find("Fruit_image");
    if (it == file.json.end()) return f;
    c::requireArray(*it, file.name + ": Fruit_image");
    if (it->size() > size_t(Chip_Color_Count))
        throw pf::ContentError(file.name + ": Fruit_image has " + std::to_string(it->size()) +
                               " pictures for " + std::to_string(Chip_Color_Count) + " colours");
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& v = (*it)[i];
        if (!v.is_string() || v.get<std::string>().empty())
            throw pf::ContentError(file.name + ": Fruit_image entry " + std::to_string(i) +
                                   " must be a picture name");
        f.Fruit_image.push_back(v.get<std::string>());
    }
    return f;
}

}  // namespace game

#include "platform/picture/PictureLibrary.h"

#include "platform/picture/Canvas.h"

namespace pf {

PictureLibrary::PictureLibrary() {
    add("circle", [] {
        paint::Canvas c(kSize);
        c.fill(paint::circle({64, 64}, 62), glm::vec4(1));
        return c.done();
    });
}

void PictureLibrary::add(const std::string& name, Painter painter) {
    painters_[name] = std::move(painter);
    cache_.erase(name);
}

const Bitmap* PictureLibrary::get(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return &it->second;
    auto p = painters_.find(name);
    if (p == painters_.end()) return nullptr;
    return &cache_.emplace(name, p->second()).first->second;
}

std::vector<std::string> PictureLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : painters_) out.push_back(k);
    return out;
}

std::optional<glm::vec2> PictureLibrary::size(const std::string& name) {
    const Bitmap* b = get(name);
    if (!b) return std::nullopt;
    return glm::vec2(float(b->width), float(b->height));
}

}  // namespace pf

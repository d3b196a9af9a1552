#include "platform/picture/PictureLibrary.h"

#include "platform/picture/Canvas.h"
#include "platform/time/IdleWorker.h"

namespace pf {

PictureLibrary::PictureLibrary() {
    add("circle", [] {
        paint::Canvas c(kSize);
        c.fill(paint::circle({64, 64}, 62), glm::vec4(1));
        return c.done();
    });
}

PictureLibrary::~PictureLibrary() {
    stopPaintingAhead();
}

void PictureLibrary::stopPaintingAhead() {
    if (!ahead_.valid()) return;
    stop_ = true;
    ahead_.wait();
    ahead_ = {};
    stop_ = false;
}

void PictureLibrary::add(const std::string& name, Painter painter) {
    // The slots are read by the worker: none is added or replaced while it runs.
    stopPaintingAhead();
    auto slot = std::make_unique<Slot>();
    slot->painter = std::move(painter);
    slots_[name] = std::move(slot);
}

const Bitmap& PictureLibrary::paint(Slot& s) {
    std::call_once(s.painted, [&s] { s.bitmap = s.painter(); });
    return s.bitmap;
}

const Bitmap* PictureLibrary::get(const std::string& name) {
    auto it = slots_.find(name);
    if (it == slots_.end()) return nullptr;
    return &paint(*it->second);
}

std::vector<std::string> PictureLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : slots_) out.push_back(k);
    return out;
}

std::optional<glm::vec2> PictureLibrary::size(const std::string& name) {
    const Bitmap* b = get(name);
    if (!b) return std::nullopt;
    return glm::vec2(float(b->width), float(b->height));
}

void PictureLibrary::paintAhead() {
    if (ahead_.valid()) return;
    std::vector<Slot*> slots;
    for (auto& [name, slot] : slots_) slots.push_back(slot.get());
    // The game's own thread comes first, and paints what it needs itself when the worker has
    // not got there yet.
    ahead_ = runWhenIdle([slots = std::move(slots), this] {
        for (Slot* s : slots) {
            if (stop_) return;
            paint(*s);
        }
    });
}

}  // namespace pf

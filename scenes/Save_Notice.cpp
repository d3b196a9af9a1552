#include "scenes/Save_Notice.h"

#include "kit/Kit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace game {

pf::Ref<Save_Notice> Save_Notice::instance;

void Save_Notice::awake() {
    instance = this;
    world().dontDestroyOnLoad(gameObject());
    if (Strip) return;
    auto& strip =
        // Along the bottom edge, under the offered stacks: clear of the banner band and the board.
        kit::Panel(gameObject(), "Save_Notice_Strip", {.anchor = theme::layout::Bottom, .size = {1080, 84}, .pos = {0, -42}});
    kit::Face(strip, "", theme::Warning, false);
    Label = kit::Label(strip, "Save_Notice_Text", {.size = {1040, 84}}, Message, theme::type::Small, pf::colors::white);
    Strip = strip.ref();
    // A save that could not be opened for writing shows the strip from the first frame.
    strip.setActive(!world().store().writeProblem().empty());
}

void Save_Notice::lateUpdate() {
    // An empty problem string counts as writes getting through.
    const bool failing = !world().store().writeProblem().empty();
    if (Strip && Strip->activeSelf() != failing) Strip->setActive(failing);
}

void Save_Notice::onDestroy() {
    // Cleared only while it still points here, so a notice registered later keeps its place.
    if (instance == this) instance.reset();
}

Save_Notice& installSaveNotice(pf::World& world) {
    // A live notice of another world doesn't count.
    if (auto live = Save_Notice::instance; live && &live->world() == &world) return *live;
    Save_Notice* notice = nullptr;
    {
        pf::World::BuildScope scope(world);
        auto& o = world.createObject("Save_Notice");
        o.addComponent<pf::Canvas>().sortingOrder = Save_Notice::Sorting_Order;
        notice = &o.addComponent<Save_Notice>();
    }
    return *notice;
}

}  // namespace game

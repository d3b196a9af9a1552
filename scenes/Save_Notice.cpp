#include "scenes/Save_Notice.h"

#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace game {

pf::Ref<Save_Notice> Save_Notice::instance;

namespace {
constexpr pf::Color kStrip{0.72f, 0.16f, 0.14f, 0.92f};
}

void Save_Notice::awake() {
    instance = this;
    world().dontDestroyOnLoad(gameObject());
    if (Strip) return;
    auto& strip = gameObject().createChild("Save_Notice_Strip");
    pf::ui::placeAt(strip, {0.5f, 0}, {1080, 96}, {0, 48});
    auto& img = strip.addComponent<pf::Image>();
    img.color = kStrip;
    img.raycastTarget = false;
    Label = pf::ui::textChild(strip, "Save_Notice_Text", Message, {0.5f, 0.5f}, {1040, 96}, {0, 0}, 44,
                              pf::colors::white, true);
    Strip = strip.ref();
    strip.setActive(false);
}

void Save_Notice::lateUpdate() {
    const bool failing = !world().store().writeProblem().empty();
    if (Strip && Strip->activeSelf() != failing) Strip->setActive(failing);
}

void Save_Notice::onDestroy() {
    if (instance == this) instance.reset();
}

Save_Notice& installSaveNotice(pf::World& world) {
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

#include "app/Screen_Dump.h"

#include <cmath>
#include <optional>

#include "app/Session.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Board_Points.h"

namespace game {

namespace {

using json = nlohmann::ordered_json;

// A screen point (drawable pixels) in window pixels, to a tenth of a pixel.
json Window_Point(const Session& session, const std::optional<glm::vec2>& p) {
    if (!p) return nullptr;
    const glm::vec2 w = *p * session.windowScale();
    return json::array({std::round(w.x * 10.0f) / 10.0f, std::round(w.y * 10.0f) / 10.0f});
}

}  // namespace

void Add_Screen_Dump(json& dump, Session& session) {
    pf::World& world = session.world();
    if (dump.contains("tiles") && dump["tiles"].is_array())
        for (json& tile : dump["tiles"])
            if (tile.contains("index"))
                tile["screen"] = Window_Point(session, Tile_Screen_Point(world, tile["index"].get<int>()));
    json offer = json::array();
    for (int slot = 0; slot < 3; ++slot) offer.push_back(Window_Point(session, Slot_Screen_Point(world, slot)));
    dump["offerScreen"] = offer;
    // The first active button of each name, as a script's `click NAME` finds it.
    json buttons = json::object();
    for (pf::Object* root : world.roots())
        root->visit(false, [&](const pf::Object& o) {
            auto* b = o.getComponent<pf::Button>();
            if (b && b->enabled() && b->rectTransform() && !buttons.contains(o.name)) {
                auto [lo, hi] = b->rectTransform()->screenBounds();
                buttons[o.name] = Window_Point(session, (lo + hi) * 0.5f);
            }
            return true;
        });
    dump["buttons"] = buttons;
}

}  // namespace game

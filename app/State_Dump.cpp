/*
 * Gathers the running game's state into one ordered JSON object and writes it out as indented
 * text. State_Dump asks the session for its world, then fills the object key by key. Small helpers
 * each return one fragment, read from the world's object tree, its services or the game's static
 * instances such as Level_Manager and Input_Manager. A missing instance gives a null, a zero or an
 * empty list, so a dump can be taken in a scene without a board. The order of assignments in
 * State_Dump is the order of keys in the text. Write_Dump is the step that turns the object into
 * output.
 */
#include "app/State_Dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <variant>

#include "app/Islands_Dump.h"
#include "app/Options.h"
#include "platform/clock/WallClockService.h"
#include "app/Runner_Driver.h"
#include "app/Screen_Dump.h"
#include "app/Session.h"
#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "board/Layout_Loader.h"
#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/PP.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "platform/sdk/TestAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/Scene_Index.h"
#include "ui/All_Jars_References.h"

namespace game {

namespace {

using json = nlohmann::ordered_json;

// Keeps the order of the list. An empty entry becomes 0, which is outside the palette's 1 to 10,
// so positions in the list still line up.
json Colours(const Chip_List& chips) {
    json out = json::array();
    for (const Chip* c : chips) out.push_back(c ? toInt(c->Chip_Color) : 0);
    return out;
}

const char* Input_State_Name(InputStates s) {
    switch (s) {
        case InputStates::Normal:
            return "Normal";
        case InputStates::HammerFeature:
            return "HammerFeature";
        case InputStates::HandFeature:
            return "HandFeature";
    }
    // Reached for a value outside the three cases. With no default label above, a compiler's
    // switch warnings can point out a newly added state.
    return "Unknown";
}

// A tile's axial coordinates, read back from where the layout placed it.
std::pair<int, int> Axial(const Grid_Tile& t) {
    // The local position is used so that turning the parent board leaves a tile's coordinates
    // unchanged.
    const glm::vec3 p = t.transform().localPosition();
    const float col = Layout_Loader::Tile_Spacing * std::sqrt(3.0f) * 0.5f;
    const int q = int(std::lround(p.x / col));
    // Columns lie col apart and each step in q also shifts the tile by half a spacing, so q must
    // be known before r. With spacing S, a tile at x = 1.732 S, z = -2 S gives q = 2 and r = 2 - 1
    // = 1. Rounding absorbs float error in the placement.
    const int r = int(std::lround(-p.z / Layout_Loader::Tile_Spacing - 0.5f * float(q)));
    return {q, r};
}

json Tiles() {
    json out = json::array();
    auto grid = Grid_Controller::instance;
    if (!grid) return out;
    const auto tiles = grid->get_Grid_Tiles();
    // Filled completely before the second loop, because a tile may have a neighbour that comes
    // later in the list.
    std::map<const Grid_Tile*, int> index;
    for (size_t i = 0; i < tiles.size(); ++i) index[tiles[i]] = int(i);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Grid_Tile& t = *tiles[i];
        auto [q, r] = Axial(t);
        json n = json::array();
        // Empty references are skipped, so a place in the neighbour list does not tell a
        // direction.
        for (const auto& ref : t.Neighboring_Cells)
            if (ref) {
                auto it = index.find(ref.get());
                // A neighbour that is not among the grid's own tiles shows as -1 instead of being
                // dropped.
                n.push_back(it == index.end() ? -1 : it->second);
            }
        out.push_back({{"index", int(i)},
                       {"q", q},
                       {"r", r},
                       {"chips", Colours(t.Chips)},
                       {"IsAdBased", t.IsAdBased},
                       {"IsScoreBased", t.IsScoreBased},
                       {"ScoreToUnlock", t.ScoreToUnlock},
                       {"busy", t.Chips_Are_Being_Vanished},
                       {"neighbours", n}});
    }
    return out;
}

// There are three entries whatever the state, so an entry's place is its slot number. A slot
// without a stack is null, while a stack holding no chips is an empty list.
json Offer() {
    json out = json::array();
    auto gen = Chip_Stack_Generator::Instance;
    for (int s = 0; s < 3; ++s) {
        Chip_Stack* st = gen ? gen->Offered(s) : nullptr;
        out.push_back(st ? Colours(st->chip_stack) : json(nullptr));
    }
    return out;
}

// Heading of the board in degrees, at least 0 and below 360, to three decimals. The input
// manager's reference is preferred, the lookup by name is the fallback, and 0 stands for no board.
double Board_Yaw(pf::World& world) {
    pf::Object* board = nullptr;
    if (auto in = Input_Manager::instance) board = in->Grid_Tiles.get();
    if (!board) board = world.find("Grid_Tiles");
    if (!board) return 0;
    const glm::vec3 f = board->transform().forward();
    double yaw = glm::degrees(std::atan2(double(f.x), double(f.z)));
    // atan2 gives -180 to 180, so adding 360 first keeps fmod's operand positive: -90 becomes 270,
    // and 90 becomes 450 and then 90 again.
    yaw = std::fmod(yaw + 360.0, 360.0);
    // Keep a turn of -0.00001 degrees from printing as 360.
    if (yaw >= 359.9995 || yaw < 0.0005) yaw = 0;
    return std::round(yaw * 1000.0) / 1000.0;
}

json Jars(pf::World& world) {
    json out = json::array();
    auto* jars = world.findObjectOfType<All_Jars_References>(true);
    auto lm = Level_Manager::instance;
    if (!jars || !lm || !lm->Chip_Level_Data) return out;
    // The level shows the one layout (one, two or three jars) whose jars it switched on.
    const std::vector<Jar_Data>* layouts[] = {&jars->Jar_1, &jars->Jar_2, &jars->Jar_3};
    size_t count = 0;
    // Tries three jars, then two, then one, and stops at the first layout shown, so the larger one
    // wins if several qualify. The counter is unsigned, and the test n >= 1 ends the loop at zero
    // before it could wrap.
    for (size_t n = 3; n >= 1 && count == 0; --n) {
        const auto& layout = *layouts[n - 1];
        // all_of is true for an empty list, so without the emptiness test a layout with no jars
        // would count as shown.
        const bool shown =
            !layout.empty() && std::all_of(layout.begin(), layout.end(),
                                           [](const Jar_Data& j) { return j.Jar && j.Jar->activeSelf(); });
        if (shown) count = n;
    }
    // The layout's number doubles as its number of jars, and the scores are read from index 0 up
    // to it.
    for (size_t j = 0; j < count; ++j)
        out.push_back({{"current", jars->current_Score[j]}, {"total", jars->total_Score[j]}});
    return out;
}

// Every named panel and button, active or not; with two of one name, active wins.
json Panels(pf::World& world) {
    // A sorted map, so the output follows the names and not the order of objects in the scene.
    std::map<std::string, bool> seen;
    for (pf::Object* root : world.roots())
        root->visit(true, [&](const pf::Object& o) {
            // rfind with start position 0 can match only at the beginning, which makes it a prefix
            // test.
            const bool panel = o.name.rfind("Panel_", 0) == 0 || o.name.rfind("Image_Popup", 0) == 0;
            if (panel || o.getComponent<pf::Button>()) seen[o.name] = seen[o.name] || o.activeInHierarchy();
            return true;
        });
    json out = json::object();
    for (auto& [k, v] : seen) out[k] = v;
    return out;
}

// Every active text label of the canvases by its object's name; a second label of the same
// name is told apart by its parent's name.
json Texts(pf::World& world) {
    json out = json::object();
    for (pf::Object* root : world.roots())
        for (pf::Text* t : root->getComponentsInChildren<pf::Text>(false)) {
            if (!t->enabled()) continue;
            const pf::Object& o = t->gameObject();
            std::string key = o.name;
            if (out.contains(key) && o.parent()) key = o.parent()->name + "/" + o.name;
            // The first label to claim a key keeps it. Labels named "Label" under A and then B
            // give "Label" and "B/Label"; another one under B is left out.
            if (!out.contains(key)) out[key] = t->text;
        }
    return out;
}

json Analytics(pf::World& world) {
    json out = json::array();
    for (const auto& e : pf::sdk::Sdk::of(world).analyticsRecorder().events()) {
        json j = {{"service", e.service}, {"name", e.name}};
        // An event without parameters has no "params" key at all, instead of an empty object.
        if (!e.params.empty()) {
            json p = json::object();
            for (const auto& [k, v] : e.params) p[k] = v;
            j["params"] = p;
        }
        // Tests whether a value is present, not its size, so a recorded zero is still written.
        if (e.value) j["value"] = *e.value;
        out.push_back(j);
    }
    return out;
}

json Ads(pf::World& world) {
    json out = json::object();
    auto* ads = pf::sdk::Sdk::of(world).testAds();
    json loads = json::array();
    json banners = json::array();
    // Without the test network the three keys are still written, as two empty lists and a null.
    if (ads) {
        for (const auto& l : ads->loads())
            loads.push_back({{"format", pf::sdk::toString(l.format)}, {"adUnitId", l.adUnitId}});
        for (const auto& b : ads->visibleBanners()) banners.push_back(b.label);
    }
    out["loads"] = loads;
    out["showing"] = ads && ads->showing() ? json(ads->overlay().formatLabel) : json(nullptr);
    out["banners"] = banners;
    return out;
}

}  // namespace

// Every key of the save store with its value as stored (whole number, decimal or text), the PP
// values first in their declared order (an absent one at the value it reads as), then the keys
// made while playing (islands, houses, trees) by name.
static json Saved_Values() {
    const auto rows = PP::store().all();
    const auto typed = [](const pf::KeyValueStore::Value& v) {
        // Visiting the variant passes on the stored type, so a whole number is not printed as a
        // decimal.
        return std::visit([](const auto& x) { return json(x); }, v);
    };
    // Appended straight to the object's list of members: looking a key up in an ordered JSON
    // object is a walk along that list, which made a dump of a large save take quadratic time.
    json pp = json::object();
    auto& members = pp.get_ref<json::object_t&>();
    // An upper bound: a declared key that is also stored is counted twice.
    members.reserve(PP::Values().size() + rows.size());
    std::set<std::string_view> declared;
    for (const PP::Value* v : PP::Values()) {
        // Appending to the member list skips the object's own check for duplicates, so a key
        // declared twice has to be stopped here.
        if (!declared.insert(v->key).second) continue;
        auto it = rows.find(std::string(v->key));
        members.emplace_back(std::string(v->key), it == rows.end() ? json(v->Default) : typed(it->second));
    }
    for (const auto& [key, value] : rows)
        if (!declared.count(key)) members.emplace_back(key, typed(value));
    return pp;
}

json State_Dump(Session& session) {
    pf::World& world = session.world();
    json d;
    const int scene = world.activeSceneIndex();
    // A negative index means no active scene, and no name is looked up for it.
    d["scene"] = scene >= 0 ? json(Scene_Index::name(scene)) : json(nullptr);
    d["frame"] = world.clock().frame();
    // Rounded to a millionth of a second, so 1.6666666 is written as 1.666667.
    d["time"] = std::round(world.clock().time() * 1e6) / 1e6;
    d["wallClock"] = pf::formatDateTime(pf::WallClockService::of(world).now());
    // A stored level of 0 is written as 1. The value is widened before the addition, so the sum
    // cannot overflow a 32-bit integer.
    d["level"] = int64_t(PP::CurrentLevel()) + 1;
    auto lm = Level_Manager::instance;
    d["score"] = lm ? lm->Current_Level_Score : 0;
    d["scoreTarget"] = lm ? lm->Current_Level_Score_Target : 0;
    auto hub = Game_Controller::instance;
    d["missionEnded"] = hub ? hub->MissionEnded : false;
    auto in = Input_Manager::instance;
    d["inputState"] = in ? json(Input_State_Name(in->InputState)) : json(nullptr);
    d["tiles"] = Tiles();
    d["offer"] = Offer();
    d["boardRotationY"] = Board_Yaw(world);
    d["jars"] = Jars(world);
    // Works on the object itself, so the place of this call decides where its new keys appear in
    // the text.
    Add_Islands_Dump(d);
    d["panels"] = Panels(world);
    d["texts"] = Texts(world);
    d["pp"] = Saved_Values();
    json log = json::array();
    for (const auto& l : world.log().lines())
        log.push_back({{"level", pf::toString(l.level)}, {"text", l.text}});
    d["log"] = log;
    json sounds = json::array();
    // The audio service may have no recording, and the list then stays empty.
    if (auto* rec = world.service<pf::Audio>().recording())
        for (const auto& s : rec->oneShots()) sounds.push_back(s);
    d["sounds"] = sounds;
    d["haptics"] = world.service<pf::Haptics>().count();
    d["analytics"] = Analytics(world);
    d["ads"] = Ads(world);
    d["runner"] = Runner_Dump(world);
    Add_Screen_Dump(d, session);
    return d;
}

// Indents by two spaces and ends with a newline. The error text is set only when writing fails and
// is otherwise left as the caller had it.
bool Write_Dump(Session& session, const std::string& path, std::string& error) {
    if (!Write_Output(path, State_Dump(session).dump(2) + "\n")) {
        error = "cannot write the dump to '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace game

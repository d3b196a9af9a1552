/*
 * Turns JSON board layouts into checked Board_Layout values, and those into templates that build
 * the object tree of a board. Load_All walks the index and calls Load for each entry; Load and
 * Parse_Text both end in Parse, which hands each tile to Parse_Tile and throws a ContentError at
 * the first fault. Make_Template then keeps the finished layout inside a build function, and
 * Build_Layout runs when that function is called. Build_Layout checks nothing itself: it relies on
 * the limits and the unique coordinates that Parse has enforced.
 */
#include "board/Layout_Loader.h"

#include <cmath>
#include <map>
#include <unordered_map>
#include <nlohmann/json.hpp>
#include <utility>

#include "board/Chips_Data.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Data.h"
#include "board/Grid_Tile.h"
#include "platform/content/Content.h"
#include "platform/content/Json.h"
#include "platform/material/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

using nlohmann::json;
namespace c = pf::content;

// Runs before the tile has been checked, so it tests for an object, both keys and numeric values
// before it reads them. A tile without usable coordinates is named by its index alone.
std::string Tile_Where(const std::string& where, size_t i, const json& t) {
    std::string s = where + ": tiles[" + std::to_string(i) + "]";
    if (t.is_object() && t.contains("q") && t.contains("r") && t["q"].is_number() && t["r"].is_number())
        s += " (q " + t["q"].dump() + ", r " + t["r"].dump() + ")";
    return s;
}

// Starts from a copy of the base, or from the defaults when base is null, and returns a new
// object. The shared base stays as it was for the other layouts that use it.
std::shared_ptr<const game::Chips_Data> Chips_Overrides(const json& j, const std::string& where,
                                                        std::shared_ptr<const game::Chips_Data> base) {
    return std::make_shared<game::Chips_Data>(
        game::Chips_Data::Parse(j, where, base ? *base : game::Chips_Data{}));
}

// Works as Chips_Overrides does: a fresh object per layout, never a change to the shared base.
std::shared_ptr<const game::Grid_Data> Grid_Overrides(const json& j, const std::string& where,
                                                      std::shared_ptr<const game::Grid_Data> base) {
    return std::make_shared<game::Grid_Data>(
        game::Grid_Data::Parse(j, where, base ? *base : game::Grid_Data{}));
}

Layout_Tile Parse_Tile(const json& t, const std::string& where) {
    c::requireObject(t, where);
    c::rejectUnknownFields(t, {"q", "r", "Starting_Chips", "IsAdBased", "IsScoreBased", "ScoreToUnlock"},
                           where);
    // Only q and r are refused when absent. Layout_Tile starts both at 0, so without this check a
    // forgotten coordinate could pass for the centre tile.
    for (const char* key : {"q", "r"})
        if (!t.contains(key)) throw pf::ContentError(where + ": " + key + " is missing");
    Layout_Tile tile;
    c::read(t, "q", tile.q, where);
    c::read(t, "r", tile.r, where);
    // Both ends are allowed: with a limit of 64, the values -64 and 64 pass and 65 is refused.
    for (auto [key, v] : {std::pair{"q", tile.q}, std::pair{"r", tile.r}})
        if (v < -Layout_Loader::Max_Coordinate || v > Layout_Loader::Max_Coordinate)
            throw pf::ContentError(where + ": " + key + " is " + std::to_string(v) + "; coordinates are -" +
                                   std::to_string(Layout_Loader::Max_Coordinate) + " to " +
                                   std::to_string(Layout_Loader::Max_Coordinate));
    // The length is tested on the raw JSON, before the list is converted, so an oversized list is
    // refused without being copied. A value that is not an array skips this test and goes on to
    // the read below.
    if (auto chips = t.find("Starting_Chips");
        chips != t.end() && chips->is_array() && chips->size() > size_t(Chips_Data::Max_Chips_Per_Tile))
        throw pf::ContentError(where + ": Starting_Chips has " + std::to_string(chips->size()) +
                               " chips; a tile holds at most " + std::to_string(Chips_Data::Max_Chips_Per_Tile));
    std::vector<int> colors;
    c::read(t, "Starting_Chips", colors, where);
    // Colours arrive as plain integers and are converted one by one. The message counts values
    // from 1, unlike the tile index, which counts from 0: a bad second chip is reported as value 2
    // of, say, tiles[0].
    for (size_t k = 0; k < colors.size(); ++k) {
        auto color = chipColorFromInt(colors[k]);
        if (!color)
            throw pf::ContentError(where + ": Starting_Chips value " + std::to_string(k + 1) + " is " +
                                   std::to_string(colors[k]) + "; chip colours are 1 to " +
                                   std::to_string(Chip_Color_Count));
        tile.Starting_Chips.push_back(*color);
    }
    c::read(t, "IsAdBased", tile.IsAdBased, where);
    c::read(t, "IsScoreBased", tile.IsScoreBased, where);
    c::read(t, "ScoreToUnlock", tile.ScoreToUnlock, where);
    // Has to come after the chips and both flags have been read, since it compares them. Either
    // flag alone is enough to refuse chips.
    if ((tile.IsAdBased || tile.IsScoreBased) && !tile.Starting_Chips.empty())
        throw pf::ContentError(where +
                               ": a locked tile (IsAdBased or IsScoreBased) cannot have Starting_Chips");
    return tile;
}

// Looks of the tiles, shared by every layout.
struct Tile_Looks {
    // One material of each kind serves all tiles of all boards, because Add_Look sets it as a
    // shared material. Changing one of them at run time would therefore change every tile that
    // wears it.
    pf::MaterialPtr normal = pf::makeMaterial("Tile", {0.93f, 0.86f, 0.72f, 1});
    pf::MaterialPtr adLock = pf::makeMaterial("Tile_AdLock", {0.36f, 0.56f, 0.95f, 1});
    pf::MaterialPtr scoreLock = Score_Lock();

    // A pale steel plate with a large padlock and, small and plain beneath it, the score it waits
    // for: a lock face, never to be taken for a dark stack and its count.
    static pf::MaterialPtr Score_Lock() {
        auto m = pf::makeMaterial("Tile_ScoreLock", {0.72f, 0.76f, 0.82f, 1});
        m->decal.picture = "lock";
        m->decal.size = 0.62f;
        m->decal.besideLabelSize = 0.5f;
        m->decal.besideLabelShift = 0.16f;
        return m;
    }
};

// The materials are made on the first call, not at program start, and the same set is returned
// from then on.
const Tile_Looks& Looks() {
    static const Tile_Looks looks;
    return looks;
}

// A look of the tile: an unscaled holder (so labels under it keep their size) with a hexagon
// mesh just inside its cell, so neighbouring tiles show a seam.
pf::Object& Add_Look(pf::Object& parent, const char* name, const pf::MaterialPtr& material, float height,
                     float lift) {
    // Corner-to-corner width of a hexagon. For centres 0.2 apart, touching hexagons would measure
    // 0.2 * 2 / 1.732 = 0.231 across the corners; 0.94 of that is 0.217. Flat to flat this is
    // 0.188 instead of 0.2, which leaves a seam of 0.012.
    const float across = Layout_Loader::Tile_Spacing * 2.0f / std::sqrt(3.0f) * 0.94f;
    auto& o = parent.createChild(name);
    o.transform().setLocalPosition({0, lift, 0});
    auto& mesh = o.createChild("Mesh");
    // Lowering the mesh by half its height puts its top face at the holder's origin. So `lift` is
    // the height of the top, whatever the thickness, and children placed at the holder's origin
    // lie on the surface.
    mesh.transform().setLocalPosition({0, -height * 0.5f, 0});
    mesh.transform().setLocalScale({across, height, across});
    auto& r = mesh.addComponent<pf::Renderer>();
    r.mesh = pf::MeshKind::HexPrism;
    r.setSharedMaterial(material);
    return o;
}

// The label sits 0.002 above the holder's origin, which is the top face of the look, so that text
// and plate do not share one plane.
pf::TextLabel& Add_Flat_Label(pf::Object& parent, const char* name, const std::string& text) {
    auto& o = parent.createChild(name);
    o.transform().setLocalPosition({0, 0.002f, 0});
    // Lying on the tile, read from above by the board camera.
    o.transform().setLocalEulerAngles({90, 0, 0});
    auto& label = o.addComponent<pf::WorldText>();
    label.text = text;
    label.fontSize = 8;
    label.bold = true;
    return label;
}

// Makes the controller, then the tiles' objects with their colliders, then the looks and the
// Grid_Tile components, and last the neighbour links. The loops all run over layout.tiles with the
// same index, so objects[i], tiles[i] and layout.tiles[i] are the same tile; keep that pairing
// when changing any of them.
void Build_Layout(pf::Object& root, const Board_Layout& layout) {
    auto& controller = root.addComponent<Grid_Controller>();
    controller.Chips_Data = layout.Chips_Data;
    controller.Grid_Data = layout.Grid_Data;
    auto& tilesParent = root.createChild("Grid_Tiles_Parent");
    controller.Grid_Tiles_Parent = tilesParent.ref();

    // Colliders first, tiles second: a tile finds its neighbours when it wakes, and components
    // wake in the order they were made, so every collider must already be there.
    std::vector<pf::Object*> objects;
    objects.reserve(layout.tiles.size());
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
        const Layout_Tile& t = layout.tiles[i];
        // The number in the name is the tile's place in the file's list, the same index the load
        // errors give.
        auto& o = tilesParent.createChild("Tile_" + std::to_string(i));
        o.layer = Layout_Loader::Tile_Layer;
        o.tag = "Tile";
        o.transform().setLocalPosition(Layout_Loader::Tile_Position(t.q, t.r));
        o.addComponent<pf::SphereCollider>().radius = Layout_Loader::Tile_Collider_Radius;
        objects.push_back(&o);
    }
    const auto& looks = Looks();
    std::vector<Grid_Tile*> tiles;
    tiles.reserve(layout.tiles.size());
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
        const Layout_Tile& t = layout.tiles[i];
        pf::Object& o = *objects[i];
        // Tops: the tile at y 0.02, a lock cover a little above it.
        auto& visual = Add_Look(o, "Visual", looks.normal, 0.04f, 0.02f);
        auto& ad = Add_Look(o, "Visual_AdBased", looks.adLock, 0.05f, 0.026f);
        Add_Flat_Label(ad, "Label_Ad", "AD");
        auto& score = Add_Look(o, "Visual_ScoreBased", looks.scoreLock, 0.05f, 0.026f);
        // Add_Flat_Label centres the text; the position set next replaces that. The holder is
        // unscaled, so -0.058 is in board units, inside the plate's near edge at about -0.094.
        auto& scoreLabel = Add_Flat_Label(score, "Label_ScoreToUnlock", std::to_string(t.ScoreToUnlock));
        // By the near edge, leaving the rest to the padlock; smaller and plainer than a count.
        scoreLabel.gameObject().transform().setLocalPosition({0, 0.002f, -0.058f});
        scoreLabel.fontSize = 5.5f;
        scoreLabel.bold = false;
        scoreLabel.color = {0.22f, 0.26f, 0.34f, 1};
        // Both lock covers start hidden, even on a locked tile. Only the flags and references
        // handed to Grid_Tile below say which lock applies.
        ad.setActive(false);
        score.setActive(false);

        auto& tile = o.addComponent<Grid_Tile>();
        tile.Visual = visual.ref();
        tile.Starting_Chips = t.Starting_Chips;
        tile.Visual_AdBased = ad.ref();
        tile.IsAdBased = t.IsAdBased;
        tile.Visual_ScoreBased = score.ref();
        tile.IsScoreBased = t.IsScoreBased;
        tile.ScoreToUnlock = t.ScoreToUnlock;
        tile.Label_ScoreToUnlock = &scoreLabel;
        tiles.push_back(&tile);
    }

    // Neighbours from the coordinates, in one pass over a table of them: the six adjacent
    // hexagons are exactly what each tile's overlap sphere would reach, listed in the same
    // order (counter-clockwise from north-east).
    std::unordered_map<int64_t, Grid_Tile*> at;
    at.reserve(layout.tiles.size());
    // Packs a coordinate pair into one integer: q in the high 32 bits, r in the low 32. The cast
    // to unsigned keeps a negative r out of the high half: q 1, r -1 gives 0x00000001FFFFFFFF.
    // Different pairs never share a key.
    auto key = [](int q, int r) { return (int64_t(q) << 32) ^ int64_t(uint32_t(r)); };
    // Parse has refused repeated coordinates, so each tile gets its own entry; a duplicate would
    // silently replace the earlier tile here. The table must be complete before the next loop, as
    // a tile's neighbours may come later in the list.
    for (size_t i = 0; i < layout.tiles.size(); ++i) at[key(layout.tiles[i].q, layout.tiles[i].r)] = tiles[i];
    // Steps in q and r for NE, N, NW, SW, S, SE. By Tile_Position, {1, -1} moves x by +0.173 and z
    // by +0.1, which is north-east.
    static constexpr int kAround[6][2] = {{1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 0}};
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
        std::vector<pf::Ref<Grid_Tile>> cells;
        // Directions without a tile are skipped, not stored as empty, so an index in the list is
        // not a fixed direction. A tile with neighbours only to the north and south-east gets them
        // at 0 and 1.
        for (const auto& d : kAround)
            if (auto it = at.find(key(layout.tiles[i].q + d[0], layout.tiles[i].r + d[1])); it != at.end())
                cells.emplace_back(it->second);
        tiles[i]->Set_Neighbours(std::move(cells));
    }
}

}  // namespace

// Each step in q moves one column sideways and half a row south. For example q 1, r 0 lies at x
// 0.173, z -0.1, which is 0.2 from the origin, exactly one Tile_Spacing.
glm::vec3 Layout_Loader::Tile_Position(int q, int r) {
    // Flat-topped axial layout; +z is north (away from the player), r grows southwards.
    const float x = Tile_Spacing * std::sqrt(3.0f) * 0.5f * float(q);
    const float z = -Tile_Spacing * (float(r) + 0.5f * float(q));
    return {x, 0, z};
}

// `where` opens every message and also becomes the layout's name. The tile count is checked before
// any tile is parsed, and tiles keep the order of the file.
Board_Layout Layout_Loader::Parse(const json& j, const std::string& where,
                                  std::shared_ptr<const game::Chips_Data> chipsData,
                                  std::shared_ptr<const game::Grid_Data> gridData) {
    c::requireObject(j, where);
    c::rejectUnknownFields(j, {"tiles", "Chips_Data", "Grid_Data"}, where);
    auto tiles = j.find("tiles");
    if (tiles == j.end()) throw pf::ContentError(where + ": tiles is missing");
    c::requireArray(*tiles, where + ": tiles");
    if (tiles->empty()) throw pf::ContentError(where + ": tiles is empty; a board needs at least one tile");
    if (tiles->size() > size_t(Max_Tiles))
        throw pf::ContentError(where + ": tiles has " + std::to_string(tiles->size()) + " tiles; a board has at most " +
                               std::to_string(Max_Tiles));

    Board_Layout layout;
    layout.name = where;
    std::map<std::pair<int, int>, size_t> seen;
    for (size_t i = 0; i < tiles->size(); ++i) {
        const json& t = (*tiles)[i];
        const std::string at = Tile_Where(where, i, t);
        Layout_Tile tile = Parse_Tile(t, at);
        // emplace leaves an existing entry alone, so on a repeat `it` points at the first tile
        // with these coordinates and the message can name both. If tiles 2 and 5 agree, the error
        // is reported at 5 and refers to tiles[2].
        auto [it, fresh] = seen.emplace(std::make_pair(tile.q, tile.r), i);
        if (!fresh)
            throw pf::ContentError(at + ": these coordinates are already used by tiles[" +
                                   std::to_string(it->second) + "]");
        layout.tiles.push_back(std::move(tile));
    }
    // The layout's own section wins, then the data passed in, then the defaults, so the pointer is
    // never null. Layouts without a section share the caller's object instead of copying it.
    // Grid_Data below follows the same rule.
    layout.Chips_Data = j.contains("Chips_Data")
                            ? Chips_Overrides(j["Chips_Data"], where + ": Chips_Data", chipsData)
                            : (chipsData ? chipsData : std::make_shared<game::Chips_Data>());
    layout.Grid_Data = j.contains("Grid_Data")
                           ? Grid_Overrides(j["Grid_Data"], where + ": Grid_Data", gridData)
                           : (gridData ? gridData : std::make_shared<game::Grid_Data>());
    return layout;
}

// For text already in memory. Malformed JSON is reported in the same form as a bad layout, with
// `where` in front.
Board_Layout Layout_Loader::Parse_Text(std::string_view text, const std::string& where,
                                       std::shared_ptr<const game::Chips_Data> chipsData,
                                       std::shared_ptr<const game::Grid_Data> gridData) {
    std::string error;
    auto j = pf::parseJson(text, error);
    if (!j) throw pf::ContentError(where + ": malformed JSON: " + error);
    return Parse(*j, where, std::move(chipsData), std::move(gridData));
}

// The name that the content reader gives the file is passed on as `where`, so errors and the
// template's name follow it.
Board_Layout Layout_Loader::Load(const pf::Content& content, const std::string& file,
                                 std::shared_ptr<const game::Chips_Data> chipsData,
                                 std::shared_ptr<const game::Grid_Data> gridData) {
    auto f = content.readJson(std::string(Folder) + "/" + file);
    return Parse(f.json, f.name, std::move(chipsData), std::move(gridData));
}

// All or nothing: the first bad entry throws and no layouts are returned. The same data pointers
// go to every layout, and a file listed twice is loaded twice.
std::vector<Board_Layout> Layout_Loader::Load_All(const pf::Content& content,
                                                  std::shared_ptr<const game::Chips_Data> chipsData,
                                                  std::shared_ptr<const game::Grid_Data> gridData) {
    auto index = content.readJson(Index_File);
    c::requireArray(index.json, index.name);
    if (index.json.empty()) throw pf::ContentError(index.name + ": the list of layouts is empty");
    if (index.json.size() > size_t(Max_Layouts))
        throw pf::ContentError(index.name + ": lists " + std::to_string(index.json.size()) +
                               " layouts; at most " + std::to_string(Max_Layouts) + " are read");
    std::vector<Board_Layout> out;
    for (size_t i = 0; i < index.json.size(); ++i) {
        const json& e = index.json[i];
        const std::string entry = index.name + ": entry " + std::to_string(i);
        if (!e.is_string()) throw pf::ContentError(entry + " must be a file name");
        // The full path serves the check and its message only. Load adds the folder itself, so it
        // must be given the bare entry.
        const std::string file = std::string(Folder) + "/" + e.get<std::string>();
        // A file the index names but no content folder holds is the index's fault.
        if (!content.has(file))
            throw pf::ContentError(entry + ": " + file + " is not in the content folders");
        out.push_back(Load(content, e.get<std::string>(), chipsData, gridData));
    }
    return out;
}

// The build function owns the layout through a shared pointer, so the template can outlive this
// call, and copies of the function share one read-only layout. The name is taken from `shared`
// because `layout` has been moved from by then.
pf::Template Layout_Loader::Make_Template(Board_Layout layout) {
    auto shared = std::make_shared<const Board_Layout>(std::move(layout));
    pf::Template t;
    t.name = "Layout " + shared->name;
    t.build = [shared](pf::Object& root) { Build_Layout(root, *shared); };
    return t;
}

// Takes the list by value and moves each layout out of it, so a caller that moves its list in
// copies no tiles. Templates come out in the order of the layouts.
std::vector<pf::Template> Layout_Loader::Make_Templates(std::vector<Board_Layout> layouts) {
    std::vector<pf::Template> out;
    out.reserve(layouts.size());
    for (auto& l : layouts) out.push_back(Make_Template(std::move(l)));
    return out;
}

}  // namespace game

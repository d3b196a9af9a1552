#include "scenes/Board_Content.h"

#include <string>

#include "art/Chip_Palette.h"
#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "platform/content/Content.h"
#include "platform/material/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "scenes/Runner_World.h"

namespace game {

namespace {

// A chip at full scale; tiles and the offering show chips at half this size.
constexpr float kChipAcross = 0.36f;
constexpr float kChipThickness = 0.03f;

pf::MaterialPtr Chip_Material(int colour) {
    const auto* entry = palette::chip(colour);
    auto m = pf::makeMaterial("Chip_" + std::string(entry->name), entry->color);
    m->decal = palette::symbolDecal(colour);
    return m;
}

}  // namespace

std::shared_ptr<game::Chips_Prefabs> Board_Content::Make_Chip_Templates() {
    auto prefabs = std::make_shared<game::Chips_Prefabs>();
    for (int c = 1; c <= Chip_Color_Count; ++c) {
        game::Chip_Data d;
        d.Chip.name = "Chip_" + std::string(toString(game::Chip_Color(c)));
        auto material = Chip_Material(c);
        d.Chip.build = [c, material](pf::Object& root) {
            root.addComponent<Chip>().Chip_Color = game::Chip_Color(c);
            // A chip that jumps onto another lands upside down, so it is two-faced: each half
            // carries the symbol on its outer face and each face has a count label, and
            // whichever face is up reads right.
            for (int face = 0; face < 2; ++face) {
                const bool under = face == 1;
                auto& mesh = root.createChild(under ? "Mesh_Under" : "Mesh");
                mesh.transform().setLocalPosition({0, kChipThickness * (under ? 0.25f : 0.75f), 0});
                mesh.transform().setLocalEulerAngles({under ? 180.0f : 0.0f, 0, 0});
                mesh.transform().setLocalScale({kChipAcross, kChipThickness * 0.5f, kChipAcross});
                auto& r = mesh.addComponent<pf::Renderer>();
                r.mesh = pf::MeshKind::HexPrism;
                r.setSharedMaterial(material);
                // The count of the top run, lying on the face. The tile turns the text about its
                // own normal to follow the board's turn, so the lying-flat rotation sits on a
                // parent of its own and that turn never stands the text up through the chip.
                auto& label = root.createChild(under ? "Label_Under" : "Label");
                label.transform().setLocalPosition({0, under ? -0.002f : kChipThickness + 0.002f, 0});
                label.transform().setLocalEulerAngles({under ? -90.0f : 90.0f, 0, 0});
                auto& text = label.createChild("Text").addComponent<pf::WorldText>();
                text.fontSize = 14;
                text.bold = true;
            }
        };
        prefabs->chips.push_back(std::move(d));
    }
    return prefabs;
}

pf::Template Board_Content::Make_Stack_Template() {
    pf::Template t;
    t.name = "Chip_Stack";
    t.build = [](pf::Object& root) {
        root.layer = Stack_Layer;
        root.tag = "ChipStack";
        // The pick volume covers all five chips and a little around them, for a finger.
        auto& box = root.addComponent<pf::BoxCollider>();
        box.size = {kChipAcross * 1.2f, 0.3f, kChipAcross * 1.2f};
        box.center = {0, 0.08f, 0};
        root.addComponent<Chip_Stack>();
    };
    return t;
}

Board_Content Board_Content::Load(const pf::Content& content) {
    Board_Content out;
    auto chips = std::make_shared<game::Chips_Data>(game::Chips_Data::Load(content));
    chips->Chip_Stack = Make_Stack_Template();
    chips->Chip_Stack_For_Runner = Make_Runner_Stack_Template();
    out.Chips_Data = chips;
    out.Grid_Data = std::make_shared<const game::Grid_Data>(game::Grid_Data::Load(content));
    out.Chips_Prefabs = Make_Chip_Templates();
    out.Fruits_Images = std::make_shared<const game::Fruits_Images>(game::Fruits_Images::Load(content));
    out.Chip_Level_Data = std::make_shared<const game::Chip_Level_Data>(game::Chip_Level_Data::Load(content));
    out.Layouts = Layout_Loader::Load_All(content, out.Chips_Data, out.Grid_Data);
    out.Levels = Layout_Loader::Make_Templates(out.Layouts);
    out.Runner_Tracks = std::make_shared<const game::Runner_Tracks>(game::Runner_Tracks::Load(content));
    out.Runner_Chips_Prefabs = Make_Runner_Chip_Templates(*out.Chips_Prefabs);
    out.Islands = std::make_shared<const Island_Content>(Island_Content::Load(content));
    return out;
}

}  // namespace game

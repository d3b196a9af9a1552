#pragma once
#include "platform/material/Material.h"
#include "platform/object/Component.h"

namespace pf {

enum class MeshKind { None, HexPrism, Box, Sphere, Cylinder, Quad };

// Says what to draw for its object: a unit mesh of `mesh` kind placed by the object's world
// transform (centred on the object; HexPrism and Cylinder have unit diameter and unit height
// along y, a flat-topped-across-x hexagon with corners on the x axis; Quad lies in the local
// x/y plane facing -z), painted with its material.
class Renderer : public Component {
public:
    MeshKind mesh = MeshKind::Box;
    bool visible = true;
    // Drawn above others of the same scene when larger (overlay effects); 0 for the board.
    int sortingOrder = 0;

    // The asset this renderer shares with others; writing to it changes all of them.
    MaterialPtr sharedMaterial() const { return slot_.sharedMaterial; }
    void setSharedMaterial(MaterialPtr m) { slot_.setShared(std::move(m)); }
    // This renderer's own material (copied from the shared one on first use): edits stay here.
    Material& material() { return slot_.instance(); }
    // What gets drawn (null: nothing assigned, draw in plain white).
    const Material* drawnMaterial() const { return slot_.drawn(); }

    // Visible, active and enabled: the renderer's one test for "draw this".
    bool shouldDraw() const { return visible && mesh != MeshKind::None && isActiveAndEnabled(); }

private:
    MaterialSlot slot_;
};

}  // namespace pf

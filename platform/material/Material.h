#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/material/Color.h"

namespace pf {

// A picture printed flat on the top face of an upright solid mesh (hexagonal prism, cylinder,
// box), such as a marking that tells pieces apart beside their colour. The rules say when it
// gives way to what lies on that face.
struct TopDecal {
    std::string picture;  // a PictureLibrary name; empty: no decal
    float size = 0.5f;    // across, as a share of the mesh's width
    // Left out while an upright solid mesh at least as wide rests on the top face: it could
    // not be seen, and a pile of pieces would otherwise cost a quad each.
    bool hideWhenCovered = false;
    // While a world-space label lies on the top face, the decal shrinks to this share of the
    // width and moves this far (a share of the depth) towards the face's far edge, so the
    // label reads. A size of 0 leaves the decal as it is.
    float besideLabelSize = 0;
    float besideLabelShift = 0;
};

// What a surface looks like: a main colour plus named float and colour properties
// ("_FillAmount", "_EmissionColor", ...) that a shader may read, and an optional decal. Plain
// data: the renderer reads it, the game writes it.
struct Material {
    std::string name;
    std::string shader = "Standard";
    Color color = colors::white;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    TopDecal decal;

    bool hasFloat(const std::string& key) const { return floats.count(key) != 0; }
    float getFloat(const std::string& key, float fallback = 0) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    void setFloat(const std::string& key, float v) { floats[key] = v; }
    bool hasColor(const std::string& key) const { return colors.count(key) != 0; }
    Color getColor(const std::string& key, Color fallback = colors::black) const {
        auto it = colors.find(key);
        return it == colors.end() ? fallback : it->second;
    }
    void setColor(const std::string& key, Color c) { colors[key] = c; }
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(std::string name, Color color = colors::white) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

// A material slot that may point at an asset shared by many users. Reading `shared()` or
// writing through `sharedMaterial` touches every user; `instance()` gives this slot its own
// copy on first use (later calls return the same copy), so edits stay with this one user.
class MaterialSlot {
public:
    MaterialPtr sharedMaterial;

    // The material drawn: this slot's copy if it made one, else the shared asset (may be null).
    const Material* drawn() const { return sharedMaterial.get(); }
    Material& instance();
    bool hasInstance() const { return instanced_; }
    // Points the slot at another shared asset, dropping any copy.
    void setShared(MaterialPtr m) {
        sharedMaterial = std::move(m);
        instanced_ = false;
    }

private:
    bool instanced_ = false;
};

}  // namespace pf

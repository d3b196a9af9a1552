/*
 * Checks that the objects listed in each scene's table can be found by name, are of the stated
 * kind and are the ones that components refer to. The tables add themselves to a shared registry
 * before main, and one test is then run for each table. That test builds the scene, resolves each
 * row's path over the whole object tree and compares the result with the row's finder, if it has
 * one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/material/ParticleBurst.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/scenes/Scene_Names.h"

namespace scene_names {

const char* Kind_Name(Kind k) {
    switch (k) {
        case Kind::Object:
            return "object";
        case Kind::Panel:
            return "panel (canvas rectangle)";
        case Kind::Button:
            return "button";
        case Kind::Text:
            return "canvas text";
        case Kind::World_Text:
            return "world text";
        case Kind::Image:
            return "image";
        case Kind::Slider:
            return "slider";
        case Kind::Audio_Source:
            return "audio source";
        case Kind::Camera:
            return "camera";
        case Kind::Particles:
            return "particle effect";
    }
    // Reached only by a value outside the enumeration. With no default case in the switch,
    // compilers can warn when a new kind is left out.
    return "?";
}

// A kind is decided by the component the object carries. Kinds may overlap: a button with a canvas
// rectangle also passes as a panel, and everything passes as an object.
bool Is_Kind(const pf::Object& o, Kind k) {
    switch (k) {
        case Kind::Object:
            return true;
        case Kind::Panel:
            return o.getComponent<pf::RectTransform>() != nullptr;
        case Kind::Button:
            return o.getComponent<pf::Button>() != nullptr;
        case Kind::Text:
            return o.getComponent<pf::Text>() != nullptr;
        case Kind::World_Text:
            return o.getComponent<pf::WorldText>() != nullptr;
        case Kind::Image:
            return o.getComponent<pf::Image>() != nullptr;
        case Kind::Slider:
            return o.getComponent<pf::Slider>() != nullptr;
        case Kind::Audio_Source:
            return o.getComponent<pf::AudioSource>() != nullptr;
        case Kind::Camera:
            return o.getComponent<pf::Camera>() != nullptr;
        case Kind::Particles:
            return o.getComponent<pf::ParticleBurst>() != nullptr;
    }
    return false;
}

namespace {

// The list lives inside the function so that it is created on first use. Tables register from
// several source files, whose initialisation order is not fixed, and a plain global list might not
// exist yet.
std::vector<Table>& Registry() {
    static std::vector<Table> tables;
    return tables;
}

// Adds the object first and then its children, depth first, without asking whether they are
// active, so hidden panels can be found too.
void Collect(const pf::Object& o, std::vector<const pf::Object*>& out) {
    out.push_back(&o);
    for (const pf::Object* c : o.children()) Collect(*c, out);
}

// "A/B/C": the object is named C, its parent B and that one's parent A.
bool Has_Path(const pf::Object& o, const std::string& path) {
    const pf::Object* at = &o;
    size_t end = path.size();
    while (true) {
        // Reads the path from its end. For "A/B/C", end is 5 and the last slash is at 3, so "C" is
        // compared; then end is 3 and "B" is compared with the parent; then no slash is left and
        // "A" is compared last.
        const size_t slash = path.rfind('/', end - 1);
        const size_t begin = slash == std::string::npos ? 0 : slash + 1;
        // Running out of parents before the path is used up is a mismatch. The path need not begin
        // at a root, so objects above "A" are ignored.
        if (!at || at->name != path.substr(begin, end - begin)) return false;
        if (slash == std::string::npos) return true;
        at = at->parent();
        end = slash;
    }
}

}  // namespace

// Returns true only so that a table can be registered from the initialiser of a constant.
bool Register(Table table) {
    Registry().push_back(std::move(table));
    return true;
}

const std::vector<Table>& Tables() {
    return Registry();
}

// Returns every match and not just the first, so the caller can tell a missing name from a
// duplicate one.
std::vector<const pf::Object*> Resolve(pf::World& world, const std::string& name) {
    std::vector<const pf::Object*> all;
    for (const pf::Object* r : world.roots()) Collect(*r, all);
    std::vector<const pf::Object*> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [&](const pf::Object* o) { return Has_Path(*o, name); });
    return out;
}

}  // namespace scene_names

namespace {

using scene_names::Table;

// The parameter is a table's index in the registry.
class SceneNames : public ::testing::TestWithParam<size_t> {};

TEST_P(SceneNames, EachListedNameIsOneObjectOfItsKind) {
    const Table& table = scene_names::Tables()[GetParam()];
    game::Headless_Game g;
    table.build(g);
    for (const auto& row : table.rows) {
        SCOPED_TRACE(table.scene + ": " + row.name);
        const auto found = scene_names::Resolve(g.world, row.name);
        // None and several are both failures. The loop goes on to the next row, so one run reports
        // all the wrong names of a scene.
        if (found.size() != 1) {
            ADD_FAILURE() << found.size() << " objects named '" << row.name << "'";
            continue;
        }
        EXPECT_TRUE(scene_names::Is_Kind(*found[0], row.kind))
            << "'" << row.name << "' is not a " << scene_names::Kind_Name(row.kind);
        if (row.held) {
            EXPECT_EQ(row.held(g.world), found[0]) << "the field holds another object";
        }
    }
}

// The test framework evaluates this range when it is initialised in main, after the tables have
// registered. Each test is named after its scene, so scene names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneNames, ::testing::Range<size_t>(0, scene_names::Tables().size()),
                         [](const auto& info) { return scene_names::Tables()[info.param].scene; });

}  // namespace

#pragma once
// Scene objects that stand for a component's field bear that field's name: the driver's
// `click NAME`, the dump's `texts` and `panels`, and anyone reading a scene find them by it.
// Each scene lists its names in a table of its own (tests/scenes/names_*.cpp); the test in
// scene_names_test.cpp builds each table's scene and checks that every listed name resolves to
// exactly one object, of the kind stated, and (where the row says how to reach it) the very
// object the component holds.
//
// A new scene, or new objects in an existing one, adds a file of its own next to the others:
//
//   #include "tests/scenes/Scene_Names.h"
//   namespace {
//   using scene_names::Kind;
//   const bool registered = scene_names::Register({
//       "Island",
//       [](game::Headless_Game& g) { g.world.loadSceneNow(game::Scene_Index::Island); g.world.runFrames(1); },
//       {
//           {"Panel_HomeScreen", Kind::Panel},
//           {"Button_Forward", Kind::Button, scene_names::Of(&Islands::Button_Forward)},
//           {"House_2/Text_Percentage", Kind::Text},  // a parent path where a name repeats
//       }});
//   }  // namespace
//
// A name is the object's own name, or a path "Parent/Child" read upwards from the object
// (only as many parents as the path gives), for names that repeat under different parents.
#include <functional>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"
#include "tests/support/game/Headless_Game.h"

namespace scene_names {

enum class Kind {
    Object,        // any object: a parent, a position, a world object
    Panel,         // a rectangle of a canvas
    Button,        // pf::Button
    Text,          // pf::Text (a canvas label)
    World_Text,    // pf::WorldText (a label in the world)
    Image,         // pf::Image
    Slider,        // pf::Slider
    Audio_Source,  // pf::AudioSource
    Camera,        // pf::Camera
    Particles,     // pf::ParticleBurst
};
const char* Kind_Name(Kind k);
bool Is_Kind(const pf::Object& o, Kind k);

struct Row {
    std::string name;
    Kind kind = Kind::Object;
    // The object the component's field holds in the built scene (null when the field is empty);
    // leave it out when the field is not reachable from the world.
    std::function<const pf::Object*(pf::World&)> held{};
};

struct Table {
    std::string scene;  // names the table in the test's output
    // Brings the world of a fresh Headless_Game (its board scene loaded at level 0) to the scene
    // whose names the rows list.
    std::function<void(game::Headless_Game&)> build;
    std::vector<Row> rows;
};

// Adds a table; call it from a namespace-scope initialiser.
bool Register(Table table);
const std::vector<Table>& Tables();

// Every object of the world, inactive ones included, whose name (or path) is `name`.
std::vector<const pf::Object*> Resolve(pf::World& world, const std::string& name);

// The object behind a field: an object, or a component whose object is meant.
inline const pf::Object* Object_Of(const pf::Object* o) {
    return o;
}
inline const pf::Object* Object_Of(const pf::Component* c) {
    return c ? &c->gameObject() : nullptr;
}
template <class T>
const pf::Object* Object_Of(const pf::Ref<T>& r) {
    return Object_Of(r.get());
}

// `held` for a field of the first component of type T in the world.
template <class T, class F>
std::function<const pf::Object*(pf::World&)> Of(F T::*field) {
    return [field](pf::World& w) -> const pf::Object* {
        T* owner = w.findObjectOfType<T>(true);
        return owner ? Object_Of(owner->*field) : nullptr;
    };
}

}  // namespace scene_names

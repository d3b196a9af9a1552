#pragma once
#include "core/PP.h"
#include "platform/store/KeyValueStore.h"

namespace testing_game {

// PP bound to a test's store until the end of the scope. Declare it before the harness whose
// store it binds, so the binding ends only once that world and its components are gone:
//
//   testing_game::PP_Scope pp;
//   testing_support::Harness h;
//   ...  pp.bind(*h.store);
struct PP_Scope {
    PP_Scope() = default;
    PP_Scope(const PP_Scope&) = delete;
    PP_Scope& operator=(const PP_Scope&) = delete;
    ~PP_Scope() { game::PP::unbind(); }
    void bind(pf::KeyValueStore& store) { game::PP::bind(store); }
};

}  // namespace testing_game

/*
 * Builds the list of PP values once, on first use, and scans it in order to turn a property name
 * into its store key.
 */
#include "app/PP_Keys.h"

namespace game {

const std::vector<PP_Key>& PP_Keys() {
    static const std::vector<PP_Key> keys = [] {
        std::vector<PP_Key> out;
        for (const PP::Value* v : PP::Values()) out.push_back({v->name, v});
        return out;
    }();
    return keys;
}

std::string Store_Key_For(std::string_view scriptKey) {
    for (const auto& k : PP_Keys())
        if (k.name == scriptKey) return std::string(k.value->key);
    return std::string(scriptKey);
}

}  // namespace game

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/PP.h"

namespace game {

// The PP values by their property name, for the driver's `set` and the dump's "pp".
struct PP_Key {
    std::string_view name;  // "CurrentLevel"
    const PP::Value* value;
};
const std::vector<PP_Key>& PP_Keys();
// The store key for a script's KEY: a PP property name maps to its key, anything else is
// taken as the store key itself.
std::string Store_Key_For(std::string_view scriptKey);

}  // namespace game

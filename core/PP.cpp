/*
 * Connects the declared values to one bound save store. Each Value adds itself to a shared list
 * when constructed, and its reads and writes look the store up again on every call, so a new bind
 * takes effect at once. The binding may or may not own its store.
 */
#include "core/PP.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

struct Binding {
    std::shared_ptr<pf::KeyValueStore> owned;
    pf::KeyValueStore* store = nullptr;
};

Binding& binding() {
    static Binding b;
    return b;
}

// Being local to the function, the list exists as soon as the first Value registers, whatever the
// order of static initialisation.
std::vector<const PP::Value*>& registry() {
    static std::vector<const PP::Value*> values;
    return values;
}

// Drops one underscore at most; the result views the key's own characters, so those must outlive
// the Value.
std::string_view Property_Name(std::string_view key) {
    return !key.empty() && key.front() == '_' ? key.substr(1) : key;
}

}  // namespace

PP::Value::Value(std::string_view key, int32_t fallback) : Value(Property_Name(key), key, fallback) {}

PP::Value::Value(std::string_view name, std::string_view key, int32_t fallback)
    : name(name), key(key), Default(fallback) {
    registry().push_back(this);
}

const std::vector<const PP::Value*>& PP::Values() {
    return registry();
}

int32_t PP::Value::operator()() const {
    return store(key).getInt(key, Default);
}

void PP::Value::operator()(int32_t value) const {
    store(key).setInt(key, value);
}

std::string PP::Island_Key(int island) {
    return "Island_" + std::to_string(island);
}

std::string PP::Island_House_Key(int island, int house) {
    return "Island_" + std::to_string(island) + "_House_" + std::to_string(house);
}

void PP::bind(std::shared_ptr<pf::KeyValueStore> store) {
    auto& b = binding();
    // The raw pointer is taken before the move empties the parameter. A null store counts as
    // unbound, so the next access throws.
    b.store = store.get();
    b.owned = std::move(store);
}

void PP::bind(pf::KeyValueStore& store) {
    auto& b = binding();
    b.owned.reset();
    b.store = &store;
}

void PP::unbind() {
    binding() = Binding{};
}

pf::KeyValueStore& PP::store() {
    // The empty key only leaves the key out of the error message.
    return store("");
}

pf::KeyValueStore& PP::store(std::string_view key) {
    auto* s = binding().store;
    if (!s)
        throw std::logic_error("PP: no save store is bound" +
                               (key.empty() ? std::string() : " (" + std::string(key) + ")") +
                               "; the player's values would go nowhere");
    return *s;
}

}  // namespace game

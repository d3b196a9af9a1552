/*
 * Layers held writes over a base store: a read looks in pending_ first and then, unless cleared_
 * is set, in the base. A commit replays the wipe, if there was one, and the held entries into the
 * target, then resets both, so that the store holds nothing again.
 */
#include "app/Pending_Store.h"

namespace game {

bool Pending_Store::hasKey(std::string_view key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second.has_value();
    return !cleared_ && base_->hasKey(key);
}

int32_t Pending_Store::getInt(std::string_view key, int32_t fallback) const {
    if (auto it = pending_.find(key); it != pending_.end()) {
        // A held deletion, or a held value of another type, gives the fallback; the base's older
        // value must not show through.
        const int32_t* v = it->second ? std::get_if<int32_t>(&*it->second) : nullptr;
        return v ? *v : fallback;
    }
    return cleared_ ? fallback : base_->getInt(key, fallback);
}

float Pending_Store::getFloat(std::string_view key, float fallback) const {
    if (auto it = pending_.find(key); it != pending_.end()) {
        const float* v = it->second ? std::get_if<float>(&*it->second) : nullptr;
        return v ? *v : fallback;
    }
    return cleared_ ? fallback : base_->getFloat(key, fallback);
}

std::string Pending_Store::getString(std::string_view key, std::string_view fallback) const {
    if (auto it = pending_.find(key); it != pending_.end()) {
        const std::string* v = it->second ? std::get_if<std::string>(&*it->second) : nullptr;
        return v ? *v : std::string(fallback);
    }
    return cleared_ ? std::string(fallback) : base_->getString(key, fallback);
}

void Pending_Store::deleteAll() {
    pending_.clear();
    // The base stays untouched: the flag only hides its keys, and writes made from here on land in
    // pending_ and are seen.
    cleared_ = true;
}

std::map<std::string, pf::KeyValueStore::Value> Pending_Store::all() const {
    std::map<std::string, Value> out;
    if (!cleared_) out = base_->all();
    for (const auto& [k, v] : pending_) {
        if (v)
            out[k] = *v;
        else
            out.erase(k);
    }
    return out;
}

void Pending_Store::commitTo(pf::KeyValueStore& target) {
    {
        pf::StoreBatch batch(target);
        commitInto(target);
    }
    target.flush();
}

void Pending_Store::commitInto(pf::KeyValueStore& target) {
    // The wipe goes first, or it would take the writes held after it along.
    if (cleared_) target.deleteAll();
    for (const auto& [k, v] : pending_) {
        if (!v)
            target.deleteKey(k);
        else if (auto i = std::get_if<int32_t>(&*v))
            target.setInt(k, *i);
        else if (auto f = std::get_if<float>(&*v))
            target.setFloat(k, *f);
        else
            target.setString(k, std::get<std::string>(*v));
    }
    pending_.clear();
    cleared_ = false;
}

}  // namespace game

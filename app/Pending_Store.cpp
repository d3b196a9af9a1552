/*
 * Lays a map of held changes over a base store: a held value answers a read, a held nullopt hides
 * the base's entry, and a key with neither falls to the base unless a held deleteAll has emptied
 * it. Writes branch on through_: before settle() they go to the map, afterwards to the base.
 * settle() replays the map and empties it, which lets the same reads run on against the base.
 */
#include "app/Pending_Store.h"

namespace game {

bool Pending_Store::hasKey(std::string_view key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second.has_value();
    return !cleared_ && base_->hasKey(key);
}

int32_t Pending_Store::getInt(std::string_view key, int32_t fallback) const {
    if (auto it = pending_.find(key); it != pending_.end()) {
        // A held value of another type gives the fallback, as does a held delete. The base's older
        // value is not consulted, because the held entry has replaced it.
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
    if (through_) return base_->deleteAll();
    // Writes held before the clear die with it; those held later survive, since settle() clears
    // first.
    pending_.clear();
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

void Pending_Store::setInt(std::string_view key, int32_t value) {
    if (through_) return base_->setInt(key, value);
    pending_[std::string(key)] = value;
}

void Pending_Store::setFloat(std::string_view key, float value) {
    if (through_) return base_->setFloat(key, value);
    pending_[std::string(key)] = value;
}

void Pending_Store::setString(std::string_view key, std::string_view value) {
    if (through_) return base_->setString(key, value);
    pending_[std::string(key)] = std::string(value);
}

void Pending_Store::deleteKey(std::string_view key) {
    if (through_) return base_->deleteKey(key);
    // The entry stays as a nullopt marker: erasing it would let the base's value show through
    // again.
    pending_[std::string(key)] = std::nullopt;
}

void Pending_Store::flush() {
    if (through_) base_->flush();
}

void Pending_Store::beginBatch() {
    if (through_) base_->beginBatch();
}

void Pending_Store::commitBatch() {
    if (through_) base_->commitBatch();
}

void Pending_Store::settle(std::shared_ptr<pf::KeyValueStore> base) {
    if (base) base_ = std::move(base);
    {
        pf::StoreBatch batch(*base_);
        // The clear has to come before the replay, or it would wipe the values just written.
        if (cleared_) base_->deleteAll();
        for (const auto& [k, v] : pending_) {
            if (!v)
                base_->deleteKey(k);
            else if (auto i = std::get_if<int32_t>(&*v))
                base_->setInt(k, *i);
            else if (auto f = std::get_if<float>(&*v))
                base_->setFloat(k, *f);
            else
                base_->setString(k, std::get<std::string>(*v));
        }
    }
    base_->flush();
    pending_.clear();
    cleared_ = false;
    through_ = true;
}

}  // namespace game

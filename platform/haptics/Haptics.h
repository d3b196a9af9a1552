#pragma once
#include <functional>
#include <vector>

#include "platform/object/World.h"

namespace pf {

// Device vibration. Every pulse is recorded (count and real-time instants); the app may add a
// device backend that is called as well.
class Haptics : public Service {
public:
    explicit Haptics(World& world) : world_(world) {}

    void mediumImpact();
    void setBackend(std::function<void()> mediumImpactFn) { backend_ = std::move(mediumImpactFn); }

    int count() const { return int(times_.size()); }
    const std::vector<double>& times() const { return times_; }
    void clear() { times_.clear(); }

private:
    World& world_;
    std::function<void()> backend_;
    std::vector<double> times_;
};

}  // namespace pf

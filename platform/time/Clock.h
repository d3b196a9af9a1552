#pragma once
#include <cstdint>

namespace pf {

// Which clock a timer or tween follows: game time is scaled by timeScale, real time is not.
enum class TimeKind { Game, Real };

// Within this distance two instants are the same instant (absorbs fixed-step rounding).
inline constexpr double kTimeEpsilon = 1e-7;

// The frame clock. `time`/`realTime` are the instants of the current frame; while a timer or
// tween callback runs, `now()` reads the instant that callback was due, so that a chain of
// delays started from callbacks does not drift by the remainder of a frame per link.
class Clock {
public:
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    double deltaTime() const { return delta_; }
    double realDeltaTime() const { return realDelta_; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frame() const { return frame_; }

    double now(TimeKind kind) const {
        if (kind == TimeKind::Game) return eventGame_ >= 0 ? eventGame_ : time_;
        return eventReal_ >= 0 ? eventReal_ : realTime_;
    }
    double frameTime(TimeKind kind) const { return kind == TimeKind::Game ? time_ : realTime_; }

    // Called once at the start of a frame with the real seconds elapsed.
    void advance(double realSeconds) {
        realDelta_ = realSeconds;
        delta_ = realSeconds * timeScale_;
        realTime_ += realDelta_;
        time_ += delta_;
        ++frame_;
    }

    // Scoped override of now() while a callback due at `at` runs.
    class EventScope {
    public:
        EventScope(Clock& c, TimeKind kind, double at) : c_(c), kind_(kind) {
            double& slot = kind == TimeKind::Game ? c.eventGame_ : c.eventReal_;
            saved_ = slot;
            slot = at;
        }
        ~EventScope() { (kind_ == TimeKind::Game ? c_.eventGame_ : c_.eventReal_) = saved_; }
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;

    private:
        Clock& c_;
        TimeKind kind_;
        double saved_;
    };

private:
    double time_ = 0, realTime_ = 0, delta_ = 0, realDelta_ = 0, timeScale_ = 1;
    double eventGame_ = -1, eventReal_ = -1;
    uint64_t frame_ = 0;
};

}  // namespace pf

#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

// A local calendar date and time to the whole second, with no time zone attached:
// saved moments are written and read back as the player's local time.
struct LocalDateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

// Years 1 to 9999 keep the text at a fixed 19 characters.
inline constexpr LocalDateTime kMinDateTime{1, 1, 1, 0, 0, 0};
inline constexpr LocalDateTime kMaxDateTime{9999, 12, 31, 23, 59, 59};

// True when every field is in range (day checked against the month, leap years included).
bool isValid(const LocalDateTime& t);

// "yyyy-MM-dd HH:mm:ss", 24-hour clock.
std::string formatDateTime(const LocalDateTime& t);

// Exact inverse of formatDateTime: the text must be exactly that shape and a real date,
// otherwise nothing is returned.
std::optional<LocalDateTime> parseDateTime(std::string_view text);

// to - from, in seconds (calendar arithmetic; negative when `to` is earlier).
int64_t secondsBetween(const LocalDateTime& from, const LocalDateTime& to);

// t moved by `seconds` (either sign), held within kMinDateTime..kMaxDateTime.
LocalDateTime addSeconds(const LocalDateTime& t, int64_t seconds);

// The source of "now" for anything that measures real-world time across runs.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual LocalDateTime now() const = 0;
};

// The device's local time.
class SystemWallClock : public WallClock {
public:
    LocalDateTime now() const override;
};

// A clock that only moves when told to.
class FakeWallClock : public WallClock {
public:
    explicit FakeWallClock(LocalDateTime start = {2024, 1, 1, 12, 0, 0}) : now_(start) {}
    LocalDateTime now() const override { return now_; }
    void set(const LocalDateTime& t) { now_ = t; }
    void advance(int64_t seconds) { now_ = addSeconds(now_, seconds); }

private:
    LocalDateTime now_;
};

}  // namespace pf

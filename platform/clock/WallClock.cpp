/*
 * Does calendar arithmetic by turning a date and time into seconds counted from 1970-01-01
 * 00:00:00 and back, and converts to and from the fixed text form. No time zone or daylight saving
 * enters the count, so each day has 86400 seconds. Parsing ends in isValid(), so text with the
 * right shape but an impossible date gives nothing.
 */
#include "platform/clock/WallClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pf {

namespace {

using namespace std::chrono;

int64_t dayNumber(const LocalDateTime& t) {
    return sys_days{year{t.year} / month{unsigned(t.month)} / day{unsigned(t.day)}}
        .time_since_epoch()
        .count();
}

// 1970-01-02 00:00:01 gives 86401; moments before 1970 are negative.
int64_t toSeconds(const LocalDateTime& t) {
    return dayNumber(t) * 86400 + int64_t(t.hour) * 3600 + int64_t(t.minute) * 60 + t.second;
}

LocalDateTime fromSeconds(int64_t s) {
    int64_t days = s / 86400;
    int64_t rest = s % 86400;
    // Division truncates towards zero, so earlier moments leave a negative remainder: -1 gives day
    // 0 and rest -1, corrected to day -1 and 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    return {int(ymd.year()),  int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(rest / 3600), int(rest / 60 % 60),        int(rest % 60)};
}

// Reads `count` ASCII digits at `pos`; anything else (signs, spaces, locale digits) fails.
bool readNumber(std::string_view text, size_t pos, size_t count, int& out) {
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

bool isValid(const LocalDateTime& t) {
    if (t.year < kMinDateTime.year || t.year > kMaxDateTime.year) return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return false;
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    // The range checks come first so that only small positive values reach the unsigned
    // conversions. ok() then rejects days the month lacks: 2023-02-29 fails, 2024-02-29 passes.
    return year_month_day{year{t.year} / month{unsigned(t.month)} / day{unsigned(t.day)}}.ok();
}

std::string formatDateTime(const LocalDateTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

std::optional<LocalDateTime> parseDateTime(std::string_view text) {
    // The length check must come first: it keeps the fixed positions below inside the text.
    if (text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    LocalDateTime t;
    if (!readNumber(text, 0, 4, t.year) || !readNumber(text, 5, 2, t.month) ||
        !readNumber(text, 8, 2, t.day) || !readNumber(text, 11, 2, t.hour) ||
        !readNumber(text, 14, 2, t.minute) || !readNumber(text, 17, 2, t.second))
        return std::nullopt;
    if (!isValid(t)) return std::nullopt;
    return t;
}

int64_t secondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return toSeconds(to) - toSeconds(from);
}

LocalDateTime addSeconds(const LocalDateTime& t, int64_t seconds) {
    const int64_t lo = toSeconds(kMinDateTime);
    const int64_t hi = toSeconds(kMaxDateTime);
    // hi - base and lo - base are the room left on either side. One second before the end the room
    // is 1, so adding 5 returns kMaxDateTime.
    const int64_t base = toSeconds(t);
    // Clamp before adding so that huge offsets cannot overflow.
    if (seconds > hi - base) return kMaxDateTime;
    if (seconds < lo - base) return kMinDateTime;
    return fromSeconds(base + seconds);
}

LocalDateTime SystemWallClock::now() const {
    std::time_t raw = std::time(nullptr);
    std::tm tm{};
    // Fills the caller's own struct, where plain localtime would share a static one between
    // threads.
    localtime_r(&raw, &tm);
    // A leap second reads as :59 so that the text always parses back.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
            tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

}  // namespace pf

/*
 * Pins down the date-time text format, the calendar arithmetic and the clocks that supply the
 * current time. The text tests pair formatDateTime with parseDateTime, which must accept exactly
 * what the formatter writes and nothing looser. The arithmetic tests check addSeconds against
 * secondsBetween, with results held between kMinDateTime and kMaxDateTime so that they can still
 * be written as text. The last tests read time through the WallClock interface and then through
 * the per-world service, whose source can be swapped for a fake.
 */
#include <gtest/gtest.h>

#include "platform/clock/WallClock.h"
#include "platform/clock/WallClockService.h"
#include "tests/support/Harness.h"

using pf::LocalDateTime;

namespace {

TEST(WallClockText, FormatsWithFixedWidthFields) {
    EXPECT_EQ(pf::formatDateTime({2024, 3, 7, 9, 5, 1}), "2024-03-07 09:05:01");
    // Year 1 is padded to four digits, so the text has the same 19 characters for any year from 1
    // to 9999.
    EXPECT_EQ(pf::formatDateTime({1, 1, 1, 0, 0, 0}), "0001-01-01 00:00:00");
    EXPECT_EQ(pf::formatDateTime({9999, 12, 31, 23, 59, 59}), "9999-12-31 23:59:59");
}

TEST(WallClockText, ParsesWhatItFormats) {
    // The values sit on edges: leap days in 2024 and in 2000 (a century year divisible by 400),
    // both ends of the supported range, and one ordinary time.
    for (LocalDateTime t : {LocalDateTime{2024, 2, 29, 23, 59, 59}, LocalDateTime{2000, 2, 29, 0, 0, 0},
                            pf::kMinDateTime, pf::kMaxDateTime, LocalDateTime{1999, 12, 31, 13, 7, 42}}) {
        auto text = pf::formatDateTime(t);
        auto back = pf::parseDateTime(text);
        // An assert rather than an expect, because the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, t) << text;
    }
}

TEST(WallClockText, RejectsAnythingButTheExactShape) {
    const char* bad[] = {
        "",
        "2024-03-07",
        "2024-03-07 09:05",
        "2024-03-07 09:05:01 ",  // trailing space
        "2024-03-07 09:05:01Z",  // trailing garbage
        " 2024-03-07 09:05:01",  // leading space
        "2024-3-07 09:05:01",    // short field
        "2024-03-07T09:05:01",   // wrong separator
        "2024/03/07 09:05:01",
        "2024-03-07 09.05.01",
        "2024-03-07 9:05:01 ",  // right length, wrong layout
        "20a4-03-07 09:05:01",
        "2024-03-07 09:05:+1",  // sign where a digit belongs
        "2024-03-07 09:05: 1",
        "2024-13-07 09:05:01",  // month
        "2024-00-07 09:05:01",
        "2024-03-00 09:05:01",  // day
        "2024-04-31 09:05:01",  // 30-day month
        "2023-02-29 09:05:01",  // not a leap year
        "1900-02-29 09:05:01",  // century rule
        "2024-03-07 24:00:00",  // hour
        "2024-03-07 09:60:00",  // minute
        "2024-03-07 09:05:60",  // second
        "0000-01-01 00:00:00",  // year zero
        "2024-03-07 09:05:01\n",
    };
    for (const char* text : bad) EXPECT_FALSE(pf::parseDateTime(text).has_value()) << '"' << text << '"';
    // An embedded NUL must not end the text early.
    EXPECT_FALSE(pf::parseDateTime(std::string_view("2024-03-07 09:05:01\0x", 21)).has_value());
}

TEST(WallClockMath, DifferenceAndAdditionAcrossCalendarBoundaries) {
    struct Case {
        LocalDateTime from;
        int64_t seconds;
        LocalDateTime to;
    };
    // Each row is checked as from + seconds = to and as the difference in both directions. The row
    // with 366 days crosses the whole of leap year 2024 and must land exactly on 1 January 2025;
    // the last row crosses from negative to zero Unix time.
    const Case cases[] = {
        {{2024, 1, 1, 12, 0, 0}, 0, {2024, 1, 1, 12, 0, 0}},
        {{2024, 1, 1, 12, 0, 0}, 3600, {2024, 1, 1, 13, 0, 0}},
        {{2024, 1, 1, 0, 0, 0}, -1, {2023, 12, 31, 23, 59, 59}},
        {{2024, 2, 28, 23, 0, 0}, 7200, {2024, 2, 29, 1, 0, 0}},  // leap day
        {{2023, 2, 28, 23, 0, 0}, 7200, {2023, 3, 1, 1, 0, 0}},
        {{2024, 1, 1, 0, 0, 0}, 366LL * 86400, {2025, 1, 1, 0, 0, 0}},
        {{2024, 3, 7, 10, 0, 0}, -2 * 3600, {2024, 3, 7, 8, 0, 0}},
        {{1969, 12, 31, 23, 59, 59}, 1, {1970, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(pf::formatDateTime(c.from) + " + " + std::to_string(c.seconds));
        EXPECT_EQ(pf::addSeconds(c.from, c.seconds), c.to);
        EXPECT_EQ(pf::secondsBetween(c.from, c.to), c.seconds);
        EXPECT_EQ(pf::secondsBetween(c.to, c.from), -c.seconds);
    }
}

// Results outside the range stick at the nearest end instead of wrapping. The INT64 extremes also
// require that the sum itself does not overflow before the range is applied.
TEST(WallClockMath, AdditionStaysWithinTheFormattableYears) {
    EXPECT_EQ(pf::addSeconds(pf::kMaxDateTime, 1), pf::kMaxDateTime);
    EXPECT_EQ(pf::addSeconds(pf::kMinDateTime, -1), pf::kMinDateTime);
    EXPECT_EQ(pf::addSeconds({2024, 1, 1, 0, 0, 0}, INT64_MAX), pf::kMaxDateTime);
    EXPECT_EQ(pf::addSeconds({2024, 1, 1, 0, 0, 0}, INT64_MIN), pf::kMinDateTime);
    EXPECT_TRUE(pf::parseDateTime(pf::formatDateTime(pf::addSeconds(pf::kMaxDateTime, 1))).has_value());
}

TEST(WallClockSources, FakeMovesOnlyWhenTold) {
    pf::FakeWallClock clock({2024, 5, 1, 23, 59, 30});
    const pf::WallClock& source = clock;
    EXPECT_EQ(source.now(), (LocalDateTime{2024, 5, 1, 23, 59, 30}));
    clock.advance(45);
    // 23:59:30 plus 45 seconds carries through minute, hour and day to 00:00:15 on 2 May.
    EXPECT_EQ(source.now(), (LocalDateTime{2024, 5, 2, 0, 0, 15}));
    clock.advance(-3600);
    EXPECT_EQ(source.now(), (LocalDateTime{2024, 5, 1, 23, 0, 15}));
    clock.set({2030, 1, 2, 3, 4, 5});
    EXPECT_EQ(source.now(), (LocalDateTime{2030, 1, 2, 3, 4, 5}));
}

TEST(WallClockSources, SystemTimeFormatsToParseableText) {
    auto now = pf::SystemWallClock().now();
    EXPECT_TRUE(pf::isValid(now));
    // Equality holds only if now() carries nothing finer than the whole seconds that the text can
    // hold. The clock is read once, so a tick between calls cannot upset the comparison.
    EXPECT_EQ(pf::parseDateTime(pf::formatDateTime(now)), now);
}

}  // namespace

namespace {

TEST(WallClockService, ReadsTheDeviceUntilASourceIsSetAndNullPutsItBack) {
    testing_support::Harness h;
    auto& clock = pf::WallClockService::of(h.world);
    // The cast checks the concrete type of the source, since comparing times could not tell a real
    // clock from a fake one set to the present.
    EXPECT_NE(dynamic_cast<const pf::SystemWallClock*>(&clock.source()), nullptr);
    EXPECT_TRUE(pf::isValid(clock.now()));

    // The test keeps its own shared pointer so that it can still move the fake after handing it to
    // the service.
    auto fake = std::make_shared<pf::FakeWallClock>(pf::LocalDateTime{2030, 2, 28, 23, 59, 30});
    clock.setSource(fake);
    // Looking the service up again must give the same per-world instance, with the new source in
    // place.
    EXPECT_EQ(pf::WallClockService::of(h.world).now(), (pf::LocalDateTime{2030, 2, 28, 23, 59, 30}));
    fake->advance(45);
    EXPECT_EQ(clock.now(), (pf::LocalDateTime{2030, 3, 1, 0, 0, 15})) << "moves only when told";
    h.run(2.0);
    EXPECT_EQ(clock.now(), (pf::LocalDateTime{2030, 3, 1, 0, 0, 15})) << "frames do not move it";

    clock.setSource(nullptr);
    EXPECT_NE(dynamic_cast<const pf::SystemWallClock*>(&clock.source()), nullptr);
}

}  // namespace

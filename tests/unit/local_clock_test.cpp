// The local clock by a zone's rules, across both changes of daylight-saving time.
#include "core/local_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono;

constexpr uint64_t kHour = 3600000, kMinute = 60000, kSecond = 1000;

// Milliseconds since 1601-01-01 of a date and time, worked out by the standard library.
uint64_t moment(int y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0) {
    // sys_days counts from 1970, so subtracting the day of 1601 moves the origin. No zone enters
    // here: the same function writes both the UTC and the local values of the tables below.
    auto days = (sys_days{year{y} / month{mo} / day{d}} - sys_days{year{1601} / 1 / 1}).count();
    return static_cast<uint64_t>(days) * kLocalDayMs + h * kHour + mi * kMinute + s * kSecond;
}

// Central Europe: UTC+1, and UTC+2 from the last Sunday of March at 2:00 to the last Sunday of
// October at 3:00 (2027: 28 March and 31 October).
ClockZone central_europe() {
    ClockZone z{};
    // Both biases are minutes to subtract from UTC, and the daylight one is added to the first:
    // -60 gives UTC+1, and -60 - 60 = -120 gives UTC+2.
    z.bias = -60;
    z.daylight_bias = -60;
    // Year 0 makes the rule recur yearly, the 0 after the month is Sunday, and week 5 means the
    // last one: 28 March 2027 is just the fourth Sunday of its month.
    z.daylight_begins = {0, 3, 0, 5, 2, 0, 0, 0};
    // The hour is read on the clock in use until the change: 3:00 at summer time is 1:00 UTC, when
    // the clock goes back to 2:00.
    z.standard_begins = {0, 10, 0, 5, 3, 0, 0, 0};
    return z;
}

// Sydney: UTC+10, UTC+11 from the first Sunday of October to the first Sunday of April.
ClockZone sydney() {
    ClockZone z{};
    z.bias = -600;
    z.daylight_bias = -60;
    // Daylight time begins later in the year than it ends, so it runs over New Year. A rule that
    // expects the beginning before the end would fail the January row.
    z.daylight_begins = {0, 10, 0, 1, 2, 0, 0, 0};
    z.standard_begins = {0, 4, 0, 1, 3, 0, 0, 0};
    return z;
}

TEST(WallClock, LocalTimeFollowsTheZonesRules) {
    const struct {
        const char* what;
        ClockZone zone;
        uint64_t utc;
        uint64_t local;
    } cases[] = {
        {"winter", central_europe(), moment(2027, 1, 4, 12), moment(2027, 1, 4, 13)},
        {"summer", central_europe(), moment(2027, 7, 4, 12), moment(2027, 7, 4, 14)},
        {"a second before spring's change", central_europe(), moment(2027, 3, 28, 0, 59, 59),
         moment(2027, 3, 28, 1, 59, 59)},
        {"spring's change", central_europe(), moment(2027, 3, 28, 1), moment(2027, 3, 28, 3)},
        {"a second before autumn's change", central_europe(), moment(2027, 10, 31, 0, 59, 59),
         moment(2027, 10, 31, 2, 59, 59)},
        {"autumn's change", central_europe(), moment(2027, 10, 31, 1), moment(2027, 10, 31, 2)},
        {"southern summer", sydney(), moment(2027, 1, 4, 0), moment(2027, 1, 4, 11)},
        {"southern winter", sydney(), moment(2027, 7, 4, 0), moment(2027, 7, 4, 10)},
        {"no daylight-saving time", ClockZone{-330, 0, 0, {}, {}}, moment(2027, 7, 4, 0),
         moment(2027, 7, 4, 5, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(local_of(c.zone, c.utc), c.local) << c.what;
}

constexpr uint32_t at(uint32_t h, uint32_t m) {
    // Seconds after local midnight: at(17, 30) is 1050 minutes, or 63000.
    return (h * 60 + m) * 60;
}

TEST(WallClock, NextMomentAcrossBothChanges) {
    const ClockZone cet = central_europe();
    const struct {
        const char* what;
        uint64_t now;
        uint32_t time;
        uint64_t utc;
        // Counts local dates, not UTC ones or spans of 24 hours: the midnight row goes from 12:00
        // to 23:00 UTC on 4 January, yet its local date is the 5th, so it expects 1.
        uint32_t days_ahead;
    } cases[] = {
        {"later today", moment(2027, 1, 4, 14, 25), at(17, 30), moment(2027, 1, 4, 16, 30), 0},
        {"already past: tomorrow", moment(2027, 1, 4, 21, 48), at(7, 0), moment(2027, 1, 5, 6, 0),
         1},
        {"midnight is tomorrow's", moment(2027, 1, 4, 12), 0, moment(2027, 1, 4, 23), 1},
        // 2:30 does not happen on 28 March: the first moment after the gap, 3:00 local
        {"skipped by spring's change", moment(2027, 3, 28, 0, 30), at(2, 30),
         moment(2027, 3, 28, 1), 0},
        {"after spring's gap", moment(2027, 3, 28, 0, 30), at(3, 30), moment(2027, 3, 28, 1, 30),
         0},
        {"across spring's change", moment(2027, 3, 27, 22), at(7, 0), moment(2027, 3, 28, 5), 1},
        // 2:30 happens twice on 31 October: the first, at summer time
        {"twice in autumn: the first", moment(2027, 10, 30, 22), at(2, 30),
         moment(2027, 10, 31, 0, 30), 0},
        {"in the second pass, the second", moment(2027, 10, 31, 1, 10), at(2, 30),
         moment(2027, 10, 31, 1, 30), 0},
        {"both passes over: tomorrow", moment(2027, 10, 31, 1, 10), at(2, 5),
         moment(2027, 11, 1, 1, 5), 1},
        {"across autumn's change", moment(2027, 10, 30, 22), at(7, 0), moment(2027, 10, 31, 6), 0},
    };
    for (const auto& c : cases) {
        NextMoment m = next_moment_showing(cet, c.now, c.time);
        EXPECT_EQ(m.utc, c.utc) << c.what;
        EXPECT_EQ(m.days_ahead, c.days_ahead) << c.what;
    }
}

// Pins the limit to the millisecond: 1000 ms before 17:30 local still gives today's moment, 999 ms
// before gives the one a day later.
TEST(WallClock, TodayOnlyWhenAtLeastASecondAhead) {
    const ClockZone cet = central_europe();
    uint64_t target = moment(2027, 1, 4, 16, 30);
    EXPECT_EQ(next_moment_showing(cet, target - 1000, at(17, 30)).utc, target);
    EXPECT_EQ(next_moment_showing(cet, target - 999, at(17, 30)).utc, target + kLocalDayMs);
    EXPECT_EQ(next_moment_showing(cet, target, at(17, 30)).days_ahead, 1u);
}

TEST(WallClock, TheSameMomentAfterTheZoneChanges) {
    ClockZone cet = central_europe();
    uint64_t local = moment(2027, 10, 31, 2, 30);
    uint64_t moments[2];
    // The clock shows 2:30 twice that night, at 0:30 and 1:30 UTC. The assertion stops the test
    // before it reads entries that may not have been filled.
    ASSERT_EQ(moments_showing(cet, local, moments), 2);
    // Of the moments showing the local time, the one closest to the third argument is expected:
    // 1:35 UTC picks 1:30, and 23:30 UTC the evening before picks 0:30.
    EXPECT_EQ(moment_showing_near(cet, local, moments[1] + 5 * kMinute), moments[1]);
    EXPECT_EQ(moment_showing_near(cet, local, moments[0] - kHour), moments[0]);
    ClockZone east = cet;
    // Moving the zone to UTC+2 keeps the clock time and shifts the moment: 17:30 was 16:30 UTC and
    // becomes 15:30 UTC, although the old moment is passed in as the near one.
    east.bias = -120;
    EXPECT_EQ(moment_showing_near(east, moment(2027, 1, 4, 17, 30), moment(2027, 1, 4, 16, 30)),
              moment(2027, 1, 4, 15, 30));
}

// The hour has no leading zero, and the seconds appear when they aren't zero. 86399 is the last
// second of a day.
TEST(WallClock, ClockTimes) {
    const struct {
        uint32_t seconds;
        const char* text;
    } cases[] = {{at(17, 30), "17:30"},
                 {at(7, 5), "7:05"},
                 {0, "0:00"},
                 {at(9, 0) + 7, "9:00:07"},
                 {86399, "23:59:59"}};
    for (const auto& c : cases) {
        char out[16];
        compose_clock_time(c.seconds, out, sizeof out);
        EXPECT_STREQ(out, c.text);
    }
}

} // namespace

// The reader of typed times, as one table: every form it reads, and the texts it must refuse.
#include "core/typed_time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr TypedKind D = TypedKind::duration;
constexpr TypedKind T = TypedKind::time_of_day;
constexpr TypedKind N = TypedKind::none;

struct Case {
    const char* text;
    TypedKind kind;
    uint32_t seconds; // a duration's length, or a time of day's seconds after midnight
};

constexpr uint32_t at(uint32_t h, uint32_t m, uint32_t s = 0) {
    return (h * 60 + m) * 60 + s;
}

const Case kCases[] = {
    // a bare number is minutes
    {"25", D, 1500},
    {"1.5", D, 90},
    {"1,5", D, 90},
    {"  25  ", D, 1500},
    {".5", D, 30},
    // units, in any combination and order, each once
    {"1h30m", D, 5400},
    {"1h 30m 10s", D, 5410},
    {"90s", D, 90},
    {"2d 4h", D, 187200},
    {"1.5h", D, 5400},
    {"60m", D, 3600},
    {"30s 1m", D, 90},
    {"5 minutes", D, 300},
    {"1 HOUR 2 Mins", D, 3720},
    {"2hrs", D, 7200},
    {"1 hr", D, 3600},
    {"1 day", D, 86400},
    {"3 days", D, 259200},
    {"1 minute", D, 60},
    {"10 sec", D, 10},
    {"4 secs", D, 4},
    {"1 second", D, 1},
    {"2 seconds", D, 2},
    {"1,25 min", D, 75},
    // fractions round to the nearest second
    {"1.4s", D, 1},
    {"1.6s", D, 2},
    {"0.01m", D, 1},
    {"0.001m", N, 0},
    // colon forms; every field after the first is 0..59
    {"1:30", D, 90},
    {"1:02:03", D, 3723},
    {"1:00:00:00", D, 86400},
    {"24:00", D, 1440},
    {"0:05", D, 5},
    {"90:00", D, 5400},
    {"1:60", N, 0},
    {"1:2:60", N, 0},
    {"1:123", N, 0},
    {"1:2:3:4:5", N, 0},
    {"1:", N, 0},
    {":30", N, 0},
    // times of day
    {"at 17:30", T, at(17, 30)},
    {"@17:30", T, at(17, 30)},
    {"@ 9", T, at(9, 0)},
    {"until 7:00", T, at(7, 0)},
    {"AT 9", T, at(9, 0)},
    {"at 17:30:15", T, at(17, 30, 15)},
    {"at 7.45", T, at(7, 45)},
    {"at0", T, 0},
    {"5pm", T, at(17, 0)},
    {"5 pm", T, at(17, 0)},
    {"5p", T, at(17, 0)},
    {"5 A", T, at(5, 0)},
    {"5:30am", T, at(5, 30)},
    {"at 5:30 pm", T, at(17, 30)},
    {"12am", T, 0},
    {"12pm", T, at(12, 0)},
    {"12:30 AM", T, at(0, 30)},
    {"noon", T, at(12, 0)},
    {"at noon", T, at(12, 0)},
    {"Midnight", T, 0},
    {"until midnight", T, 0},
    {"@noon", T, at(12, 0)},
    {"at 24:00", N, 0},
    {"at 23:60", N, 0},
    {"at 23:59:60", N, 0},
    {"13pm", N, 0},
    {"at 7:5", N, 0},
    {"at 7.5", N, 0},
    {"at 123", N, 0},
    {"at", N, 0},
    {"until", N, 0},
    {"noon 5", N, 0},
    {"5 pm pm", N, 0},
    {"at 5 x", N, 0},
    {"attention", N, 0},
    // the limit: 49 days 17 h 2 min 47 s, the longest count; one second more is not read
    {"49d 17h 2m 47s", D, 4294967},
    {"4294967s", D, 4294967},
    {"49d 17h 2m 48s", N, 0},
    {"4294968s", N, 0},
    {"71582.79m", D, 4294967},
    {"71582.8m", N, 0},
    {"99999999999999999999m", N, 0},
    {"50d", N, 0},
    // zero, a unit twice, and texts that are no time
    {"0", N, 0},
    {"0:00", N, 0},
    {"0m", N, 0},
    {"0h 0m", N, 0},
    {"0.0", N, 0},
    {"", N, 0},
    {"   ", N, 0},
    {"1h 1h", N, 0},
    {"2m 3min", N, 0},
    {"1h30", N, 0},
    {"abc", N, 0},
    {"1x", N, 0},
    {"h", N, 0},
    {"1.5.5", N, 0},
    {"-5", N, 0},
    {"5 m s", N, 0},
    {"1 :30", N, 0},
    {"25 minutesx", N, 0},
};

TEST(TypedTime, ReadsEveryFormAndRefusesTheRest) {
    for (const Case& c : kCases) {
        TypedTime t = read_typed_time(c.text);
        EXPECT_EQ(t.kind, c.kind) << '"' << c.text << '"';
        if (c.kind != N) {
            EXPECT_EQ(t.seconds, c.seconds) << '"' << c.text << '"';
        }
    }
}

TEST(TypedTime, AnOverLongTextIsRefusedNotCut) {
    std::string spaced = "25" + std::string(200, ' ');
    EXPECT_EQ(read_typed_time(spaced.c_str()).kind, N);
    EXPECT_EQ(read_typed_time(nullptr).kind, N);
}

TEST(TypedTime, BoxesHoldTheNormalisedTime) {
    const struct {
        uint32_t seconds;
        BoxTime boxes;
    } cases[] = {{5400, {0, 1, 30, 0}},
                 {90, {0, 0, 1, 30}},
                 {187200, {2, 4, 0, 0}},
                 {4294967, {49, 17, 2, 47}},
                 {59, {0, 0, 0, 59}}};
    for (const auto& c : cases) {
        BoxTime b = box_time_of(c.seconds);
        EXPECT_EQ(b.days, c.boxes.days) << c.seconds;
        EXPECT_EQ(b.hours, c.boxes.hours) << c.seconds;
        EXPECT_EQ(b.minutes, c.boxes.minutes) << c.seconds;
        EXPECT_EQ(b.seconds, c.boxes.seconds) << c.seconds;
    }
}

} // namespace

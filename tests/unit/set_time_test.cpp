// Set Time: what OK does with a typed text, the recent list, what the dialog says while the user
// types, counts to a time of day on the fake wall clock, and /t= on the command line.
#include "ui/set_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "app/start_up.h"
#include "core/command_line.h"
#include "core/states.h"
#include "engine/count_until.h"
#include "engine/counting.h"
#include "fake/engine_fixture.h"
#include "options/options_logic.h"
#include "resources/ids_commands.h"
#include "ui/accessible.h"
#include "ui/tray.h"

namespace {

using namespace std::chrono;

constexpr uint64_t kMinute = 60000, kHour = 3600000;

// Milliseconds from the start of 1601 to the given time in UTC, the scale the fake wall clock
// uses. In a zone of UTC+1, 15:25 here is 16:25 on the clock.
uint64_t moment(int y, unsigned mo, unsigned d, unsigned h, unsigned mi) {
    auto days = (sys_days{year{y} / month{mo} / day{d}} - sys_days{year{1601} / 1 / 1}).count();
    return static_cast<uint64_t>(days) * 86400000 + h * kHour + mi * kMinute;
}

// A zone of UTC+1 without daylight-saving time; the rules across its changes are the wall
// clock's own test.
constexpr ClockZone kUtcPlusOne{-60, 0, 0, {}, {}};

class SetTimeTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake.zone = kUtcPlusOne;
        fake_set_utc_now(moment(2027, 1, 4, 15, 25)); // 16:25 local
    }
    // The boxes as the main window shows them, once it has taken the changes noted for it.
    std::string boxes() {
        // Noted changes are applied first, or the boxes would still show the earlier time. The
        // order is days, hours, minutes, seconds.
        apply_state_changes();
        return std::to_string(fake.time_boxes[1005]) + " " + std::to_string(fake.time_boxes[1001]) +
               " " + std::to_string(fake.time_boxes[1002]) + " " +
               std::to_string(fake.time_boxes[1003]);
    }
    std::string recent(uint32_t i) {
        char out[kRecentTimeSize];
        recent_time(i, out);
        return out;
    }
    std::string until(uint32_t v) {
        char out[32];
        compose_until_text(v, out, sizeof out);
        return out;
    }
    // Ticks view 0 after `ms`; true when its count has ended.
    bool ended_after(uint32_t ms) {
        // The time adds up over calls, so ended_after(x) being false and then ended_after(1) true
        // pins the end to one millisecond.
        advance(ms);
        tick_view(0);
        // A view that restarts by itself within the same tick counts again, so the result is false
        // for it.
        return !view_counts(state(0));
    }
};

TEST_F(SetTimeTest, OkSetsTheBoxesResetsAndStartsTheCurrentView) {
    // The first round starts from a resting view, the second from one that counts; both must
    // arrive at the same fresh count.
    for (uint32_t running : {0u, 1u}) {
        SetUp();
        if (running) start_view(0, 20);
        ASSERT_TRUE(apply_typed_time("1h30m"));
        EXPECT_EQ(boxes(), "0 1 30 0");
        EXPECT_EQ(state(0), 10u) << running;
        EXPECT_EQ(g_app.view_total[0].load(), 5400000u);
        EXPECT_EQ(g_settings.view_duration[0], 5400000u);
        EXPECT_EQ(recent(0), "1h30m");
        // A count is over once less than a full second is left. After 5399000 of 5400000 ms
        // exactly one second remains and it still counts; one millisecond more ends it.
        EXPECT_FALSE(ended_after(5399000));
        EXPECT_TRUE(ended_after(1));
    }
}

TEST_F(SetTimeTest, NothingChangesForAnUnreadableTextOrInChessOrRandomMode) {
    // 25 is a readable text, so in the chess and random rows the refusal comes from the mode
    // alone.
    const struct {
        const char* what;
        const char* text;
        uint32_t chess, random;
    } cases[] = {{"unreadable", "1:60", 0, 0}, {"chess", "25", 2, 0}, {"random", "25", 0, 1}};
    for (const auto& c : cases) {
        SetUp();
        g_app.chess_mode = c.chess;
        g_app.random_mode = c.random;
        EXPECT_FALSE(apply_typed_time(c.text)) << c.what;
        EXPECT_EQ(boxes(), "0 0 5 0") << c.what;
        EXPECT_EQ(state(0), 0u) << c.what;
        EXPECT_EQ(recent(0), "") << c.what;
    }
}

TEST_F(SetTimeTest, TheCommandOpensTheDialogOnlyWhereItMayAct) {
    const struct {
        const char* what;
        uint32_t chess, random, modal;
        bool opens;
    } cases[] = {{"normally", 0, 0, 0, true},
                 {"chess", 2, 0, 0, false},
                 {"random", 0, 1, 0, false},
                 {"a modal window open", 0, 0, 1, false}};
    for (const auto& c : cases) {
        SetUp();
        g_app.chess_mode = c.chess;
        g_app.random_mode = c.random;
        g_app.modal_open = c.modal;
        // The command counts as handled in every row, also where no dialog opens.
        EXPECT_TRUE(run_command(CMD_SET_TIME));
        EXPECT_EQ(!fake.opened.empty() && fake.opened.back() == "set time", c.opens) << c.what;
    }
}

TEST_F(SetTimeTest, ACountUpTakesTheTimeAsItsBoxesWouldGiveIt) {
    g_settings.counts_down[0] = 0;
    ASSERT_TRUE(apply_typed_time("at 17:30"));
    EXPECT_EQ(boxes(), "0 1 5 1");
    EXPECT_EQ(state(0), 10u);
    EXPECT_EQ(until(0), "") << "a view that counts up never ends";
}

TEST_F(SetTimeTest, ACountToATimeOfDayEndsWhenTheClockShowsIt) {
    ASSERT_TRUE(apply_typed_time("at 17:30"));
    // 1 h 5 min to 17:30, and the second a count runs past its end
    EXPECT_EQ(boxes(), "0 1 5 1");
    EXPECT_EQ(until(0), "until 17:30");
    tick_view(0);
    char tip[kTipSize];
    tray_tip_text(tip);
    EXPECT_EQ(std::string(tip), text(0) + " until 17:30");
    char over_view[64];
    // The result tells whether there is an end to show. Without one, as for view 1, the buffer
    // must still receive an empty text.
    EXPECT_TRUE(compose_until_tip(0, over_view, sizeof over_view));
    EXPECT_EQ(std::string(over_view), text(0) + " until 17:30");
    EXPECT_FALSE(compose_until_tip(1, over_view, sizeof over_view));
    EXPECT_STREQ(over_view, "") << "a view that counts a length has no tip";
    AccessibleView view{};
    ASSERT_TRUE(describe_accessible_child(1, &view));
    EXPECT_STREQ(view.description, "running until 17:30");
    // The boxes hold 3901 seconds. As a count ends when less than a second is left, it runs out
    // just after 3900 seconds, which are the 65 minutes to 17:30.
    EXPECT_FALSE(ended_after(65 * kMinute));
    EXPECT_TRUE(ended_after(1));
    // advance moves the wall clock along with the tick, so the end can be compared with it: 16:30
    // UTC is 17:30 local.
    EXPECT_EQ(plat_utc_now(), moment(2027, 1, 4, 16, 30) + 1);
    EXPECT_EQ(until(0), "");
}

// Central Europe, whose clocks go forward on 28 March 2027 (2:00 to 3:00) and back on
// 31 October (3:00 to 2:00).
TEST_F(SetTimeTest, AcrossTheChangesOfSummerTime) {
    ClockZone cet{};
    // A bias is the minutes to add to local time to get UTC. The two add up in summer, which gives
    // UTC+2.
    cet.bias = -60;
    cet.daylight_bias = -60;
    // Follows the form of Windows time zone rules: year 0 for every year, month 3, weekday 0 for
    // Sunday, day 5 for the last one in the month, at 2:00 local time.
    cet.daylight_begins = {0, 3, 0, 5, 2, 0, 0, 0};
    cet.standard_begins = {0, 10, 0, 5, 3, 0, 0, 0};
    const struct {
        const char* what;
        uint64_t now;
        const char* text;
        const char* boxes;
        uint32_t left;  // ms to the end
    } cases[] = {
        {"a time the clocks skip: right after the gap", moment(2027, 3, 28, 0, 30), "at 2:30",
         "0 0 30 1", 30 * kMinute},
        // six hours, as the clocks skip one of the seven between midnight and 7:00
        {"across spring's change", moment(2027, 3, 27, 23, 0), "at 7:00", "0 6 0 1",
         6 * kHour},
        {"a time the clocks show twice: the first", moment(2027, 10, 30, 23, 0), "at 2:30",
         "0 1 30 1", 90 * kMinute},
        // seven hours, as the clocks show one of the six between 1:00 and 7:00 twice
        {"across autumn's change", moment(2027, 10, 30, 23, 0), "at 7:00", "0 7 0 1",
         7 * kHour},
    };
    // The moments are in UTC. In the first row 0:30 is 1:30 local and 2:30 does not exist, so the
    // end is 3:00 local, 1:00 UTC, 30 minutes on. In the third row 23:00 is 1:00 summer time, and
    // the first 2:30 is 0:30 UTC, 90 minutes on.
    for (const auto& c : cases) {
        SetUp();
        fake.zone = cet;
        fake_set_utc_now(c.now);
        ASSERT_TRUE(apply_typed_time(c.text)) << c.what;
        EXPECT_EQ(boxes(), c.boxes) << c.what;
        EXPECT_FALSE(ended_after(c.left)) << c.what;
        EXPECT_TRUE(ended_after(1)) << c.what;
    }
}

TEST_F(SetTimeTest, AClockOrZoneChangeKeepsTheEndAtThatTimeOfDay) {
    const struct {
        const char* what;
        int64_t clock_set_by; // ms
        int32_t bias;
        uint32_t left; // ms until the end, from the change
    } cases[] = {
        {"clock set 10 min ahead", 10 * kMinute, -60, 55 * kMinute},
        {"clock set 20 min back", -20 * int64_t{kMinute}, -60, 85 * kMinute},
        {"zone moved an hour east", 0, -120, 5 * kMinute},
        {"clock set past the moment", 2 * kHour, -60, 0},
    };
    // Each round begins 65 minutes before 17:30. Ten minutes ahead leaves 55, twenty back leaves
    // 85, and an hour east makes the clock show 17:25, which leaves 5.
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(apply_typed_time("at 17:30"));
        // Sets the wall clock without moving the tick, so the count is out of step with it until
        // follow_clock_change works out the end anew.
        fake_set_utc_now(plat_utc_now() + c.clock_set_by);
        fake.zone.bias = c.bias;
        follow_clock_change();
        // When the moment has already passed there is no time left to count, so only the end is
        // checked.
        if (c.left > 0) {
            EXPECT_FALSE(ended_after(c.left)) << c.what;
        }
        EXPECT_TRUE(ended_after(1)) << c.what;
    }
}

TEST_F(SetTimeTest, ADurationIgnoresClockChanges) {
    ASSERT_TRUE(apply_typed_time("25"));
    fake_set_utc_now(plat_utc_now() + kHour);
    follow_clock_change();
    EXPECT_EQ(g_app.view_total[0].load(), 1500000u);
}

TEST_F(SetTimeTest, ResetStopAndRestartUseTheLengthGivenAtOk) {
    const uint32_t kGiven = 3901000; // 1:05:01
    ASSERT_TRUE(apply_typed_time("at 17:30"));
    // After 5 seconds a newly worked out length would be 3896000 ms, which tells it apart from the
    // given one.
    advance(5000);
    reset_view(0);
    EXPECT_EQ(g_app.view_total[0].load(), kGiven);
    EXPECT_EQ(until(0), "");

    SetUp();
    ASSERT_TRUE(apply_typed_time("at 17:30"));
    toggle_view(0);
    EXPECT_EQ(until(0), "") << "a stopped count no longer ends at 17:30";
    uint32_t total = g_app.view_total[0].load();
    fake_set_utc_now(plat_utc_now() + kHour);
    follow_clock_change();
    EXPECT_EQ(g_app.view_total[0].load(), total) << "left as it was";

    SetUp();
    g_settings.auto_restart[0] = 1;
    ASSERT_TRUE(apply_typed_time("at 17:30"));
    // False although the end has passed, because auto_restart starts the view again within the
    // same tick.
    EXPECT_FALSE(ended_after(65 * kMinute + 1));
    EXPECT_EQ(state(0), 11u) << "restarted";
    EXPECT_EQ(g_app.view_total[0].load(), kGiven);
    EXPECT_EQ(until(0), "");
}

TEST_F(SetTimeTest, RecentListHoldsTheLastEightMostRecentFirstWithoutRepeats) {
    for (const char* t : {"25", "1h30m", "at 17:30"})
        ASSERT_TRUE(apply_typed_time(t));
    EXPECT_EQ(recent(0), "at 17:30");
    EXPECT_EQ(recent(1), "1h30m");
    EXPECT_EQ(recent(2), "25");
    EXPECT_EQ(recent(3), "");
    // Outer spaces are dropped and case is ignored in the search for an equal text, so the entry
    // moves to the front in its new spelling and the list stays at three.
    remember_recent_time(" 1H30M ");
    EXPECT_EQ(recent(0), "1H30M");
    EXPECT_EQ(recent(1), "at 17:30");
    EXPECT_EQ(recent(2), "25");
    EXPECT_EQ(recent(3), "");
    // Nine new texts for eight places: 9m down to 2m remain, while 1m and the older entries drop
    // out.
    for (int i = 1; i <= 9; ++i)
        remember_recent_time((std::to_string(i) + "m").c_str());
    EXPECT_EQ(recent(0), "9m");
    EXPECT_EQ(recent(7), "2m");
    // A text too long for the list works, but is not kept.
    const char* kLong = "1 hour 2 minutes 3 seconds 1 day";
    // As many characters as the field has bytes leave no room for the closing 0.
    ASSERT_EQ(std::strlen(kLong), kRecentTimeSize);
    ASSERT_TRUE(apply_typed_time(kLong));
    EXPECT_EQ(recent(0), "9m");
    // An entry a damaged file left without its end is read up to its field's size.
    std::memset(g_settings.recent_times[0], 'x', kRecentTimeSize);
    EXPECT_EQ(recent(0), std::string(kRecentTimeSize - 1, 'x'));
    // Adding an entry moves the unterminated one to the next place, where it must get its closing
    // 0.
    remember_recent_time("5m");
    EXPECT_EQ(recent(1), std::string(kRecentTimeSize - 1, 'x'));
    EXPECT_EQ(g_settings.recent_times[1][kRecentTimeSize - 1], 0);
}

TEST_F(SetTimeTest, MiscResetKeepsTheRecentList) {
    ASSERT_TRUE(apply_typed_time("25"));
    ASSERT_TRUE(reset_settings_if_confirmed());
    EXPECT_EQ(recent(0), "25");
    EXPECT_EQ(g_settings.edit_minutes, 5u) << "the rest went back to the defaults";
}

TEST_F(SetTimeTest, ThePreviewSaysWhatKobuRead) {
    const struct {
        const char* text;
        uint64_t now;
        bool readable;
        const char* preview;
    } cases[] = {
        {"25", 0, true, "25 minutes"},
        {"1h30m", 0, true, "1 hour 30 minutes"},
        {"1:30", 0, true, "1 minute 30 seconds"},
        {"2d 4h 1s", 0, true, "2 days 4 hours 1 second"},
        {"at 17:30", moment(2027, 1, 4, 14, 25), true, "until 17:30 today (in 2 h 5 min)"},
        {"at 7:00", moment(2027, 1, 4, 20, 48), true, "until 7:00 tomorrow (in 9 h 12 min)"},
        {"5pm", moment(2027, 1, 4, 15, 0), true, "until 17:00 today (in 1 h)"},
        {"until 16:30", moment(2027, 1, 4, 15, 20), true, "until 16:30 today (in 10 min)"},
        {"1:60", 0, false, "Type a time such as 25, 1h30m, 1:30 or at 17:30"},
        {"", 0, false, "Type a time such as 25, 1h30m, 1:30 or at 17:30"},
    };
    // Rows with 0 leave the clock alone. The others are in UTC: 20:48 is 21:48 local, so 7:00 is 9
    // h 12 min away.
    for (const auto& c : cases) {
        if (c.now) fake_set_utc_now(c.now);
        char out[kTypedPreviewSize];
        EXPECT_EQ(compose_typed_preview(c.text, out), c.readable) << c.text;
        EXPECT_STREQ(out, c.preview) << c.text;
    }
}

class TypedSwitchTest : public SetTimeTest {
  protected:
    void run(const std::string& args) {
        fake.command_line = "\"C:\\Kobu\\Kobu.exe\" " + args;
        start_up_read_command_line();
    }
};

TEST_F(TypedSwitchTest, SetsAllFourBoxesWhateverTheOtherTimeSwitchesSay) {
    const struct {
        const char* args;
        uint32_t request;
        const char* boxes;
    } cases[] = {
        {"/t=1h30m g", 11, "0 1 30 0"}, {"/h=5 /t=90s /m=7", 3, "0 0 1 30"},
        {"/t=2d", 1, "2 0 0 0"},        {"\"/t=1 h 2 m\"", 1, "0 1 2 0"},
        {"/t=bogus g", 10, "0 0 5 0"},  {"/t=0 /m=3", 1, "0 0 3 0"},
        {"/T=5", 0, "0 0 5 0"},
    };
    // A usable /t wins over /h and /m on either side of it: 90s gives 1 minute 30 seconds despite
    // /h=5 before and /m=7 after. A /t of bogus or 0 is passed over, so the default five minutes
    // stay or /m=3 applies. The letter's case matters, as /T=5 changes nothing.
    for (const auto& c : cases) {
        SetUp();
        run(c.args);
        EXPECT_EQ(g_app.startup_request.load(), c.request) << c.args;
        EXPECT_EQ(boxes(), c.boxes) << c.args;
    }
}

TEST_F(TypedSwitchTest, ATimeOfDayStartsACountToThatMoment) {
    // The quotes keep the text with its space in one argument. Reading it already turns the moment
    // into a length, which the boxes show before the count starts.
    run("\"/t=at 17:30\" g");
    EXPECT_EQ(boxes(), "0 1 5 1");
    CountingState cs;
    counting_start_up(cs);
    pump();
    ASSERT_EQ(state(0), 10u);
    EXPECT_EQ(until(0), "until 17:30");
    EXPECT_FALSE(ended_after(65 * kMinute));
    EXPECT_TRUE(ended_after(1));
}

} // namespace

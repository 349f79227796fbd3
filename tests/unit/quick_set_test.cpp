/*
 * Checks the popup of preset buttons through its separate steps: labelling a button, turning a
 * command into the popup's result, and applying that result to the main window. Button k has the
 * command 1201 + k and reads quick_set_value[k] and quick_set_period[k]. A choice fills the four
 * edit settings and posts commands to the main window, which the tests take back from the fake
 * platform. Labels and choices treat the same stored amount differently: a label shows it as it
 * is, a choice replaces one out of range.
 */
#include "ui/quick_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "fake/platform_fake.h"

namespace {

class QuickSetTest : public ::testing::Test {
  protected:
    void SetUp() override { fake_reset(); }

    static std::string label(uint32_t k) {
        char out[kQuickSetLabelSize];
        quick_set_label(k, out);
        return out;
    }
    // Units are 0 for seconds, 1 for minutes and 2 for hours; 3 and anything above mean days.
    static void preset(uint32_t k, uint32_t value, uint32_t unit) {
        g_settings.quick_set_value[k] = value;
        g_settings.quick_set_period[k] = unit;
    }
};

TEST_F(QuickSetTest, DefaultPresetsLabelTheButtons) {
    apply_defaults();
    const char* expected[] = {"30s", "60s", "90s", "5m", "10m", "15m",
                              "30m", "60m", "90m", "6h", "12d", "2d"};
    for (uint32_t k = 0; k < kQuickSetCount; ++k)
        EXPECT_EQ(label(k), expected[k]) << k;
}

// No limit is applied here, so a button can read "1000m" although choosing it sets 5 minutes. The
// largest 32-bit amount gives the longest label, 11 characters and the null, which the buffer must
// hold.
TEST_F(QuickSetTest, LabelsShowTheStoredAmountUnchanged) {
    const struct {
        uint32_t value, unit;
        const char* text;
    } cases[] = {
        {0, 0, "0s"},
        {0, 1, "0m"},
        {1000, 1, "1000m"},
        {999, 2, "999h"},
        {4294967295u, 3, "4294967295d"},
        {7, 4, "7d"},
        {7, 0xFFFFFFFFu, "7d"},
    };
    for (const auto& c : cases) {
        preset(11, c.value, c.unit);
        EXPECT_EQ(label(11), c.text);
    }
}

// A result of 0 keeps the popup open. The range that closes it, 1201 to 1299, is wider than the
// twelve buttons: 1213 closes it too, but applying that result changes nothing.
TEST_F(QuickSetTest, CommandsThatCloseThePopup) {
    const struct {
        uint32_t id, result;
    } cases[] = {{2, 2},    {1201, 1201}, {1212, 1212}, {1213, 1213}, {1299, 1299},
                 {1200, 0}, {1300, 0},    {1, 0},       {0, 0},       {1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(quick_set_command_result(c.id), c.result) << c.id;
}

struct ChoiceCase {
    const char* name;
    uint32_t value, unit;
    uint32_t days, hours, minutes, seconds;
};

// An amount of 0 or above 999 becomes 5 in the same unit, so 1000 hours sets 5 hours. The other
// three boxes go to 0, and 90 minutes isn't turned into 1 hour 30.
const ChoiceCase kChoices[] = {
    {"seconds", 30, 0, 0, 0, 0, 30},
    {"90 minutes are not normalised here", 90, 1, 0, 0, 90, 0},
    {"hours", 6, 2, 0, 6, 0, 0},
    {"days", 12, 3, 12, 0, 0, 0},
    {"any other unit is days", 2, 9, 2, 0, 0, 0},
    {"amount 0 sets 5", 0, 1, 0, 0, 5, 0},
    {"amount above 999 sets 5", 1000, 2, 0, 5, 0, 0},
    {"999 is kept", 999, 0, 0, 0, 0, 999},
};

TEST_F(QuickSetTest, AChoiceFillsTheTimeBoxesAndResets) {
    for (const ChoiceCase& c : kChoices) {
        SetUp();
        // Starts all four at 3, so a box that the choice fails to clear is noticed.
        g_settings.edit_days = g_settings.edit_hours = 3;
        g_settings.edit_minutes = g_settings.edit_seconds = 3;
        preset(4, c.value, c.unit);
        apply_quick_set_choice(1205);
        fake_show_changes();
        EXPECT_EQ(g_settings.edit_days, c.days) << c.name;
        EXPECT_EQ(g_settings.edit_hours, c.hours) << c.name;
        EXPECT_EQ(g_settings.edit_minutes, c.minutes) << c.name;
        EXPECT_EQ(g_settings.edit_seconds, c.seconds) << c.name;
        EXPECT_EQ(fake.time_boxes[1005], c.days) << c.name;
        EXPECT_EQ(fake.time_boxes[1001], c.hours) << c.name;
        EXPECT_EQ(fake.time_boxes[1002], c.minutes) << c.name;
        EXPECT_EQ(fake.time_boxes[1003], c.seconds) << c.name;
        // With Auto Start off, the reset (1004) is the one command expected.
        EXPECT_EQ(fake_take_commands(), std::vector<uint32_t>{1004}) << c.name;
    }
}

TEST_F(QuickSetTest, EachButtonTakesItsOwnPreset) {
    for (uint32_t k = 0; k < kQuickSetCount; ++k)
        preset(k, k + 1, 0);
    for (uint32_t k = 0; k < kQuickSetCount; ++k) {
        apply_quick_set_choice(1201 + k);
        EXPECT_EQ(g_settings.edit_seconds, k + 1);
    }
}

TEST_F(QuickSetTest, CancelAndResultsOutsideTheButtonsChangeNothing) {
    // Auto Start is on so that an ignored result which still got through would post commands as
    // well as change the time.
    g_settings.quick_set_auto_start = 1;
    g_settings.edit_minutes = 7;
    fake_set_time_boxes(0, 0, 7, 0);
    for (uint32_t result : {2u, 0u, 1u, 1200u, 1213u, 1299u, 0xFFFFFFFFu}) {
        apply_quick_set_choice(result);
        EXPECT_EQ(g_settings.edit_minutes, 7u) << result;
        EXPECT_EQ(fake.time_boxes[1002], 7u) << result;
        EXPECT_TRUE(fake_take_posted().empty()) << result;
    }
}

// The reset has to come before the start (1000), so that the view starts with the new time; the
// comparison checks that order. State 0 is stopped, and an auto_start of 2 counts as off.
TEST_F(QuickSetTest, AutoStartStartsOnlyAStoppedView) {
    const struct {
        uint32_t auto_start, state;
        std::vector<uint32_t> posted;
    } cases[] = {
        {1, 0, {1004, 1000}}, {1, 10, {1004}}, {1, 17, {1004}},
        {1, 3, {1004}},       {0, 0, {1004}},  {2, 0, {1004}},
    };
    for (const auto& c : cases) {
        SetUp();
        preset(0, 30, 0);
        g_settings.quick_set_auto_start = c.auto_start;
        // View 0 is left stopped, so code that looked at it instead of the current view would post
        // a start in the rows with a running state.
        g_app.current_view = 2;
        g_app.view_state[2] = c.state;
        apply_quick_set_choice(1201);
        EXPECT_EQ(fake_take_commands(), c.posted) << c.auto_start << " " << c.state;
    }
}

// The origin isn't held to the screen at this step: a cursor at 10, 20 gives -40, -30.
TEST_F(QuickSetTest, PopupOpensFiftyPixelsUpAndLeftOfTheCursor) {
    const struct {
        ScreenPoint cursor, origin;
    } cases[] = {{{400, 300}, {350, 250}}, {{10, 20}, {-40, -30}}, {{0, 0}, {-50, -50}}};
    for (const auto& c : cases) {
        ScreenPoint p = quick_set_origin(c.cursor);
        EXPECT_EQ(p.x, c.origin.x);
        EXPECT_EQ(p.y, c.origin.y);
    }
}

} // namespace

/*
 * Checks how a count in milliseconds becomes a view's text and weight, and how that text reaches
 * the window title. The composer is first tested alone on a caller's buffer, then through the
 * store, where an update writes text and weight for one view and a copy reads both back. The title
 * tests add the view states and window mode, which decide whether a new text is passed on. All of
 * this lives in global settings and app state, so the fixture resets the fake before each test.
 */
#include "engine/time_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "core/app_state.h"
#include "core/state_changes.h"
#include "fake/platform_fake.h"

namespace {

class TimeTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake_reset();
        // With 2, days appear from 24 hours on. The table also covers 0, which keeps counting
        // hours, and 1, which still shows 48:00:00 and turns to days a second later.
        g_settings.day_view = 2;
        g_settings.show_seconds = 1;
    }
};

struct TextCase {
    uint32_t ms, day_view, show_seconds;
    const char* text;
    // One for each group, plus one when leading hours have two or more digits and two when days
    // have two: "1:00:00" is 3, "10:00:00" is 4, "10:10:00:00" is 6.
    uint32_t weight;
};

// Parts of a second are dropped, so 999 ms is "0". With seconds hidden, 125000 ms is cut to "02"
// minutes, but 45000 ms, under a minute, still shows its seconds.
const TextCase kTextCases[] = {
    {0, 2, 1, "0", 1},
    {999, 2, 1, "0", 1},
    {5000, 2, 1, "5", 1},
    {59999, 2, 1, "59", 1},
    {60000, 2, 1, "01:00", 2},
    {65000, 2, 1, "01:05", 2},
    {3599000, 2, 1, "59:59", 2},
    {3600000, 2, 1, "1:00:00", 3},
    {3725000, 2, 1, "1:02:05", 3},
    {36000000, 2, 1, "10:00:00", 4},
    {86400000, 2, 1, "1:00:00:00", 4},
    {90061000, 2, 1, "1:01:01:01", 4},
    {900000000, 2, 1, "10:10:00:00", 6},
    {86400000, 0, 1, "24:00:00", 4},
    {360000000, 0, 1, "100:00:00", 4},
    {90000000, 1, 1, "25:00:00", 4},
    {172800000, 1, 1, "48:00:00", 4},
    {172801000, 1, 1, "2:00:00:01", 4},
    {125000, 2, 0, "02", 1},
    {45000, 2, 0, "45", 1},
    {3725000, 2, 0, "1:02", 2},
    {86400000, 2, 0, "1:00:00", 3},
    // The largest count: no group may overflow the 64-byte text.
    {0xFFFFFFFFu, 2, 1, "49:17:02:47", 6},
    {0xFFFFFFFFu, 0, 1, "1193:02:47", 4},
    // A damaged settings file's day_view shows no days.
    {86400000, 7, 1, "24:00:00", 4},
};

TEST_F(TimeTextTest, ComposesEveryGroupAndWeight) {
    for (const TextCase& c : kTextCases) {
        g_settings.day_view = c.day_view;
        g_settings.show_seconds = c.show_seconds;
        char text[kTimeTextSize];
        // The filler makes the composer write its own terminator; otherwise the comparison would
        // run on into the x's.
        std::memset(text, 'x', sizeof text);
        uint32_t weight = compose_time_text(c.ms, text);
        EXPECT_STREQ(text, c.text) << c.ms << " ms, day_view " << c.day_view;
        EXPECT_EQ(weight, c.weight) << c.ms << " ms, day_view " << c.day_view;
    }
}

TEST_F(TimeTextTest, MarksTheDisplayDirtyOnlyWhenTheTextChanges) {
    // The buffer already holds what 65000 ms gives, because the composer compares its result with
    // the text it is about to replace.
    char text[kTimeTextSize] = "01:05";
    compose_time_text(65000, text);
    EXPECT_EQ(g_app.display_dirty.load(), 0u);
    compose_time_text(65999, text); // the same whole second
    EXPECT_EQ(g_app.display_dirty.load(), 0u);
    compose_time_text(64999, text);
    EXPECT_EQ(g_app.display_dirty.load(), 1u);
    EXPECT_STREQ(text, "01:04");
}

TEST_F(TimeTextTest, UpdateStoresTextAndWeightOfTheView) {
    update_view_text(3725000, 2);
    char text[kTimeTextSize];
    uint32_t weight = 0;
    copy_view_text(2, text, &weight);
    EXPECT_STREQ(text, "1:02:05");
    EXPECT_EQ(weight, 3u);
    EXPECT_EQ(g_app.display_dirty.load(), 1u);
    EXPECT_STREQ(g_app.time_text[0], "");
}

TEST_F(TimeTextTest, FixedTextKeepsTheWeight) {
    update_view_text(3725000, 1);
    // Composing "0" would give weight 1; the 3 left from "1:02:05" shows that only the text was
    // replaced.
    set_view_text(1, "0");
    char text[kTimeTextSize];
    uint32_t weight = 0;
    copy_view_text(1, text, &weight);
    EXPECT_STREQ(text, "0");
    EXPECT_EQ(weight, 3u);
}

TEST_F(TimeTextTest, TitleFollowsTheTitleViewOnlyWhileMinimisedToTheTaskbar) {
    // One extra view makes views 0 and 1 shown; view 1 is current and running, so it is the title
    // view. Each update below brings a new text, so an unchanged title cannot be put down to an
    // unchanged time.
    g_settings.extra_views = 1;
    g_app.view_state[1] = 10;
    g_app.current_view = 1;

    g_app.window_mode = 0;
    update_view_text(65000, 1);
    EXPECT_EQ(fake.title, "Kobu");

    g_app.window_mode = 10; // in the tray
    update_view_text(66000, 1);
    EXPECT_EQ(fake.title, "Kobu");

    g_app.window_mode = 5;
    update_view_text(5000, 0); // not the title view
    EXPECT_EQ(fake.title, "Kobu");
    update_view_text(67000, 1);
    EXPECT_EQ(fake.title, "Kobu") << "noted for the main window's next message, not shown";
    EXPECT_EQ(fake_take_posted(), std::vector<uint32_t>{kFakeStateChanged});
    // The update only posts a message; the title is set here, when the noted changes are applied.
    apply_state_changes();
    EXPECT_EQ(fake.title, "01:07");
}

TEST_F(TimeTextTest, PainterNeverSeesATextWithAnotherTextsWeight) {
    std::thread composer([] {
        for (int i = 0; i < 20000; ++i)
            update_view_text(i % 2 ? 3725000 : 65000, 0);
    });
    bool mixed = false;
    for (int i = 0; i < 20000 && !mixed; ++i) {
        char text[kTimeTextSize];
        uint32_t weight = 0;
        copy_view_text(0, text, &weight);
        std::string t = text;
        // Empty is allowed, since the first copy may come before the composer's first update.
        // Otherwise each text must carry its own weight, 3 or 2.
        mixed = !(t.empty() || (t == "1:02:05" && weight == 3) || (t == "01:05" && weight == 2));
    }
    // The join comes before the check because a thread object destroyed while still joinable ends
    // the program.
    composer.join();
    EXPECT_FALSE(mixed);
}

struct TitleCase {
    const char* name;
    uint32_t extra_views, current;
    uint32_t states[4];
    uint32_t expected;
};

// The current view wins if it runs; otherwise the lowest running view among those shown does. With
// states 11 and 17 in views 0 and 3, that is 0. A count of 9 must still stop at the last view.
const TitleCase kTitleCases[] = {
    {"one view stopped", 0, 0, {0, 0, 0, 0}, kNoView},
    {"current view running", 3, 2, {0, 0, 10, 0}, 2},
    {"first running shown view", 3, 1, {11, 0, 0, 17}, 0},
    {"running view not shown", 1, 0, {0, 0, 0, 10}, kNoView},
    {"alarm after the end does not count", 1, 0, {3, 0, 0, 0}, kNoView},
    {"damaged view count is bounded", 9, 0, {0, 0, 0, 10}, 3},
};

TEST_F(TimeTextTest, TitleView) {
    for (const TitleCase& c : kTitleCases) {
        g_settings.extra_views = c.extra_views;
        g_app.current_view = c.current;
        for (uint32_t v = 0; v < kViewCount; ++v)
            g_app.view_state[v] = c.states[v];
        EXPECT_EQ(title_view(), c.expected) << c.name;
    }
}

} // namespace

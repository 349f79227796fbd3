/*
 * Runs a view's alarm on a fake clock and checks what the fake platform recorded: button flashes,
 * tray notifications and the keyboard handed back. The alarm's thread is deferred and runs when a
 * test asks for it, while work meant for the main thread waits until pump(). That split lets a
 * test choose whether the main loop runs while the alarm window is open, after it has closed, or
 * both. Window mode and settings must be set before the alarm runs, since they decide which signal
 * is expected.
 */
#include "ui/attention.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/states.h"
#include "engine/alarm.h"
#include "engine/counting.h"
#include "engine/views.h"
#include "fake/engine_fixture.h"

namespace {

using Notices = std::vector<std::pair<std::string, std::string>>;
using Flashes = std::vector<bool>;

class Attention : public EngineTest {
  protected:
    CountingState cs;

    void SetUp() override {
        EngineTest::SetUp();
        g_settings.alarm_kind[0] = 3;
        std::strcpy(g_settings.alarm_file[0], "C:\\run.bat");
        std::strcpy(g_settings.time_up_text[0], "Tea is ready");
    }
    // Counts view 0 to its end and runs its alarm; while its window is open the main loop runs
    // and some passes go by, then OK is pressed.
    void alarm_of_view_0() {
        fake_set_time_boxes(0, 0, 0, 3);
        reset_view(0);
        toggle_view(0);
        // Steps of half a second go on until a counting pass itself ends the view, so the alarm is
        // started by the engine and not by the test.
        while (view_counts(state(0))) {
            advance(500);
            counting_pass(cs);
        }
        // Runs in place of the open alarm window. The first pump lets the main thread act on the
        // alarm while it is still open, the second handles what the four passes posted, and
        // returning closes the window.
        fake.answer = [this](const MessageRequest&) {
            pump();
            for (int i = 0; i < 4; ++i) {
                advance(500);
                counting_pass(cs);
            }
            pump();
            return kResultOk;
        };
        // The answer above is called from inside this run. The pump after it handles what was
        // posted as the window closed, such as the end of a flash.
        fake_run_deferred_threads();
        pump();
    }
};

TEST_F(Attention, WhenTheButtonFlashesAndTheTrayTells) {
    struct Case {
        const char* what;
        bool in_front;
        uint32_t window_mode;
        bool flashes;
        bool notifies;
    };
    const Case cases[] = {
        {"another program in front", false, window_phase::kNormal, true, false},
        {"Kobu in front", true, window_phase::kNormal, false, false},
        {"minimised to the taskbar", true, window_phase::kMinimised, true, false},
        {"minimised, another program in front", false, window_phase::kMinimised, true, false},
        {"hidden in the tray", false, window_phase::kInTray, false, true},
    };
    for (const Case& c : cases) {
        // The framework sets the fixture up once per test, so each case resets the fake by hand;
        // otherwise the recorded flashes and notices would pile up from case to case.
        fake_reset();
        SetUp();
        fake.kobu_in_front = c.in_front;
        g_app.window_mode = c.window_mode;
        alarm_of_view_0();
        // A flash lasts until the alarm window closes.
        const Flashes want_flashes = c.flashes ? Flashes{true, false} : Flashes{};
        const Notices want_notices = c.notifies ? Notices{{"Kobu", "Tea is ready"}} : Notices{};
        // Whole lists are compared, so a second flash or a repeated notice fails as surely as a
        // missing one.
        EXPECT_EQ(fake.flashes, want_flashes) << c.what;
        EXPECT_EQ(fake.notifications, want_notices) << c.what;
        EXPECT_TRUE(fake.off_main_thread_calls.empty()) << c.what;
    }
}

// The alarm window ran on another thread: its closing gives the keyboard back to the main
// window that was in front before it, and to no window that was not.
TEST_F(Attention, TheKeyboardComesBackAfterTheAlarmWindowOnlyToAWindowThatHadIt) {
    struct Case {
        const char* what;
        bool in_front;
        uint32_t show_window;
        int taken_back;
    };
    const Case cases[] = {
        {"Kobu in front", true, 1, 1},
        {"another program in front", false, 1, 0},
        {"no alarm window", true, 0, 0},
    };
    for (const Case& c : cases) {
        fake_reset();
        SetUp();
        fake.kobu_in_front = c.in_front;
        // With no alarm window nothing takes the keyboard away, so the last case expects no return
        // even with Kobu in front.
        g_settings.show_window = c.show_window;
        alarm_of_view_0();
        EXPECT_EQ(fake.keyboard_taken_back, c.taken_back) << c.what;
        EXPECT_TRUE(fake.off_main_thread_calls.empty()) << c.what;
    }
}

TEST_F(Attention, OneNotificationPerAlarmWhateverItsSteps) {
    g_app.window_mode = window_phase::kInTray;
    // The repeating sound and the passes made while the window is open must add no notice: two
    // alarms give exactly two.
    g_settings.repeat_sound[0] = 1;
    alarm_of_view_0();
    alarm_of_view_0();
    EXPECT_EQ(fake.notifications, (Notices{{"Kobu", "Tea is ready"}, {"Kobu", "Tea is ready"}}));
}

TEST_F(Attention, ANamedViewsNotificationSaysWhichTimerEnded) {
    g_app.window_mode = window_phase::kInTray;
    std::strcpy(g_settings.view_name[0], "Tea");
    alarm_of_view_0();
    EXPECT_EQ(fake.notifications, (Notices{{"Kobu", "Tea: Tea is ready"}}));
}

TEST_F(Attention, NotificationTexts) {
    std::string longest(599, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"Tea is ready", "Tea is ready"},
        {"", "Time is up"},
        {longest, std::string(255, 'x')},
    };
    for (const auto& [alarm_text, want] : cases) {
        char out[kNoticeTextSize];
        // The filler exposes a missing terminator, as stray marks would follow the text. The 599
        // letters must come out as 255 plus the terminator.
        std::memset(out, '#', sizeof out);
        notice_text(alarm_text.c_str(), out);
        EXPECT_EQ(std::string(out), want);
    }
}

TEST_F(Attention, ChessTimeOutTellsThePlayer) {
    g_app.window_mode = window_phase::kInTray;
    g_app.chess_mode = chess_phase::kRunning;
    std::strcpy(g_settings.chess_left_name, "Ann");
    // The end state is set by hand and the alarm called directly, so no game has to be played.
    // View 0 is the left player's clock, hence Ann's name.
    g_app.view_state[0] = view_phase::kEnded;
    fake.answer = [this](const MessageRequest&) {
        pump();
        return kResultOk;
    };
    alarm_thread(0);
    EXPECT_EQ(fake.notifications, (Notices{{"Kobu", "Time has expired for Ann"}}));
}

TEST_F(Attention, WithoutAWindowTheFlashLastsUntilKobuIsActivated) {
    fake.kobu_in_front = false;
    g_settings.show_window = 0;
    alarm_of_view_0();
    EXPECT_EQ(fake.flashes, Flashes{true});
    main_window_activated();
    // The second activation must not record another false, as the flash is already off.
    main_window_activated();
    EXPECT_EQ(fake.flashes, (Flashes{true, false}));
}

TEST_F(Attention, AnAlarmOverBeforeTheMainThreadSawItAsksForNothing) {
    fake.kobu_in_front = false;
    g_app.window_mode = window_phase::kInTray;
    g_app.view_state[0] = view_phase::kEnded;
    alarm_thread(0);  // the window opens and closes before the main loop runs
    // The main loop first runs here, when the posted request is already out of date and has to be
    // dropped.
    pump();
    EXPECT_TRUE(fake.flashes.empty());
    EXPECT_TRUE(fake.notifications.empty());
}

}  // namespace

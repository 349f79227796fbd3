/*
 * Checks the first-run question about Simple mode, the profile that accepting it applies, and the
 * way a message request is used up. With no settings file in the fake, load_settings asks the
 * question through the message box, and the answer decides between the simple profile with level 0
 * and all features with a hint. The fake records each request and takes its answer from a function
 * the test may set, so both the wording and the result can be compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/settings_file.h"
#include "core/simple_mode.h"
#include "fake/platform_fake.h"

namespace {

// Turns a null line into a visible word, so that a line left out differs from an empty one and no
// string is built from a null pointer.
std::string line(const char* text) { return text ? text : "(absent)"; }

// Only the folder is set and no file is put in it, which is what makes load_settings treat the
// start as a first run.
class FirstRun : public ::testing::Test {
protected:
    void SetUp() override {
        fake_reset();
        std::strcpy(g_app.data_folder, "C:\\Kobu\\");
    }
};

TEST_F(FirstRun, DecliningKeepsAllFeaturesAndShowsTheHint) {
    // Kind 1 is the question and gets Cancel; the hint that follows is kind 0 and gets OK.
    fake.answer = [](const MessageRequest& r) {
        return r.msg_kind == 1 ? kResultCancel : kResultOk;
    };
    load_settings();
    ASSERT_EQ(fake.messages.size(), 2u);
    const MessageRequest& q = fake.messages[0];
    EXPECT_EQ(q.msg_kind, 1u);
    EXPECT_EQ(line(q.msg_line1), "Thanks for trying Kobu. We hope you like it.");
    EXPECT_EQ(line(q.msg_line2), "(absent)");
    EXPECT_EQ(line(q.msg_line3), "Do you want Kobu to be in Simple mode?");
    EXPECT_EQ(line(q.msg_line4), "(absent)");
    EXPECT_EQ(q.msg_top_most, 1u);
    const MessageRequest& h = fake.messages[1];
    EXPECT_EQ(h.msg_kind, 0u);
    EXPECT_EQ(line(h.msg_line1), "To set advanced options or see the help file");
    EXPECT_EQ(line(h.msg_line2), "Right Click on the main window or press 'M'");
    EXPECT_EQ(line(h.msg_line3), "(absent)");
    EXPECT_FALSE(fake.message_owned[0] || fake.message_owned[1]) << "no window exists yet";
    EXPECT_EQ(g_settings.feature_level, 6u);
    // The mark for an open box must be back at 0 once both boxes have closed.
    EXPECT_EQ(g_app.modal_open.load(), 0u);
}

TEST_F(FirstRun, AcceptingAppliesTheSimpleProfile) {
    // No answer function is set, and the fake's own reply accepts the question. Exactly one
    // message then means that the hint belongs to declining only.
    load_settings();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(g_settings.feature_level, 0u);
    EXPECT_EQ(g_settings.font_size[0], 60u) << "the profile's size, not the default 50";
    EXPECT_EQ(g_settings.text_colour[0], 0x04FFFFFFu);
    EXPECT_EQ(g_settings.extra_views, 0u);
}

TEST(SimpleProfile, ChangesOnlyViewZeroApartFromDirectionAndAutoStart) {
    fake_reset();
    apply_defaults();
    // Every view gets values unlike the profile's, so a change to views 1 to 3 is as visible as a
    // missing change to view 0.
    for (uint32_t v = 0; v < 4; ++v) {
        g_settings.back_colour[v] = 0x123456;
        g_settings.font_size[v] = 33;
        g_settings.counts_down[v] = 0;
        g_settings.auto_start[v] = 1;
        std::strcpy(g_settings.time_up_text[v], "Custom");
    }
    g_settings.on_top = 1;
    g_settings.extra_views = 3;
    g_settings.menu_views = 0;
    g_settings.feature_level = 6;
    g_settings.transparent = 1;
    // View 2 is no longer shown once extra_views is 0, so the profile must also move the current
    // view back to 0.
    g_app.current_view = 2;
    apply_simple_profile();
    EXPECT_EQ(g_settings.back_colour[0], 0u);
    EXPECT_EQ(g_settings.font_size[0], 60u);
    EXPECT_STREQ(g_settings.time_up_text[0], "The Kobu is Done");
    for (uint32_t v = 1; v < 4; ++v) {
        EXPECT_EQ(g_settings.back_colour[v], 0x123456u);
        EXPECT_EQ(g_settings.font_size[v], 33u);
        EXPECT_STREQ(g_settings.time_up_text[v], "Custom");
    }
    for (uint32_t v = 0; v < 4; ++v) {
        EXPECT_EQ(g_settings.counts_down[v], 1u);
        EXPECT_EQ(g_settings.auto_start[v], 0u);
    }
    EXPECT_EQ(g_settings.on_top, 0u);
    EXPECT_EQ(g_settings.transparent, 0u);
    EXPECT_EQ(g_settings.extra_views, 0u);
    EXPECT_EQ(g_app.current_view.load(), 0u);
    EXPECT_EQ(g_settings.menu_views, 0u) << "menu flags are left alone";
    EXPECT_EQ(g_settings.feature_level, 6u) << "the level is the caller's";
    // The window's own on-top state is checked only after the pending changes are shown; the
    // setting itself has changed before that.
    fake_show_changes();
    EXPECT_EQ(fake.on_top_applied, 1) << "the window's on-top follows";
}

TEST(MessageBox, EachRequestReturnsToItsInitialValues) {
    fake_reset();
    // Each field is given a value other than its initial one, so the checks at the end prove that
    // show_message reset the caller's request and nothing carries over to the next use.
    MessageRequest r;
    r.msg_kind = 1;
    r.msg_line2 = "x";
    r.msg_top_most = 0;
    r.msg_close_seconds = 3;
    fake.answer = [](const MessageRequest&) { return 7u; };  // anything but OK is Cancel
    EXPECT_EQ(show_message(true, r), kResultCancel);
    EXPECT_EQ(r.msg_kind, 0u);
    EXPECT_EQ(r.msg_line2, nullptr);
    EXPECT_EQ(r.msg_top_most, 1u);
    EXPECT_EQ(r.msg_close_seconds, 0u);
}

}  // namespace

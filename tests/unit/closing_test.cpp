#include "core/closing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/settings_file.h"
#include "fake/platform_fake.h"
#include "options/options_logic.h"

namespace {

const std::string kPath = "C:\\Kobu\\dKobu.dat";

class Closing : public ::testing::Test {
  protected:
    void SetUp() override {
        fake_reset();
        std::strcpy(g_app.data_folder, "C:\\Kobu\\");
        apply_defaults();
        st(g_settings.mute, 1);  // the user's own, unlike the defaults
    }
    static uint32_t saved_word(size_t offset) {
        std::string file = fake_file(kPath);
        uint32_t word = 0;
        if (file.size() >= 8 + offset + 4) std::memcpy(&word, file.data() + 8 + offset, 4);
        return word;
    }
};

struct Ending {
    const char* name;
    void (*end)();
};
const Ending kEndings[] = {{"close", close_program}, {"end of session", close_for_session_end}};

// The question's loop ends as the program ends; under Wine the box then reports OK.
TEST_F(Closing, AQuestionThatTheEndClosesCountsAsCancel) {
    for (const Ending& e : kEndings) {
        SCOPED_TRACE(e.name);
        SetUp();
        static void (*end)() = nullptr;
        end = e.end;
        fake.answer = [](const MessageRequest&) {
            end();
            return kResultOk;
        };
        EXPECT_FALSE(reset_settings_if_confirmed());
        EXPECT_EQ(g_settings.mute, 1u) << "the defaults were applied";
        EXPECT_FALSE(enter_simple_mode_if_confirmed());
        EXPECT_EQ(g_settings.feature_level, 6u);
        EXPECT_EQ(saved_word(offsetof(SettingsBlock, mute)), 1u) << "the closing save";
    }
}

// The options sheet, a chooser or a question may close after the closing save; what they
// changed was never confirmed, and nothing saves it.
TEST_F(Closing, SavesOnceWhicheverAsksFirst) {
    for (const Ending& e : kEndings) {
        SCOPED_TRACE(e.name);
        SetUp();
        g_app.options_open = 1;
        e.end();
        EXPECT_EQ(saved_word(offsetof(SettingsBlock, mute)), 1u);
        st(g_settings.mute, 0);
        close_program();
        close_for_session_end();
        end_options();
        EXPECT_EQ(saved_word(offsetof(SettingsBlock, mute)), 1u) << "saved again";
        EXPECT_EQ(g_app.options_open.load(), 0u);
    }
}

// A box at the end of a session would hold the session up with no one to answer it; the old
// file stays whole.
TEST_F(Closing, AtTheEndOfASessionNoBoxIsShown) {
    fake_set_file(kPath, "old file");
    fake.fail_writes = true;
    close_for_session_end();
    EXPECT_TRUE(fake.messages.empty()) << fake.messages[0].msg_line1;
    EXPECT_EQ(fake_file(kPath), "old file");

    MessageRequest alarm;
    alarm.msg_line2 = "The time is up";
    EXPECT_EQ(show_message(true, alarm), kResultCancel);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(g_app.modal_open.load(), 0u);
}

// An ordinary close still tells the user, who is there to read it.
TEST_F(Closing, AFailedSaveAtAnOrdinaryCloseIsTold) {
    fake.fail_writes = true;
    close_program();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_STREQ(fake.messages[0].msg_line1, "The settings could not be saved to");
}

}  // namespace

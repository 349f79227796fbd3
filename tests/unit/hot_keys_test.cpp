/*
 * Checks how a hot key, stored as one word with the key in its low byte and flags above it, turns
 * into the modifiers and key for registration, back into a word and into a readable name. The word
 * tests are pure conversions and need no fixture: they also cover which words count as usable and
 * which slot repeats an earlier one. The last test runs on the engine fixture and changes view
 * states step by step, each check building on the state before it, to see when the shared hot key
 * means start all and when stop all.
 */
#include "ui/hot_keys.h"

#include <gtest/gtest.h>

#include "core/states.h"
#include "fake/engine_fixture.h"
#include "resources/ids_commands.h"

namespace {

using namespace hot_key_flag;

// One combination in its three forms: the stored word, the arguments for registering it, and the
// name shown to the user.
struct WordCase {
    uint32_t word;
    uint32_t modifiers; // without MOD_NOREPEAT
    uint32_t key;
    const char* name;
};

TEST(HotKeyWords, BecomeRegisterArgumentsAndBack) {
    const WordCase cases[] = {
        {hot_key_word('S', kControl | kAlt), hot_key_mod::kControl | hot_key_mod::kAlt, 'S',
         "Ctrl+Alt+S"},
        {hot_key_word(0x74, kControl | kShift), hot_key_mod::kControl | hot_key_mod::kShift, 0x74,
         "Ctrl+Shift+F5"},
        {hot_key_word('7', kAlt), hot_key_mod::kAlt, '7', "Alt+7"},
        {hot_key_word(0x20, kControl | kAlt | kShift),
         hot_key_mod::kControl | hot_key_mod::kAlt | hot_key_mod::kShift, 0x20,
         "Ctrl+Alt+Shift+Space"},
        {hot_key_word(0x61, kControl), hot_key_mod::kControl, 0x61, "Ctrl+Num 1"},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(c.word & 0xFF, c.key);
        HotKeyArguments plain = hot_key_arguments(c.word, false);
        // The second argument only adds kNoRepeat. The way back drops it, so both forms must
        // return the same word.
        HotKeyArguments once = hot_key_arguments(c.word, true);
        EXPECT_EQ(plain.modifiers, c.modifiers) << c.name;
        EXPECT_EQ(once.modifiers, c.modifiers | hot_key_mod::kNoRepeat) << c.name;
        EXPECT_EQ(plain.virtual_key, c.key) << c.name;
        EXPECT_EQ(hot_key_word_of(plain), c.word) << c.name;
        EXPECT_EQ(hot_key_word_of(once), c.word) << c.name;
        char name[kHotKeyNameSize];
        hot_key_name(c.word, name);
        EXPECT_STREQ(name, c.name);
        EXPECT_TRUE(hot_key_usable(c.word)) << c.name;
    }
    // The extended-key flag is the control's own: the system has no modifier for it.
    EXPECT_EQ(hot_key_arguments(hot_key_word(0x2E, kControl | kExtended), false).modifiers,
              hot_key_mod::kControl);
}

TEST(HotKeyWords, WithoutCtrlOrAltOrWithoutAKeyAreNone) {
    // In order: nothing at all, a key with no modifier, a key with Shift alone, modifiers with no
    // key, and an otherwise good Alt+S with a bit set above the low 16.
    for (uint32_t word : {0u, hot_key_word('S', 0), hot_key_word('S', kShift),
                          hot_key_word(0, kControl | kAlt), 0x10000u | hot_key_word('S', kAlt)})
        EXPECT_FALSE(hot_key_usable(word)) << word;
}

TEST(HotKeyWords, RepeatedCombinationIsFound) {
    const uint32_t a = hot_key_word('S', kControl | kAlt), b = hot_key_word('R', kControl | kAlt);
    struct {
        // The expected value is the index of the later slot of the pair: {a, b, 0, a, 0} gives 3.
        // kHotKeyCount, one past the last index, means no repeat, and empty slots do not repeat
        // each other.
        uint32_t words[kHotKeyCount];
        uint32_t repeated;
    } cases[] = {
        {{a, b, 0, 0, 0}, kHotKeyCount},
        {{0, 0, 0, 0, 0}, kHotKeyCount},
        {{a, b, 0, a, 0}, 3},
        {{0, b, b, 0, 0}, 2},
        // The two Enter keys are one combination to the system.
        {{hot_key_word(0x0D, kAlt), hot_key_word(0x0D, kAlt | kExtended), 0, 0, 0}, 1},
        // Two keys that are not registered do not clash.
        {{hot_key_word('S', kShift), hot_key_word('S', kShift), 0, 0, 0}, kHotKeyCount},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repeated_hot_key(c.words), c.repeated);
}

class HotKeyCommands : public EngineTest {};

TEST_F(HotKeyCommands, StartAllUnlessAShownViewRuns) {
    // One extra view means views 0 and 1 are shown, so view 2 can run below without counting.
    st(g_settings.extra_views, 1);
    EXPECT_EQ(start_or_stop_all_command(), uint32_t{CMD_START_ALL});
    g_app.view_state[2] = view_phase::kRunning; // not shown
    EXPECT_EQ(start_or_stop_all_command(), uint32_t{CMD_START_ALL});
    g_app.view_state[1] = view_phase::kEnded; // its alarm: it no longer counts
    EXPECT_EQ(start_or_stop_all_command(), uint32_t{CMD_START_ALL});
    // Clears the ended state set by hand, so that the start below begins from a stopped view.
    g_app.view_state[1] = view_phase::kStopped;
    start_view(1, 60);
    EXPECT_EQ(start_or_stop_all_command(), uint32_t{CMD_STOP_ALL});
}

} // namespace

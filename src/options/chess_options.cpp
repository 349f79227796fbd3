/*
 * Turns what the chess clock dialog holds into settings, and works out from ticks and texts which
 * of its controls may be used. Opening the dialog stops the views; the action kind and the delay's
 * tick go to g_settings as they change, because chess_options_enabling reads them from there. The
 * rest waits for store_chess_entries, which has to run before chess_options_begin_game if the game
 * is to see it. Numbers arrive as texts through dialog_number, so a malformed one counts as 0 from
 * there on.
 */
#include "options/chess_options.h"

#include "core/app_state.h"
#include "core/text_util.h"
#include "engine/actions.h"
#include "engine/chess.h"
#include "engine/views.h"
#include "ui/layout.h"

const char* const kChessColourNames[2] = {"White", "Black"};
const char* const kChessDelayKindNames[2] = {"Simple", "Bronstein"};

// The row's index is what chess_time_control stores, so reordering the rows changes the meaning of
// saved settings, and row 0 must stay the one that fills nothing. The last row gives 120 minutes,
// 60 more after move 40 and 30 more after move 60.
const ChessTimeControl kChessTimeControls[kChessTimeControlCount] = {
    {"Custom", 0, 0, {}, {}, {}},
    {"Bullet 1+0", 1, 0, {}, {}, {}},
    {"Blitz 3+2", 3, 2, {}, {}, {}},
    {"Blitz 5+0", 5, 0, {}, {}, {}},
    {"Rapid 10+5", 10, 5, {}, {}, {}},
    {"Rapid 15+10", 15, 10, {}, {}, {}},
    {"Classical 90+30", 90, 30, {}, {}, {}},
    {"FIDE 90/40+30, 30 s", 90, 30, {40, 0}, {30, 0}, {30, 0}},
    {"Tournament 120/40, 60/20, 30", 120, 0, {40, 60}, {60, 30}, {0, 0}},
};

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

uint32_t dialog_number(const char* text) {
    while (is_space(*text))
        ++text;
    if (*text < '0' || *text > '9') return 0;
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<uint32_t>(*text - '0');
        // Checked after each digit, so the 64-bit value cannot overflow itself: 4294967295 passes,
        // 4294967296 gives 0 instead of wrapping.
        if (value > 0xFFFFFFFFu) return 0;
    }
    while (is_space(*text))
        ++text;
    // Blanks may follow the digits but nothing else may: "12 " gives 12, "12a" gives 0.
    return *text ? 0 : static_cast<uint32_t>(value);
}

uint32_t other_colour(uint32_t selection) {
    return selection == kColourWhite ? kColourBlack : kColourWhite;
}

ChessEnabling chess_options_enabling(uint32_t hourglass_ticked) {
    bool delay = ld(g_settings.chess_use_delay) == 1;
    return {ld(g_settings.chess_alarm_kind) != alarm_kind::kSystemSound, delay,
            delay && !hourglass_ticked, !hourglass_ticked};
}

ChessStageEnabling chess_stage_enabling(uint32_t hourglass_ticked, const char* stage2_after,
                                        uint32_t warn_ticked) {
    bool stages = !hourglass_ticked;
    // Stage 2's text is judged by the rule that will store it, so "0", "" and "abc" all grey stage
    // 3.
    return {stages, stages && dialog_number(stage2_after) != 0, warn_ticked != 0};
}

void chess_options_opened() {
    // No countdown may run while a game is set up.
    stop_all_views();
}

void chess_kind_selected(int32_t selection) {
    // A list without a selection reports -1, which leaves the stored kind as it was.
    if (selection >= 0 && selection < static_cast<int32_t>(kChessKindCount))
        st(g_settings.chess_alarm_kind, static_cast<uint32_t>(selection));
}

void chess_delay_ticked(uint32_t checked) {
    st(g_settings.chess_use_delay, checked ? 1 : 0);
}

void store_chess_entries(const ChessEntries& e) {
    SettingsBlock& s = g_settings;
    st(s.start_in_chess_mode, e.start_in_chess_mode ? 1 : 0);
    {
        AlarmTextGuard guard;  // a time-out's alarm copies the names and the file
        copy_text(s.chess_alarm_file, kPathSize, e.alarm_file);
        copy_text(s.chess_left_name, kNameSize, e.left_name);
        copy_text(s.chess_right_name, kNameSize, e.right_name);
    }
    st(s.chess_left_minutes, dialog_number(e.left_minutes));
    st(s.chess_left_seconds, dialog_number(e.left_seconds));
    st(s.chess_right_minutes, dialog_number(e.right_minutes));
    st(s.chess_right_seconds, dialog_number(e.right_seconds));
    st(s.chess_use_delay, e.use_delay ? 1 : 0);
    st(s.chess_delay_seconds, dialog_number(e.delay_seconds));
    st(s.chess_hourglass, e.hourglass ? 1 : 0);
    uint32_t increment = dialog_number(e.increment_seconds);
    st(s.chess_increment_seconds, setting_range::chess_increment_seconds.bound(increment));
    // No selection (-1) is stored as Simple.
    st(s.chess_delay_kind,
       e.delay_kind == static_cast<int32_t>(chess_delay::kBronstein) ? chess_delay::kBronstein
                                                                      : chess_delay::kSimple);
    // Index 0 is stage 2, index 1 is stage 3.
    for (uint32_t i = 0; i < 2; ++i) {
        st(s.chess_stage_after[i], setting_range::chess_stage_after.bound(
                                       dialog_number(e.stage_after[i])));
        st(s.chess_stage_add_minutes[i], setting_range::chess_stage_add_minutes.bound(
                                             dialog_number(e.stage_add_minutes[i])));
        st(s.chess_stage_increment[i], setting_range::chess_stage_increment.bound(
                                           dialog_number(e.stage_increment[i])));
    }
    // A ticked warning warns at one second at least: 0 is the warning off.
    uint32_t warn = setting_range::chess_warn_seconds.bound(dialog_number(e.warn_seconds));
    // Unticked stores 0 whatever the edit holds, so a number typed there is not kept; ticked with
    // "abc" stores 1.
    st(s.chess_warn_seconds, e.warn ? (warn == 0 ? 1 : warn) : 0);
    bool listed = e.time_control >= 0 && e.time_control < int32_t{kChessTimeControlCount};
    st(s.chess_time_control, listed ? static_cast<uint32_t>(e.time_control) : 0);
}

void chess_options_begin_game(uint32_t left_colour) {
    start_chess_game(left_colour == kColourWhite ? kColourWhite : kColourBlack);
}

// Leaves the other entries unsaved, though an action kind or a delay tick changed in the dialog
// has already been written.
void chess_options_revert(uint32_t start_in_chess_mode) {
    st(g_settings.start_in_chess_mode, start_in_chess_mode ? 1 : 0);
    update_control_strip();
}

void chess_test_action(uint32_t kind, const char* file) { perform_action_once(kind, file); }

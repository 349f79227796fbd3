#include "options/chess_options.h"

#include "core/app_state.h"
#include "core/text_util.h"
#include "engine/actions.h"
#include "engine/chess.h"
#include "engine/views.h"
#include "ui/layout.h"

const char* const kChessColourNames[2] = {"White", "Black"};
const char* const kChessDelayKindNames[2] = {"Simple", "Bronstein"};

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
        if (value > 0xFFFFFFFFu) return 0;
    }
    while (is_space(*text))
        ++text;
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

void chess_options_opened() {
    // No countdown may run while a game is set up.
    stop_all_views();
}

void chess_kind_selected(int32_t selection) {
    if (selection >= 0 && selection < static_cast<int32_t>(kChessKindCount))
        st(g_settings.chess_alarm_kind, static_cast<uint32_t>(selection));
}

void chess_delay_ticked(uint32_t checked) {
    st(g_settings.chess_use_delay, checked ? 1 : 0);
}

void store_chess_entries(const ChessEntries& e) {
    SettingsBlock& s = g_settings;
    st(s.start_in_chess_mode, e.start_in_chess_mode ? 1 : 0);
    copy_text(s.chess_alarm_file, kPathSize, e.alarm_file);
    {
        AlarmTextGuard guard;  // a time-out's alarm copies the names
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
    st(s.chess_delay_kind,
       e.delay_kind == static_cast<int32_t>(chess_delay::kBronstein) ? chess_delay::kBronstein
                                                                      : chess_delay::kSimple);
}

void chess_options_begin_game(uint32_t left_colour) {
    start_chess_game(left_colour == kColourWhite ? kColourWhite : kColourBlack);
}

void chess_options_revert(uint32_t start_in_chess_mode) {
    st(g_settings.start_in_chess_mode, start_in_chess_mode ? 1 : 0);
    update_control_strip();
}

void chess_test_action(uint32_t kind, const char* file) { perform_action_once(kind, file); }

#include "engine/chess.h"

#include <atomic>

#include "core/app_state.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "platform/system.h"
#include "resources/ids_commands.h"
#include "engine/chess_stages.h"
#include "engine/time_text.h"
#include "engine/sequence.h"
#include "engine/views.h"

namespace {

// What the moves so far leave for the next. Moves, the credit command and the chess bar all
// run on the main thread, so these need no lock.
struct Game {
    uint32_t plies = 0;           // half-moves made
    uint32_t moves_made[2] = {};  // each clock's player's own moves, for the stages
    uint32_t move_base[2] = {};   // a clock's elapsed time when its player's move began
    uint32_t credited_view = 0;   // the clock the last move's credit went to
    uint32_t credited_ms = 0;
    bool last_taken_back = true;  // nothing to take back: a Space in a delay is a move
};
Game g_game;

// The low-time warning is decided on the counting thread. A move's number and the player to
// move share one word, so that a tick never pairs one move's player with another's number.
constexpr uint32_t kNotWarned = 0xFFFFFFFFu;
std::atomic<uint32_t> g_move_word{0};
std::atomic<uint32_t> g_warned_at[2] = {kNotWarned, kNotWarned};

void begin_move(uint32_t turn) { g_move_word = (((g_move_word.load() >> 1) + 1) << 1) | turn; }

void load_player(uint32_t v, uint32_t minutes, uint32_t seconds) {
    SettingsBlock& s = g_settings;
    st(s.edit_days, 0);
    st(s.edit_hours, 0);
    st(s.edit_minutes, minutes);
    st(s.edit_seconds, seconds);
    fill_time_boxes();
    normalise_time_boxes();
    st(s.view_duration[v], time_boxes_ms(ld(s.edit_days), ld(s.edit_hours), ld(s.edit_minutes),
                                         ld(s.edit_seconds)));
    reset_view(v);
}

bool hourglass_on() { return ld(g_settings.chess_hourglass) == 1; }

// The hourglass keeps the simple delay and ignores the kind.
bool bronstein() {
    return ld(g_settings.chess_use_delay) == 1 &&
           ld(g_settings.chess_delay_kind) == chess_delay::kBronstein && !hourglass_on();
}

bool simple_delay() { return ld(g_settings.chess_use_delay) == 1 && !bronstein(); }

// What the player of clock `v` gains with the move they have just made.
uint32_t move_gain_ms(uint32_t v) { return move_credit_ms(chess_stages(), g_game.moves_made[v]); }

bool moves_credited() {
    ChessStages stages = chess_stages();
    return stages.increment_ms[0] != 0 || stages.more != 0 || bronstein();
}

// The end tick of a move's delay; 0 means "no delay", so an end that falls on 0 moves by 1 ms.
uint32_t delay_end() {
    uint32_t end = plat_tick() + ld(g_settings.chess_delay_seconds) * 1000;
    return end == 0 ? 1 : end;
}

// A stopped clock keeps its elapsed time in view_mark.
uint32_t clock_elapsed(uint32_t v) {
    ViewGuard guard(v);
    uint32_t start = g_app.view_mark[v].load();
    uint32_t since = view_counts(g_app.view_state[v].load()) ? plat_tick() - start : start;
    return since + g_app.view_offset[v].load();
}

void show_clock(uint32_t v) {
    ViewGuard guard(v);
    uint32_t total = g_app.view_total[v].load(), elapsed = clock_elapsed(v);
    guard.release();  // the title may follow the text
    update_view_text(total > elapsed ? total - elapsed : 0, v);
    invalidate_changed_views();  // a credit comes between passes: shown now
}

// Adds to the clock's length, up to the longest count; returns what it added.
uint32_t add_to_clock(uint32_t v, uint32_t ms) {
    ViewGuard guard(v);
    uint32_t total = g_app.view_total[v].load();
    uint32_t room = 0xFFFFFFFFu - total;
    uint32_t added = ms < room ? ms : room;
    g_app.view_total[v] = total + added;
    guard.release();
    show_clock(v);
    return added;
}

void take_from_clock(uint32_t v, uint32_t ms) {
    ViewGuard guard(v);
    uint32_t total = g_app.view_total[v].load();
    g_app.view_total[v] = total - (ms < total ? ms : total);
    guard.release();
    show_clock(v);
}

void credit(uint32_t v, uint32_t ms) {
    g_game.credited_view = v;
    g_game.credited_ms = ms != 0 ? add_to_clock(v, ms) : 0;
}

// An ordinary move made on clock `v` (kNoView with the hourglass), whose stop is posted just
// before: the credit follows that stop and comes before the other clock starts.
void moved(uint32_t v) {
    ++g_game.plies;
    if (v < 2) ++g_game.moves_made[v];
    g_game.last_taken_back = false;
    g_game.credited_view = v;
    g_game.credited_ms = 0;
    if (v < 2 && moves_credited()) plat_post_command(CMD_CHESS_CREDIT);
}

// A second Space within a simple delay takes the move back; one more makes it again, as does
// a Space within the first delay of the game, when there is no move to take back.
void moved_within_delay(uint32_t mover) {
    if (!g_game.last_taken_back) {
        --g_game.plies;
        g_game.last_taken_back = true;
        uint32_t v = g_game.credited_view, ms = g_game.credited_ms;
        g_game.credited_ms = 0;
        if (v < 2 && g_game.moves_made[v] != 0) --g_game.moves_made[v];
        if (v < 2 && ms != 0) take_from_clock(v, ms);
        return;
    }
    ++g_game.plies;
    ++g_game.moves_made[mover];
    g_game.last_taken_back = false;
    credit(mover, move_gain_ms(mover));
}

}  // namespace

void start_chess_game(uint32_t left_colour) {
    SettingsBlock& s = g_settings;
    end_sequence();  // the clocks take the first two views
    left_colour = left_colour ? 1 : 0;
    st(s.counts_down[0], 1);
    st(s.counts_down[1], 1);
    // The main window keeps the time its boxes show.
    uint32_t kept[4] = {ld(s.edit_days), ld(s.edit_hours), ld(s.edit_minutes), ld(s.edit_seconds)};
    load_player(0, ld(s.chess_left_minutes), ld(s.chess_left_seconds));
    load_player(1, ld(s.chess_right_minutes), ld(s.chess_right_seconds));
    st(s.edit_days, kept[0]);
    st(s.edit_hours, kept[1]);
    st(s.edit_minutes, kept[2]);
    st(s.edit_seconds, kept[3]);
    fill_time_boxes();

    g_game = Game{};
    st(s.extra_views, 1);
    g_app.chess_mode = chess_phase::kRunning;
    g_app.chess_delay_end = 0;
    show_change(ui_change::kStrip);
    g_app.current_view = left_colour;
    g_app.chess_turn = left_colour;
    begin_move(left_colour);

    bool hourglass = ld(s.chess_hourglass) == 1;
    if (simple_delay()) {
        if (left_colour == 0) {
            g_app.current_view = 1;
        } else {
            if (hourglass) {
                reverse_view(0);
                reverse_view(1);
            }
            g_app.current_view = 0;
        }
        g_app.chess_delay_end = delay_end();
        g_app.any_view_active = 1;
        plat_wake_counting();  // the delay's end is a pass of its own
        return;
    }
    plat_post_command(CMD_START_STOP);
    if (hourglass) {
        plat_post_command(left_colour == 0 ? CMD_CHESS_RIGHT : CMD_CHESS_LEFT);
        plat_post_command(CMD_REVERSE);
    }
}

void chess_move() {
    if (g_app.chess_mode.load() != chess_phase::kRunning) return;
    uint32_t mover = g_app.chess_turn.load() == 0 ? 0 : 1;
    // The warned clock's digits go back to their colour with the move.
    if (chess_warning_shown(mover)) {
        note_view_changed(mover);
        invalidate_changed_views();
    }
    g_app.chess_turn = 1 - mover;
    begin_move(1 - mover);
    show_change(ui_change::kTitle);
    bool hourglass = ld(g_settings.chess_hourglass) == 1;
    if (simple_delay()) {
        g_app.chess_mode = chess_phase::kMoving;
        uint32_t old = g_app.chess_delay_end.exchange(delay_end());
        if (old == 0) {
            if (hourglass) {
                g_app.current_view = 0;
                reverse_view(0);
                plat_post_command(CMD_START_STOP);
                plat_post_command(CMD_CHESS_RIGHT);
                moved(kNoView);
            } else {
                g_app.current_view = g_app.view_state[0].load() == view_phase::kRunning ? 0 : 1;
                plat_post_command(CMD_START_STOP);
                moved(g_app.current_view.load());
            }
        } else {
            moved_within_delay(mover);
            if (hourglass) {
                reverse_view(0);
                reverse_view(1);
            } else {
                g_app.current_view = g_app.current_view.load() == 1 ? 0 : 1;
            }
        }
    } else if (hourglass) {
        moved(kNoView);
        reverse_view(0);
        reverse_view(1);
    } else if (g_app.view_state[0].load() == view_phase::kRunning) {
        g_app.current_view = 0;
        plat_post_command(CMD_START_STOP);
        moved(0);
        plat_post_command(CMD_CHESS_RIGHT);
    } else {
        g_app.current_view = 1;
        plat_post_command(CMD_START_STOP);
        moved(1);
        plat_post_command(CMD_CHESS_LEFT);
    }
    // In chess mode the bar fills the strip above the clocks.
    plat_invalidate_chess_bar(g_app.display_width.load(), g_app.display_top.load());
    g_app.chess_mode = chess_phase::kRunning;
    // A new delay's end, or the clock the move handed over, is timed from now.
    plat_wake_counting();
}

void chess_credit_move() {
    // A move taken back before its credit came gets none.
    if (g_app.chess_mode.load() == chess_phase::kOff || g_game.last_taken_back) return;
    uint32_t v = g_game.credited_view;
    if (v > 1) return;
    uint32_t ms = move_gain_ms(v);
    if (bronstein()) {
        int32_t used = static_cast<int32_t>(clock_elapsed(v) - g_game.move_base[v]);
        uint64_t delay = uint64_t{ld(g_settings.chess_delay_seconds)} * 1000;
        uint64_t back = used <= 0 ? 0 : static_cast<uint64_t>(used) < delay ? used : delay;
        ms += static_cast<uint32_t>(back);
    }
    credit(v, ms);
    // The other clock has not started yet: its move begins at the time it shows now.
    g_game.move_base[1 - v] = clock_elapsed(1 - v);
}

uint32_t chess_move_number() { return g_game.plies / 2 + 1; }

uint32_t chess_stage_shown() {
    ChessStages stages = chess_stages();
    if (stages.more == 0) return 0;
    uint32_t v = g_app.chess_turn.load() == 0 ? 0 : 1;
    return stage_of_move(stages, g_game.moves_made[v] + 1);
}

void chess_warning_tick(uint32_t v, uint32_t shown_ms) {
    uint32_t seconds = setting::chess_warn_seconds();
    if (seconds == 0 || v > 1 || shown_ms / 1000 > seconds) return;
    uint32_t word = g_move_word.load();
    if ((word & 1) != v || g_warned_at[v].exchange(word) == word) return;
    if (ld(g_settings.mute) != 1) plat_warning_beep();
    note_view_changed(v);
}

bool chess_warning_shown(uint32_t v) {
    return v < 2 && g_app.chess_mode.load() != chess_phase::kOff &&
           g_warned_at[v].load() == g_move_word.load();
}

void chess_delay_check() {
    uint32_t end = g_app.chess_delay_end.load();
    // Compared as a difference, so a delay across the tick's wrap still lasts its length.
    if (end == 0 || !simple_delay() || static_cast<int32_t>(plat_tick() - end) <= 0) return;
    g_app.chess_delay_end = 0;
    if (ld(g_settings.chess_hourglass) == 1) {
        g_app.current_view = 0;
        plat_post_command(CMD_START_STOP);
        plat_post_command(CMD_CHESS_RIGHT);
        plat_post_command(CMD_CHESS_RIGHT_REVERSE);
    } else {
        g_app.current_view = g_app.current_view.load() == 0 ? 1 : 0;
        plat_post_command(CMD_START_STOP);
    }
}

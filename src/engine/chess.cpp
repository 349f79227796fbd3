#include "engine/chess.h"

#include "core/app_state.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "engine/views.h"

namespace {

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

// The end tick of a move's delay; 0 means "no delay", so an end that falls on 0 moves by 1 ms.
uint32_t delay_end() {
    uint32_t end = plat_tick() + ld(g_settings.chess_delay_seconds) * 1000;
    return end == 0 ? 1 : end;
}

}  // namespace

void start_chess_game(uint32_t left_colour) {
    SettingsBlock& s = g_settings;
    left_colour = left_colour ? 1 : 0;
    st(s.counts_down[0], 1);
    st(s.counts_down[1], 1);
    // The main window keeps the time its boxes show; the fields may still be start-up's zeros.
    uint32_t kept[4] = {plat_get_time_box(IDC_DAYS), plat_get_time_box(IDC_HOURS),
                        plat_get_time_box(IDC_MINUTES), plat_get_time_box(IDC_SECONDS)};
    load_player(0, ld(s.chess_left_minutes), ld(s.chess_left_seconds));
    load_player(1, ld(s.chess_right_minutes), ld(s.chess_right_seconds));
    st(s.edit_days, kept[0]);
    st(s.edit_hours, kept[1]);
    st(s.edit_minutes, kept[2]);
    st(s.edit_seconds, kept[3]);
    fill_time_boxes();

    st(s.extra_views, 1);
    g_app.chess_mode = chess_phase::kRunning;
    g_app.chess_delay_end = 0;
    show_change(ui_change::kStrip);
    g_app.current_view = left_colour;
    g_app.chess_turn = left_colour;

    bool hourglass = ld(s.chess_hourglass) == 1;
    if (ld(s.chess_use_delay) == 1) {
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
    g_app.chess_turn = 1 - g_app.chess_turn.load();
    show_change(ui_change::kTitle);
    bool hourglass = ld(g_settings.chess_hourglass) == 1;
    if (ld(g_settings.chess_use_delay) == 1) {
        g_app.chess_mode = chess_phase::kMoving;
        uint32_t old = g_app.chess_delay_end.exchange(delay_end());
        if (old == 0) {
            if (hourglass) {
                g_app.current_view = 0;
                reverse_view(0);
                plat_post_command(CMD_START_STOP);
                plat_post_command(CMD_CHESS_RIGHT);
            } else {
                g_app.current_view = g_app.view_state[0].load() == view_phase::kRunning ? 0 : 1;
                plat_post_command(CMD_START_STOP);
            }
        } else if (hourglass) {
            reverse_view(0);
            reverse_view(1);
        } else {
            g_app.current_view = g_app.current_view.load() == 1 ? 0 : 1;
        }
    } else if (hourglass) {
        reverse_view(0);
        reverse_view(1);
    } else if (g_app.view_state[0].load() == view_phase::kRunning) {
        g_app.current_view = 0;
        plat_post_command(CMD_START_STOP);
        plat_post_command(CMD_CHESS_RIGHT);
    } else {
        g_app.current_view = 1;
        plat_post_command(CMD_START_STOP);
        plat_post_command(CMD_CHESS_LEFT);
    }
    // In chess mode the bar fills the strip above the clocks.
    plat_invalidate_chess_bar(g_app.display_width.load(), g_app.display_top.load());
    g_app.chess_mode = chess_phase::kRunning;
    // A new delay's end, or the clock the move handed over, is timed from now.
    plat_wake_counting();
}

void chess_delay_check() {
    uint32_t end = g_app.chess_delay_end.load();
    // Compared as a difference, so a delay across the tick's wrap still lasts its length.
    if (end == 0 || ld(g_settings.chess_use_delay) != 1 ||
        static_cast<int32_t>(plat_tick() - end) <= 0)
        return;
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

/*
 * Turns each command id into calls on the engine, the settings and the platform layer. Single ids
 * are handled in one switch; after it come id ranges, where the distance from the first id is the
 * argument, such as a view number or a list index. Clicks and arrow keys change the shared
 * g_app.current_view, which later commands read to know what they act on. A command that has to
 * act on another view sets that view first and then posts a second command.
 */
#include "ui/commands.h"

#include <cstring>
#include <initializer_list>

#include "core/app_state.h"
#include "ui/open_file.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "core/text_util.h"
#include "core/word_file.h"
#include "engine/alarm.h"
#include "engine/chess.h"
#include "engine/snooze.h"
#include "engine/run_keeping.h"
#include "engine/sequence.h"
#include "engine/count_until.h"
#include "engine/views.h"
#include "platform/platform.h"
#include "resources/ids_commands.h"
#include "resources/ids_main_window.h"
#include "ui/layout.h"
#include "ui/set_time.h"

namespace {

constexpr uint32_t kRestartPresentation = 3;  // auto_restart "Off (Presentation)"

// Any nonzero value counts as on, so a stored 2 goes to 0 first and to 1 at the next call.
void toggle(uint32_t& flag) { st(flag, ld(flag) ? 0 : 1); }

void size_window(uint32_t id) {
    // CMD_SMALL gets index 0 directly, the same index that CMD_SIZE_SMALL gets from the
    // subtraction.
    uint32_t i = id == CMD_SMALL ? 0 : id - CMD_SIZE_SMALL;
    Size size = main_window_size(i, layout_dpi());
    plat_show_normal_and_size(static_cast<uint32_t>(size.width),
                              static_cast<uint32_t>(size.height));
}

void set_view_count(uint32_t id) {
    uint32_t extra = id - CMD_VIEWS_FIRST;
    st(g_settings.extra_views, extra);
    // Views are numbered from 0, so the count of extra views is also the index of the last shown
    // one: "Triple" gives 2, and view 2 becomes current.
    g_app.current_view = extra;
    plat_invalidate_window(true);
    update_start_caption();
    update_any_view_active();
    // A view that ran out of sight is counted again, by a thread that may sleep for good.
    if (g_app.any_view_active.load() == 1) plat_wake_counting();
    update_control_strip();
}

void toggle_random_mode() {
    // The four time boxes are switched to the opposite of the new mode, so no time can be typed in
    // them while random mode is on.
    uint32_t on = g_app.random_mode.load() ? 0 : 1;
    g_app.random_mode = on;
    for (uint32_t id : {IDC_DAYS, IDC_HOURS, IDC_MINUTES, IDC_SECONDS})
        plat_enable_control(id, !on);
}

// The menu lists only the entries the word file has, but a posted id may come from anywhere.
void take_word_text(uint32_t index) {
    if (index >= g_app.word_text_count || !g_app.word_texts) return;
    // The mask keeps the index within 0 to 3, whatever the current view holds: 5 would give 1.
    uint32_t v = g_app.current_view.load() & 3;
    // The guard lives until the function returns, so the clearing and the copy both happen under
    // it and a reader that takes it too never meets a half-written text.
    AlarmTextGuard guard;
    std::memset(g_settings.time_up_text[v], 0, kPathSize);
    copy_text(g_settings.time_up_text[v], kPathSize, g_app.word_texts + index * kTextEntrySize);
}

void take_word_sound(uint32_t index) {
    if (index >= g_app.word_sound_count || !g_app.word_sounds) return;
    uint32_t v = g_app.current_view.load() & 3;
    // A sound entry is a record with the menu label at its start and the file at kSoundFileOffset.
    // The index must therefore count the same records as the menu's word_entries does.
    const char* file = g_app.word_sounds + index * kSoundEntrySize + kSoundFileOffset;
    AlarmTextGuard guard;
    std::memset(g_settings.alarm_file[v], 0, kPathSize);
    copy_text(g_settings.alarm_file[v], kPathSize, file);
}

// A start-up start, unlike Start/Stop, never stops a view that the user started first.
void start_up_start_view(uint32_t v) {
    if (!view_stopped(g_app.view_state[v].load())) return;
    // toggle_view works both ways; the check above is what makes this call a start.
    toggle_view(v);
    add_system_menu_items();
    if (v == 0) apply_startup_until();
}

}  // namespace

bool run_command(uint32_t id) {
    // The view is read once, so start, reset, add minute and reverse act on the view that was
    // current on entry.
    uint32_t v = g_app.current_view.load();
    switch (id) {
    case CMD_START_STOP: user_toggle_view(v); add_system_menu_items(); return true;
    case CMD_RESET: reset_view(v); return true;
    case CMD_ADD_MINUTE: add_minute(v); return true;
    case CMD_OPTIONS:
        // True means that the id is known, not that something was done: with the options already
        // open the command is taken and ignored.
        if (!g_app.options_open.load()) {
            plat_open_options();
            update_control_strip();
        }
        return true;
    case CMD_HELP: open_help(); return true;
    case CMD_ABOUT:
        if (!g_app.about_open.load()) plat_open_about();
        return true;
    case CMD_SMALL:
    case CMD_SIZE_SMALL:
    case CMD_SIZE_MEDIUM:
    case CMD_SIZE_LARGE: size_window(id); return true;
    // The local v still holds the old view, so the start/stop is posted and runs in a later call,
    // which reads the new current view.
    case CMD_CHESS_RIGHT: g_app.current_view = 1; plat_post_command(CMD_START_STOP); return true;
    case CMD_CHESS_LEFT: g_app.current_view = 0; plat_post_command(CMD_START_STOP); return true;
    case CMD_CHESS_CREDIT: chess_credit_move(); return true;
    case CMD_CHESS_RIGHT_REVERSE:
        g_app.current_view = 1;
        plat_post_command(CMD_REVERSE);
        return true;
    case CMD_HIDE_BUTTONS:
        toggle(g_settings.hide_buttons);
        // The setting is stored in any case; the strip is refreshed here only while a view is
        // active or view 0 has the presentation restart.
        if (g_app.any_view_active.load() == 1 ||
            setting::auto_restart(0) == kRestartPresentation)
            update_control_strip();
        return true;
    case CMD_ON_TOP:
        toggle(g_settings.on_top);
        plat_apply_on_top(ld(g_settings.on_top) == 1);
        return true;
    case CMD_MUTE: toggle(g_settings.mute); return true;
    case CMD_TERMINATE_SOUND: stop_sound(); return true;
    case CMD_TRANSPARENT: plat_toggle_transparent(); return true;
    case CMD_EXIT: plat_destroy_main_window(); return true;
    // The command speaks of hiding and the setting of showing, so the menu checks this entry when
    // show_seconds is 0.
    case CMD_NO_SECONDS: toggle(g_settings.show_seconds); return true;
    case CMD_RANDOM: toggle_random_mode(); return true;
    case CMD_START_ALL: start_all_views(); return true;
    case CMD_STOP_ALL:
        stop_all_views();
        update_start_caption();
        update_control_strip();
        return true;
    case CMD_REVERSE: reverse_view(v); return true;
    case CMD_START_SEQUENCE:
        start_sequence();
        note_run_change();
        return true;
    case CMD_NEXT_STEP:
        next_sequence_step();
        note_run_change();
        return true;
    case CMD_SET_TIME:
        if (set_time_allowed()) plat_open_set_time();
        return true;
    case CMD_CHESS:
        // While a modal window is open, chess can be neither set up nor ended from here.
        if (g_app.modal_open.load()) return true;
        if (g_app.chess_mode.load() == chess_phase::kOff) {
            plat_open_chess_options();
        } else {
            // Ending chess takes effect at once, while starting it goes through the chess options.
            // The mode is stored before the refreshes so that they work from the new one.
            g_app.chess_mode = chess_phase::kOff;
            update_any_view_active();
            show_change(ui_change::kTitle);
            update_control_strip();
        }
        return true;
    default: break;
    }
    // The offset is the stored value itself: CMD_DAY_VIEW_FIRST + 2 stores 2, the menu's "Always".
    if (id >= CMD_DAY_VIEW_FIRST && id <= CMD_DAY_VIEW_LAST) {
        st(g_settings.day_view, id - CMD_DAY_VIEW_FIRST);
        if (g_app.any_view_active.load() == 0) plat_invalidate_window(false);
        return true;
    }
    if (id >= CMD_VIEWS_FIRST && id <= CMD_VIEWS_LAST) {
        set_view_count(id);
        return true;
    }
    if (id >= CMD_ALARM_ON_MAIN_FIRST && id <= CMD_ALARM_ON_MAIN_LAST) {
        alarm_on_main_thread(id - CMD_ALARM_ON_MAIN_FIRST);
        return true;
    }
    if (id >= CMD_START_UP_START_FIRST && id <= CMD_START_UP_START_LAST) {
        start_up_start_view(id - CMD_START_UP_START_FIRST);
        return true;
    }
    if (id >= CMD_START_UP_RESET_FIRST && id <= CMD_START_UP_RESET_LAST) {
        reset_view(id - CMD_START_UP_RESET_FIRST);
        return true;
    }
    if (id >= CMD_WORD_TEXT_FIRST && id <= CMD_WORD_TEXT_LAST) {
        take_word_text(id - CMD_WORD_TEXT_FIRST);
        return true;
    }
    if (id >= CMD_WORD_SOUND_FIRST && id <= CMD_WORD_SOUND_LAST) {
        take_word_sound(id - CMD_WORD_SOUND_FIRST);
        return true;
    }
    return false;
}

void on_left_click(uint32_t x, uint32_t y) {
    // Selecting comes first, because the state read next is that of the current view, which should
    // be the clicked one.
    select_view_at(x, y);
    uint32_t s = current_view_state();
    // One click does at most one thing: an ended alarm goes before a chess move, and a chess move
    // before the quick-set popup.
    if (view_ended_alarm(s)) {
        plat_post_command(CMD_START_STOP);
    } else if (g_app.chess_mode.load() != chess_phase::kOff) {
        chess_move();
    } else if (ld(g_settings.quick_set_enabled) == 1 && g_app.random_mode.load() == 0) {
        plat_quick_set_popup();
    }
}

void step_current_view(int direction) {
    uint32_t last = shown_extra_views();
    uint32_t v = g_app.current_view.load();
    // The current view can lie beyond the shown ones; with last = 1, a 3 is first pulled back to
    // 1.
    if (v > last) v = last;
    // Stepping wraps at both ends: with last = 2, left from 0 gives 2 and right from 2 gives 0.
    // With a single view both directions stay at 0.
    if (direction < 0) v = v == 0 ? last : v - 1;
    else v = v >= last ? 0 : v + 1;
    g_app.current_view = v;
    invalidate_display(false);
    update_start_caption();
}

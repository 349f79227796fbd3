#include "ui/state_changes.h"

#include "core/state_changes.h"

#include "core/app_state.h"
#include "core/settings_file.h"
#include "core/states.h"
#include "engine/counting.h"
#include "engine/power.h"
#include "engine/time_text.h"
#include "engine/views.h"
#include "platform/platform.h"
#include "resources/ids_commands.h"
#include "resources/ids_main_window.h"
#include "ui/attention.h"
#include "ui/accessible.h"
#include "ui/layout.h"
#include "ui/taskbar.h"
#include "ui/tray.h"

namespace {

// A title or tip left at an ended count's last second would tell a stopped Kobu as running.
void show_title() {
    uint32_t mode = g_app.window_mode.load();
    if (mode == window_phase::kMinimised) {
        char text[kTipSize];
        minimised_title_text(text);
        plat_set_title(text);
    } else if (mode == window_phase::kInTray) {
        char tip[kTipSize];
        tray_tip_text(tip);
        plat_set_tray_tip(tip);
    }
}

// The media window belongs to the main thread, so only this thread asks it for its position.
void watch_media() {
    uint32_t window = g_app.sound_window.load();
    if (window != 0 && plat_sound_position(window) == g_app.sound_end.load())
        plat_post_command(CMD_TERMINATE_SOUND);
}

}  // namespace

// The boxes tell of the new texts as they are set: that is the program's filling, not typing.
void show_time_boxes() {
    set_filling_time_boxes(true);
    for (uint32_t box = 0; box < time_box::kCount; ++box)
        plat_set_time_box(time_box_control(box), time_box_value(box));
    set_filling_time_boxes(false);
}

namespace {

void show_start_caption() {
    if (g_app.chess_mode.load() != chess_phase::kOff) return;
    uint32_t wanted = start_caption_offers_start() ? kOffersStart : kOffersStop;
    if (g_app.caption_shown.exchange(wanted) != wanted)
        plat_set_start_caption(wanted == kOffersStart ? "Start" : "Stop");
}

void show_system_menu() {
    uint32_t wanted = system_menu_offers_stop() ? kOffersStop : kOffersStart;
    if (g_app.menu_shown.exchange(wanted) != wanted) plat_rebuild_system_menu(wanted == kOffersStop);
}

void show_on_top() {
    if (plat_has_main_window()) plat_apply_on_top(ld(g_settings.on_top) == 1);
}

// Where no message loop would take the message, the changes are shown at once.
bool post_state_changed() {
    if (plat_on_main_thread() && !plat_has_main_window()) {
        apply_state_changes();
        return true;
    }
    return plat_post_state_changed();
}

void apply(uint32_t what) {
    if (what & ui_change::kTimeBoxes) show_time_boxes();
    if (what & ui_change::kStrip) update_control_strip();
    if (what & ui_change::kCaption) show_start_caption();
    if (what & ui_change::kSystemMenu) show_system_menu();
    if (what & ui_change::kOnTop) show_on_top();
    if (what & ui_change::kMinimise) plat_minimise_main_window();
    if (what & ui_change::kTitle) show_title();
    if (what & main_task::kWatchMedia) watch_media();
    if (what & ui_change::kTaskbar) show_taskbar_progress();
    if (what & ui_change::kAttention) show_attention();
    if (what & ui_change::kPower) update_power();
    tell_screen_readers();
}

}  // namespace

uint32_t time_box_control(uint32_t box) {
    static constexpr uint32_t kIds[time_box::kCount] = {IDC_DAYS, IDC_HOURS, IDC_MINUTES,
                                                        IDC_SECONDS};
    return box < time_box::kCount ? kIds[box] : 0;
}

void install_state_changes() {
    set_change_applier(apply, post_state_changed);
    set_view_invalidator(plat_invalidate_views);
    set_placement_source(plat_get_window_placement);
    forget_taskbar_progress();
    set_pass_watcher(note_taskbar_progress);
    install_attention();
}

#include "ui/state_changes.h"

#include "core/state_changes.h"

#include "core/app_state.h"
#include "core/states.h"
#include "engine/counting.h"
#include "engine/time_text.h"
#include "engine/views.h"
#include "platform/platform.h"
#include "resources/ids_commands.h"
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
        char text[kTimeTextSize];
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

void apply(uint32_t what) {
    if (what & ui_change::kTimeBoxes) fill_time_boxes();
    if (what & ui_change::kStrip) update_control_strip();
    if (what & ui_change::kCaption) update_start_caption();
    if (what & ui_change::kSystemMenu) add_system_menu_items();
    if (what & ui_change::kTitle) show_title();
    if (what & ui_change::kMediaWatch) watch_media();
    if (what & ui_change::kTaskbar) show_taskbar_progress();
    if (what & ui_change::kAttention) show_attention();
    tell_screen_readers();
}

}  // namespace

void install_state_changes() {
    set_change_applier(apply);
    forget_taskbar_progress();
    set_pass_watcher(note_taskbar_progress);
    install_attention();
}

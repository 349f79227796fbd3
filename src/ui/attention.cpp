#include "ui/attention.h"

#include "core/app_state.h"
#include "core/state_changes.h"
#include "core/states.h"
#include "core/text_util.h"
#include "core/view_names.h"
#include "engine/alarm.h"
#include "engine/snooze.h"
#include "platform/platform.h"

namespace {

constexpr char kNoticeTitle[] = "Kobu";
constexpr char kEmptyTextNotice[] = "Time is up";

// What the alarm threads noted for the main thread. Alarms begin one after the other, so the
// last one that began is the only one a flash or a notification can be for.
struct Noted {
    uint32_t begun = 0;   // alarms begun so far
    uint32_t closed = 0;  // the number of the last alarm whose window closed
    bool flash = false;
    bool notify = false;
    bool took_front = false;  // Kobu's main window was in front when the alarm began
    char text[kNoticeTextSize] = {};
    // The warnings minutes ahead, counted apart from the alarms.
    uint32_t warnings = 0;
    bool warn_flash = false;
    bool warn_notify = false;
    char warn_text[kNoticeTextSize] = {};
};

PlatLock g_lock;  // held only to copy what is noted
Noted g_noted;
uint32_t g_shown = 0;          // main thread: the last alarm acted on
uint32_t g_flashing_for = 0;   // main thread: the alarm the button flashes for, 0 for none
uint32_t g_closed_seen = 0;    // main thread: the last alarm whose closed window was acted on
uint32_t g_warnings_shown = 0;  // main thread: the last warning acted on
bool g_warn_flashing = false;   // main thread: the button flashes for a warning

void alarm_begins(uint32_t v, const char* text) {
    uint32_t mode = g_app.window_mode.load();
    bool in_tray = mode == window_phase::kInTray;
    // A minimised window may still be the foreground one, but nobody sees it.
    bool seen = plat_kobu_in_front() && mode == window_phase::kNormal;
    {
        PlatLockGuard guard(g_lock);
        ++g_noted.begun;
        g_noted.flash = !in_tray && !seen;
        g_noted.notify = in_tray;
        g_noted.took_front = seen;
        notice_text(text, g_noted.text);
        // A named view says which timer ended, as "Tea: The Kobu is Done".
        if (view_has_name(v) && g_app.chess_mode.load() == chess_phase::kOff) {
            char named[kNoticeTextSize];
            compose_view_label(v, named, sizeof named);
            append_text(named, sizeof named, ": ");
            append_text(named, sizeof named, g_noted.text);
            copy_text(g_noted.text, sizeof g_noted.text, named);
        }
    }
    show_change(ui_change::kAttention);
}

// The counting thread, as a count first reads its warning minutes.
void warning_ahead(uint32_t v, uint32_t minutes) {
    uint32_t mode = g_app.window_mode.load();
    bool in_tray = mode == window_phase::kInTray;
    bool seen = plat_kobu_in_front() && mode == window_phase::kNormal;
    {
        PlatLockGuard guard(g_lock);
        ++g_noted.warnings;
        g_noted.warn_flash = !in_tray && !seen;
        g_noted.warn_notify = in_tray;
        warn_notice_text(v, minutes, g_noted.warn_text);
    }
    show_change(ui_change::kAttention);
}

void alarm_window_closed(uint32_t) {
    {
        PlatLockGuard guard(g_lock);
        g_noted.closed = g_noted.begun;
    }
    show_change(ui_change::kAttention);
}

void stop_flash() {
    if (g_flashing_for == 0 && !g_warn_flashing) return;
    g_flashing_for = 0;
    g_warn_flashing = false;
    plat_flash_taskbar_button(false);
}

void show_warning(const Noted& noted) {
    if (noted.warnings == g_warnings_shown) return;
    g_warnings_shown = noted.warnings;
    if (noted.warn_flash) {
        g_warn_flashing = true;
        plat_flash_taskbar_button(true);
    }
    if (noted.warn_notify) plat_tray_notification(kNoticeTitle, noted.warn_text);
}

}  // namespace

void notice_text(const char* alarm_text, char out[kNoticeTextSize]) {
    copy_text(out, kNoticeTextSize, alarm_text[0] ? alarm_text : kEmptyTextNotice);
}

void warn_notice_text(uint32_t v, uint32_t minutes, char out[kNoticeTextSize]) {
    char label[kNoticeTextSize];
    compose_view_label(v, label, sizeof label);
    copy_text(out, kNoticeTextSize, label);
    append_text(out, kNoticeTextSize, ": ");
    append_number(out, kNoticeTextSize, minutes);
    append_text(out, kNoticeTextSize, minutes == 1 ? " minute left" : " minutes left");
}

void install_attention() {
    {
        PlatLockGuard guard(g_lock);
        g_noted = Noted{};
    }
    g_shown = g_flashing_for = g_closed_seen = g_warnings_shown = 0;
    g_warn_flashing = false;
    set_alarm_watchers(alarm_begins, alarm_window_closed);
    set_warn_ahead_watcher(warning_ahead);
}

void show_attention() {
    Noted noted;
    {
        PlatLockGuard guard(g_lock);
        noted = g_noted;
    }
    // An alarm whose window closed before this thread saw it begin asks for nothing.
    if (noted.begun != g_shown && noted.closed != noted.begun) {
        if (noted.flash) {
            g_flashing_for = noted.begun;
            plat_flash_taskbar_button(true);
        }
        if (noted.notify) plat_tray_notification(kNoticeTitle, noted.text);
    }
    g_shown = noted.begun;
    if (g_flashing_for != 0 && noted.closed >= g_flashing_for) stop_flash();
    show_warning(noted);
    // The alarm window ran on the alarm's thread, whose closing gives the front back but not
    // always the keyboard of this thread's window.
    if (noted.closed != g_closed_seen) {
        g_closed_seen = noted.closed;
        if (noted.closed == noted.begun && noted.took_front) plat_take_keyboard_back();
    }
}

void main_window_activated() { stop_flash(); }

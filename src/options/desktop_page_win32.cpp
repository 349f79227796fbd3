// Dialog 1710, the Desktop page: the five global hot keys, one Kobu per settings folder, and
// what Kobu does about the computer's sleep.
#include <windows.h>

#include <commctrl.h>

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/text_util.h"
#include "engine/run_keeping.h"
#include "options/options_pages_win32.h"
#include "resources/ids_desktop_page.h"
#include "ui/hot_keys.h"
#include "ui/hot_keys_win32.h"
#include "ui/tooltips_win32.h"

namespace {

int hot_key_id(uint32_t k) {
    return IDC_DESK_HOT_KEY_FIRST + static_cast<int>(k);
}

const Tip kTips[] = {
    {IDC_DESK_HOT_KEY_FIRST + 0, "Starts or stops the current timer from any program"},
    {IDC_DESK_HOT_KEY_FIRST + 1, "Resets the current timer from any program"},
    {IDC_DESK_HOT_KEY_FIRST + 2, "Starts every timer, or stops them all when one runs"},
    {IDC_DESK_HOT_KEY_FIRST + 3, "Brings Kobu to the front, or puts it away when it is in front"},
    {IDC_DESK_HOT_KEY_FIRST + 4, "Opens the Set Time window from any program"},
    {IDC_DESK_SEVERAL_COPIES,
     "Every start of Kobu opens a window of its own, even on the same settings"},
    {IDC_DESK_RESUME, "Timers that ran when Kobu closed run on when it starts again"},
    {IDC_DESK_WAKE, "Wakes the computer from sleep for a timer's alarm"},
    {IDC_DESK_KEEP_AWAKE, "Keeps the computer from sleeping while a timer counts"},
};

void on_init(HWND page) {
    for (uint32_t k = 0; k < kHotKeyCount; ++k) {
        // A key alone or with Shift alone would take that key from every program: such a
        // combination becomes the key with Ctrl+Alt.
        SendDlgItemMessageA(page, hot_key_id(k), HKM_SETRULES, HKCOMB_NONE | HKCOMB_S,
                            MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
    }
}

void fill_desktop_page(HWND page) {
    for (uint32_t k = 0; k < kHotKeyCount; ++k) {
        uint32_t word = ld(g_settings.hot_keys[k]);
        SendDlgItemMessageA(page, hot_key_id(k), HKM_SETHOTKEY,
                            hot_key_usable(word) ? (word & 0xFFFF) : 0, 0);
    }
    set_check(page, IDC_DESK_SEVERAL_COPIES, ld(g_settings.allow_several_copies));
    set_check(page, IDC_DESK_RESUME, ld(g_settings.no_resume) == 0 ? 1 : 0);
    set_check(page, IDC_DESK_WAKE, ld(g_settings.wake_for_alarms));
    set_check(page, IDC_DESK_KEEP_AWAKE, ld(g_settings.keep_awake));
}

void read_hot_keys(HWND page, uint32_t words[kHotKeyCount]) {
    for (uint32_t k = 0; k < kHotKeyCount; ++k) {
        uint32_t word =
            static_cast<uint32_t>(SendDlgItemMessageA(page, hot_key_id(k), HKM_GETHOTKEY, 0, 0)) &
            0xFFFF;
        words[k] = hot_key_usable(word) ? word : 0;
    }
}

void on_command(HWND, int, int) {}

void store_desktop_page(HWND page) {
    uint32_t words[kHotKeyCount];
    read_hot_keys(page, words);
    for (uint32_t k = 0; k < kHotKeyCount; ++k)
        st(g_settings.hot_keys[k], words[k]);
    st(g_settings.allow_several_copies, read_check(page, IDC_DESK_SEVERAL_COPIES));
    st(g_settings.no_resume, read_check(page, IDC_DESK_RESUME) ? 0 : 1);
    st(g_settings.wake_for_alarms, read_check(page, IDC_DESK_WAKE));
    st(g_settings.keep_awake, read_check(page, IDC_DESK_KEEP_AWAKE));
    // Again even when unchanged: a key another program held may be free by now.
    register_hot_keys();
    // The wake timer, staying awake and the running record follow the boxes at once.
    note_run_change();
}

// Two keys of one combination: the system would give it to one of them only.
bool accepts_desktop_page(HWND page) {
    uint32_t words[kHotKeyCount];
    read_hot_keys(page, words);
    uint32_t repeated = repeated_hot_key(words);
    if (repeated == kHotKeyCount) return true;
    char name[kHotKeyNameSize], line[kHotKeyNameSize + 40];
    hot_key_name(words[repeated], name);
    copy_text(line, sizeof line, name);
    append_text(line, sizeof line, " is given to two actions.");
    MessageRequest box;
    box.msg_line1 = line;
    box.msg_line2 = "Give each hot key a combination of its own.";
    show_message(true, box);
    SetFocus(GetDlgItem(page, hot_key_id(repeated)));
    return false;
}

} // namespace

const OptionsPage kDesktopPage = {
    .template_id = IDD_DESKTOP_PAGE,
    .tips = kTips,
    .tip_count = sizeof kTips / sizeof kTips[0],
    .init = on_init,
    .fill = fill_desktop_page,
    .command = on_command,
    .store = store_desktop_page,
    .accepts = accepts_desktop_page,
};

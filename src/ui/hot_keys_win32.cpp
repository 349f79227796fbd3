/*
 * Registers the stored combinations with Windows as system-wide hot keys and turns presses into
 * commands for the main window. Hot key i of the settings has the id i + 1, the number on_hot_key
 * later switches on. Each registration starts by unregistering what the last one got, while g_told
 * carries over what the user has already been told.
 */
#include "ui/hot_keys_win32.h"

#include <initializer_list>

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/text_util.h"
#include "platform/handles_win32.h"
#include "resources/ids_commands.h"
#include "ui/hand_over_win32.h"
#include "ui/hot_keys.h"

namespace {

constexpr DWORD kHeldElsewhere = 1409; // ERROR_HOTKEY_ALREADY_REGISTERED

bool g_later_copy = false;
bool g_registered[kHotKeyCount] = {};
uint32_t g_told[kHotKeyCount] = {}; // the combination last told as taken, per key

// error is written only when an attempt fails. A combination held elsewhere ends the loop at once,
// since leaving out the flag would not free it.
bool try_register(int id, uint32_t word, DWORD& error) {
    // MOD_NOREPEAT is Windows 7's: an older system refuses the flag, not the key.
    for (bool no_repeat : {true, false}) {
        HotKeyArguments a = hot_key_arguments(word, no_repeat);
        if (RegisterHotKey(g_main_window, id, a.modifiers, a.virtual_key)) return true;
        error = GetLastError();
        if (error == kHeldElsewhere) return false;
    }
    return false;
}

void tell_taken(uint32_t word) {
    char name[kHotKeyNameSize], line[kHotKeyNameSize + 40];
    hot_key_name(word, name);
    copy_text(line, sizeof line, name);
    append_text(line, sizeof line, " is taken by another program.");
    MessageRequest box;
    box.msg_line1 = line;
    box.msg_line2 = "Choose another on the Desktop page.";
    show_message(true, box);
}

void post(UINT id) {
    PostMessageA(g_main_window, WM_COMMAND, id, 0);
}

} // namespace

void register_hot_keys() {
    unregister_hot_keys();
    uint32_t taken[kHotKeyCount] = {};
    uint32_t count = 0;
    for (uint32_t i = 0; i < kHotKeyCount; ++i) {
        uint32_t word = ld(g_settings.hot_keys[i]);
        if (!hot_key_usable(word)) {
            // Forgotten, so that the same combination is told again if it is cleared and later
            // chosen once more while still taken.
            g_told[i] = 0;
            continue;
        }
        DWORD error = 0;
        g_registered[i] = try_register(static_cast<int>(i + 1), word, error);
        if (g_registered[i]) {
            g_told[i] = 0;
        } else if (error == kHeldElsewhere && !g_later_copy && g_told[i] != word) {
            // Storing the settings again with the same taken word stays silent; a different taken
            // word is told.
            g_told[i] = word;
            taken[count++] = word;
        }
    }
    // Told after all are registered, so the others work while the box is open.
    for (uint32_t i = 0; i < count; ++i)
        tell_taken(taken[i]);
}

void unregister_hot_keys() {
    for (uint32_t i = 0; i < kHotKeyCount; ++i) {
        if (g_registered[i]) UnregisterHotKey(g_main_window, static_cast<int>(i + 1));
        g_registered[i] = false;
    }
}

void set_hot_keys_held_by_earlier_copy(bool later) {
    g_later_copy = later;
}

// While a modal window is open only keys 1 and 4 act: 1 presses OK in the alarm window instead of
// starting or stopping.
void on_hot_key(HWND window, WPARAM id) {
    bool modal = g_app.modal_open.load() != 0;
    switch (id) {
    case 1:
        if (!modal)
            post(CMD_START_STOP);
        else
            press_in_alarm_window(IDOK);
        return;
    case 2:
        if (!modal) post(CMD_RESET);
        return;
    case 3:
        if (!modal) post(start_or_stop_all_command());
        return;
    case 4:
        show_or_hide_kobu(window);
        return;
    case 5:
        if (modal) return;
        bring_kobu_to_front(window);
        post(CMD_SET_TIME);
        return;
    default:
        return;
    }
}

// Dialog 1700, Set Time: one line to type a time in, the recent ones in its list.
#include <windows.h>

#include "core/app_state.h"
#include "core/message_box.h"
#include "platform/platform.h"
#include "resources/ids_set_time.h"
#include "ui/desktop_win32.h"
#include "ui/main_window_win32.h"
#include "ui/set_time.h"

namespace {

// Longer than any time anyone types; the reader refuses longer texts anyway.
constexpr int kTextLimit = 96;
// A time of day's "(in 2 h 5 min)" follows the clock while the dialog stays open.
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMs = 1000;

struct SetTimeResult {
    char text[kTextLimit + 1];
};

void centre_on_owner(HWND dialog) {
    RECT owner, self;
    if (!GetWindowRect(g_main_window, &owner) || !GetWindowRect(dialog, &self)) return;
    int width = self.right - self.left, height = self.bottom - self.top;
    int x = owner.left + ((owner.right - owner.left) - width) / 2;
    int y = owner.top + ((owner.bottom - owner.top) - height) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    keep_on_screen(dialog);
}

void show_meaning(HWND dialog, const char* text) {
    char meaning[kTypedPreviewSize];
    bool readable = compose_typed_preview(text, meaning);
    char shown[kTypedPreviewSize] = {};
    GetDlgItemTextA(dialog, IDC_SET_TIME_MEANING, shown, sizeof shown);
    if (lstrcmpA(shown, meaning) != 0) SetDlgItemTextA(dialog, IDC_SET_TIME_MEANING, meaning);
    EnableWindow(GetDlgItem(dialog, IDOK), readable);
}

void show_typed_meaning(HWND dialog) {
    char text[kTextLimit + 1] = {};
    GetDlgItemTextA(dialog, IDC_SET_TIME_TEXT, text, sizeof text);
    show_meaning(dialog, text);
}

// A choice from the list reaches the box's text only after this notification.
void show_chosen_meaning(HWND dialog) {
    HWND box = GetDlgItem(dialog, IDC_SET_TIME_TEXT);
    LRESULT i = SendMessageA(box, CB_GETCURSEL, 0, 0);
    char text[kRecentTimeSize] = {};
    if (i == CB_ERR || SendMessageA(box, CB_GETLBTEXTLEN, i, 0) >= LRESULT{kRecentTimeSize}) return;
    SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    show_meaning(dialog, text);
}

void on_init(HWND dialog, SetTimeResult* result) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(result));
    HWND box = GetDlgItem(dialog, IDC_SET_TIME_TEXT);
    SendMessageA(box, CB_LIMITTEXT, kTextLimit, 0);
    for (uint32_t i = 0; i < kRecentTimeCount; ++i) {
        char entry[kRecentTimeSize];
        recent_time(i, entry);
        if (entry[0]) SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
    centre_on_owner(dialog);
    show_meaning(dialog, "");
    SetTimer(dialog, kRefreshTimer, kRefreshMs, nullptr);
}

void on_ok(HWND dialog) {
    auto* result = reinterpret_cast<SetTimeResult*>(GetWindowLongPtrA(dialog, DWLP_USER));
    char text[kTextLimit + 1] = {};
    GetDlgItemTextA(dialog, IDC_SET_TIME_TEXT, text, sizeof text);
    char meaning[kTypedPreviewSize];
    // Enter with a text that cannot be read does what the disabled OK does: nothing.
    if (!compose_typed_preview(text, meaning) || !result) return;
    CopyMemory(result->text, text, sizeof text);
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK set_time_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        on_init(dialog, reinterpret_cast<SetTimeResult*>(lparam));
        return TRUE;
    case WM_TIMER:
        if (wparam == kRefreshTimer) show_typed_meaning(dialog);
        return TRUE;
    case WM_DESTROY:
        KillTimer(dialog, kRefreshTimer);
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_SET_TIME_TEXT:
            if (HIWORD(wparam) == CBN_EDITCHANGE)
                show_typed_meaning(dialog);
            else if (HIWORD(wparam) == CBN_SELCHANGE)
                show_chosen_meaning(dialog);
            return TRUE;
        case IDOK:
            on_ok(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace

void plat_open_set_time() {
    SetTimeResult result = {};
    INT_PTR answer;
    {
        ModalScope modal;
        answer = DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_SET_TIME), g_main_window,
                                 set_time_procedure, reinterpret_cast<LPARAM>(&result));
    }
    // Applied once the dialog has gone, as the quick-set popup's choice is.
    if (answer == IDOK) apply_typed_time(result.text);
}

// Dialog 1005 on Win32. The main thread and an alarm thread may each have a box open at the
// same time, so nothing here is global: the request arrives with WM_INITDIALOG and the result
// leaves through EndDialog.
#include "app/message_box.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "ui/main_window_win32.h"

#include <windows.h>

namespace {

constexpr UINT kFocusDelayMs = 100;

void set_line(HWND dialog, int id, const char* text) {
    SetDlgItemTextA(dialog, id, text ? text : "");
}

UINT close_period_ms(uint32_t seconds) {
    uint64_t ms = uint64_t{seconds} * 1000;
    return ms > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : static_cast<UINT>(ms);
}

void on_init(HWND dialog, const MessageRequest& request) {
    if (request.msg_top_most == 1)
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    if (request.msg_kind == 1) ShowWindow(GetDlgItem(dialog, IDCANCEL), SW_SHOW);
    set_line(dialog, IDC_MSG_LINE1, request.msg_line1);
    set_line(dialog, IDC_MSG_LINE2, request.msg_line2);
    set_line(dialog, IDC_MSG_LINE3, request.msg_line3);
    set_line(dialog, IDC_MSG_LINE4, request.msg_line4);
    if (request.msg_close_seconds > 0)
        SetTimer(dialog, IDT_MSG_AUTO_CLOSE, close_period_ms(request.msg_close_seconds), nullptr);
    // The box may open behind a window that still holds the keyboard; take it a moment later.
    SetTimer(dialog, IDT_MSG_FOCUS, kFocusDelayMs, nullptr);
}

void on_timer(HWND dialog, UINT_PTR timer) {
    KillTimer(dialog, timer);
    if (timer == IDT_MSG_AUTO_CLOSE) {
        EndDialog(dialog, kResultOk);
    } else if (timer == IDT_MSG_FOCUS) {
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDOK)),
                     TRUE);
    }
}

INT_PTR CALLBACK message_box_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        on_init(dialog, *reinterpret_cast<const MessageRequest*>(lparam));
        return TRUE;
    case WM_TIMER:
        on_timer(dialog, wparam);
        return TRUE;
    case WM_COMMAND:
        // Esc and the dialog's close command arrive as IDCANCEL, even while Cancel is hidden.
        if (LOWORD(wparam) == IDOK) EndDialog(dialog, kResultOk);
        if (LOWORD(wparam) == IDCANCEL) EndDialog(dialog, kResultCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

uint32_t plat_show_message(MessageRequest& request, bool owned_by_main_window) {
    HWND owner = owned_by_main_window ? g_main_window : nullptr;
    INT_PTR result = DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_MESSAGE_BOX), owner,
                                     message_box_procedure, reinterpret_cast<LPARAM>(&request));
    return result == kResultOk ? kResultOk : kResultCancel;
}

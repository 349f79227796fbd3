// Dialog 1006, the quick-set popup: twelve preset buttons opened right under the mouse.
#include <windows.h>

#include "core/app_state.h"
#include "core/message_box.h"
#include "platform/platform.h"
#include "resources/ids_quick_set.h"
#include "ui/desktop_win32.h"
#include "ui/layout.h"
#include "ui/main_window_win32.h"
#include "ui/quick_set.h"

namespace {

void on_init(HWND dialog) {
    POINT cursor = anchor_point();
    ScreenPoint origin = quick_set_origin({cursor.x, cursor.y}, layout_dpi());
    SetWindowPos(dialog, HWND_TOPMOST, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    keep_on_screen(dialog);
    for (uint32_t k = 0; k < kQuickSetCount; ++k) {
        char label[kQuickSetLabelSize];
        quick_set_label(k, label);
        SetDlgItemTextA(dialog, static_cast<int>(IDC_QUICK_SET_FIRST + k), label);
    }
}

INT_PTR CALLBACK quick_set_dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        on_init(dialog);
        return TRUE;
    case WM_COMMAND: {
        uint32_t result = quick_set_command_result(LOWORD(wparam));
        if (result != 0) {
            EndDialog(dialog, static_cast<INT_PTR>(result));
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

void plat_quick_set_popup() {
    // The choice comes back through EndDialog, never through a word another thread's box
    // may write while this popup is open.
    INT_PTR result = 0;
    {
        ModalScope modal;
        result = DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_QUICK_SET), g_main_window,
                                 quick_set_dialog_procedure, 0);
    }
    apply_quick_set_choice(result > 0 ? static_cast<uint32_t>(result) : 0);
}

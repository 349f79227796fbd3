// Dialog 1005 on Win32. The main thread and an alarm thread may each have a box open at the
// same time, so nothing here is global: the request arrives with WM_INITDIALOG and the result
// leaves through EndDialog.
#include "core/message_box.h"
#include "platform/platform.h"
#include "resources/ids_message_box.h"
#include "ui/desktop_win32.h"
#include "ui/main_window_win32.h"

#include <windows.h>

#include <cstring>
#include <initializer_list>

namespace {

constexpr UINT kLineFormat = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
constexpr char kEllipsis[] = "...";
constexpr int kLongestText = 1024;

struct LineMeasure {
    HWND line;
    HDC dc;
    HGDIOBJ old_font;

    explicit LineMeasure(HWND l) : line(l), dc(GetDC(l)), old_font(nullptr) {
        if (dc)
            old_font = SelectObject(
                dc, reinterpret_cast<HGDIOBJ>(SendMessageA(line, WM_GETFONT, 0, 0)));
    }
    ~LineMeasure() {
        if (!dc) return;
        SelectObject(dc, old_font);
        ReleaseDC(line, dc);
    }
    // The height the text needs, wrapped at `width` as the static control wraps it.
    int height(const char* text, int width) const {
        RECT r = {0, 0, width, 0};
        DrawTextA(dc, text, -1, &r, kLineFormat | DT_CALCRECT);
        return r.bottom;
    }
    int single_width(const char* text) const {
        RECT r = {0, 0, 0, 0};
        DrawTextA(dc, text, -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
        return r.right;
    }
};

RECT rect_in(HWND dialog, HWND control) {
    RECT r = {};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void shift(HWND dialog, int id, int dx, int dy, int grow_w, int grow_h) {
    HWND control = GetDlgItem(dialog, id);
    RECT r = rect_in(dialog, control);
    MoveWindow(control, r.left + dx, r.top + dy, r.right - r.left + grow_w,
               r.bottom - r.top + grow_h, FALSE);
}

// The longest start of `text` that, ended with an ellipsis, fits `max_height` at `width`.
void cut_to_fit(const LineMeasure& m, const char* text, int width, int max_height,
                char (&out)[kLongestText + sizeof kEllipsis]) {
    int low = 0, high = static_cast<int>(std::strlen(text));
    while (low < high) {
        int mid = (low + high + 1) / 2;
        std::memcpy(out, text, static_cast<size_t>(mid));
        std::memcpy(out + mid, kEllipsis, sizeof kEllipsis);
        if (m.height(out, width) <= max_height) low = mid;
        else high = mid - 1;
    }
    std::memcpy(out, text, static_cast<size_t>(low));
    std::memcpy(out + low, kEllipsis, sizeof kEllipsis);
}

// A second line longer than its control (a long time-up text) widens the box, then wraps
// within the screen's width; past half the screen's height it ends with an ellipsis. The other
// controls move aside, so a short line leaves the box exactly as it was.
void fit_second_line(HWND dialog, const char* text) {
    if (!text || !*text || std::strlen(text) > kLongestText) return;
    HWND line = GetDlgItem(dialog, IDC_MSG_LINE2);
    RECT r = rect_in(dialog, line), box = {};
    GetWindowRect(dialog, &box);
    int width = r.right - r.left, height = r.bottom - r.top;
    LineMeasure m(line);
    if (!m.dc || m.height(text, width) <= height) return;

    RECT area = kobu_work_area();
    int frame = (box.right - box.left) - width;
    int widest = (area.right - area.left) * 3 / 4 - frame;
    int new_width = m.single_width(text) + 2;
    if (new_width > widest) new_width = widest;
    if (new_width < width) new_width = width;
    int new_height = m.height(text, new_width);
    int tallest = (area.bottom - area.top) / 2;
    if (new_height > tallest) {
        char cut[kLongestText + sizeof kEllipsis];
        cut_to_fit(m, text, new_width, tallest, cut);
        SetWindowTextA(line, cut);
        new_height = m.height(cut, new_width);
    }
    if (new_height < height) new_height = height;
    int dx = new_width - width, dy = new_height - height;
    shift(dialog, IDC_MSG_LINE1, 0, 0, dx, 0);
    shift(dialog, IDC_MSG_LINE2, 0, 0, dx, dy);
    shift(dialog, IDC_MSG_LINE3, 0, dy, dx, 0);
    shift(dialog, IDC_MSG_LINE4, 0, dy, dx, 0);
    shift(dialog, IDC_MSG_RULE, 0, 0, 0, dy);
    shift(dialog, IDOK, dx / 2, dy, 0, 0);
    shift(dialog, IDCANCEL, dx / 2, dy, 0, 0);
    int w = box.right - box.left + dx, h = box.bottom - box.top + dy;
    SetWindowPos(dialog, nullptr, box.left - dx / 2, box.top - dy / 2, w, h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

constexpr UINT kFocusDelayMs = 100;
constexpr UINT kDismissPollMs = 200;
// In dialog units: the space between two buttons, and around a caption inside its button.
constexpr int kButtonGapDlu = 4;
constexpr int kCaptionMarginDlu = 6;

int dlu_width(HWND dialog, int units) {
    RECT r = {0, 0, units, 0};
    MapDialogRect(dialog, &r);
    return r.right;
}

int caption_width(HWND button) {
    char text[64];
    GetWindowTextA(button, text, sizeof text);
    LineMeasure m(button);
    return m.dc ? m.single_width(text) : 0;
}

// The snooze buttons and OK in one row, centred under the text where it fits; the box grows
// when the captions need more room (a large font, a long "+N min").
void place_snooze_buttons(HWND dialog, uint32_t minutes) {
    HWND one = GetDlgItem(dialog, IDC_MSG_SNOOZE_ONE);
    HWND more = GetDlgItem(dialog, IDC_MSG_SNOOZE_MORE);
    char caption[32];
    snooze_button_caption(minutes, caption, sizeof caption);
    SetWindowTextA(more, caption);
    bool with_more = minutes != 1;
    int gap = dlu_width(dialog, kButtonGapDlu), margin = dlu_width(dialog, kCaptionMarginDlu);
    RECT one_r = rect_in(dialog, one), ok_r = rect_in(dialog, GetDlgItem(dialog, IDOK));
    RECT text_r = rect_in(dialog, GetDlgItem(dialog, IDC_MSG_LINE1));
    int height = one_r.bottom - one_r.top, ok_width = ok_r.right - ok_r.left;
    int one_width = caption_width(one) + 2 * margin, more_width = caption_width(more) + 2 * margin;
    if (one_width < one_r.right - one_r.left) one_width = one_r.right - one_r.left;
    if (more_width < one_width) more_width = one_width;
    int row = one_width + gap + (with_more ? more_width + gap : 0) + ok_width;
    int room = text_r.right - text_r.left;
    if (row > room) {
        RECT box = {};
        GetWindowRect(dialog, &box);
        int dx = row - room;
        SetWindowPos(dialog, nullptr, box.left - dx / 2, box.top, box.right - box.left + dx,
                     box.bottom - box.top, SWP_NOZORDER | SWP_NOACTIVATE);
        for (int id : {IDC_MSG_LINE1, IDC_MSG_LINE2, IDC_MSG_LINE3, IDC_MSG_LINE4})
            shift(dialog, id, 0, 0, dx, 0);
        room = row;
    }
    int x = text_r.left + (room - row) / 2, y = ok_r.top;
    MoveWindow(one, x, y, one_width, height, FALSE);
    x += one_width + gap;
    if (with_more) {
        MoveWindow(more, x, y, more_width, height, FALSE);
        x += more_width + gap;
        ShowWindow(more, SW_SHOW);
    }
    MoveWindow(GetDlgItem(dialog, IDOK), x, y, ok_width, ok_r.bottom - ok_r.top, FALSE);
    ShowWindow(one, SW_SHOW);
}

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
    fit_second_line(dialog, request.msg_line2);
    if (request.msg_snooze_minutes > 0) place_snooze_buttons(dialog, request.msg_snooze_minutes);
    keep_on_screen(dialog);
    if (request.msg_close_seconds > 0)
        SetTimer(dialog, IDT_MSG_AUTO_CLOSE, close_period_ms(request.msg_close_seconds), nullptr);
    // The box may open behind a window that still holds the keyboard; take it a moment later.
    SetTimer(dialog, IDT_MSG_FOCUS, kFocusDelayMs, nullptr);
    if (request.msg_dismiss) {
        SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(request.msg_dismiss));
        SetTimer(dialog, IDT_MSG_DISMISS, kDismissPollMs, nullptr);
    }
}

void on_timer(HWND dialog, UINT_PTR timer) {
    if (timer == IDT_MSG_DISMISS) {
        auto* dismiss =
            reinterpret_cast<const std::atomic<uint32_t>*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (dismiss && dismiss->load() != 0) EndDialog(dialog, kResultOk);
        return;
    }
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
        if (LOWORD(wparam) == IDC_MSG_SNOOZE_ONE) EndDialog(dialog, kResultSnoozeOne);
        if (LOWORD(wparam) == IDC_MSG_SNOOZE_MORE) EndDialog(dialog, kResultSnoozeMore);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

uint32_t plat_show_message(MessageRequest& request, bool owned_by_main_window) {
    HWND owner = owned_by_main_window ? g_main_window : nullptr;
    // show_message counts the box among the modal windows.
    INT_PTR result = DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_MESSAGE_BOX), owner,
                                     message_box_procedure, reinterpret_cast<LPARAM>(&request));
    if (result == kResultOk || result == kResultSnoozeOne || result == kResultSnoozeMore)
        return static_cast<uint32_t>(result);
    return kResultCancel;
}

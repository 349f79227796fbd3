// Cases that hold at any DPI of the desktop: e2e.cmake runs each of them in the 96 DPI prefix
// and again in one at 144 DPI. Listed in KOBU_E2E_DPI_CASES in tests/e2e/e2e.cmake.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cases_win32.h"
#include "screenshots_win32.h"

using namespace e2e;

namespace {

// The alarm window's second line, the Misc page's questions and its buttons.
enum : int {
    kMessageLine2 = 851,
    kMiscReset = 10,
    kMiscSimple = 1002,
    kTimerFont = 1027,
    kTimerView = 1500,
};

constexpr int kSizeCommands[] = {kSmallSizeCommand, kSmallSizeCommand + 1, kSmallSizeCommand + 2};
constexpr SIZE kSizesAt96[] = {{155, 120}, {480, 320}, {800, 600}};

int desktop_dpi() {
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

struct Control {
    HWND w;
    int id;
    std::string cls;
    RECT r; // in the dialog's client coordinates
};

struct ChildSearch {
    HWND parent;
    std::vector<Control> found;
};

BOOL CALLBACK collect_child(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<ChildSearch*>(lp);
    if (GetParent(w) != s->parent || !IsWindowVisible(w)) return TRUE;
    Control c{w, GetDlgCtrlID(w), class_of(w), {}};
    GetWindowRect(w, &c.r);
    MapWindowPoints(nullptr, s->parent, reinterpret_cast<POINT*>(&c.r), 2);
    s->found.push_back(c);
    return TRUE;
}

std::vector<Control> controls_of(HWND dialog) {
    ChildSearch s{dialog, {}};
    EnumChildWindows(dialog, collect_child, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

bool is_group_box(const Control& c) {
    return lstrcmpiA(c.cls.c_str(), "Button") == 0 && (style_of(c.w) & 0xF) == BS_GROUPBOX;
}

// An up-down control sits on its buddy's border, as one control.
bool spin_and_buddy(const Control& a, const Control& b) {
    auto buddy_of = [](const Control& c) {
        return lstrcmpiA(c.cls.c_str(), UPDOWN_CLASSA) == 0
                   ? reinterpret_cast<HWND>(send(c.w, UDM_GETBUDDY))
                   : nullptr;
    };
    return buddy_of(a) == b.w || buddy_of(b) == a.w;
}

bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string describe(const Control& c) {
    char text[160];
    std::string label;
    try_window_text(c.w, label);
    wsprintfA(text, "%s %d \"%.30s\" (%ld,%ld)-(%ld,%ld)", c.cls.c_str(), c.id, label.c_str(),
              c.r.left, c.r.top, c.r.right, c.r.bottom);
    return text;
}

// The message box's four text lines: its layout sets them 8 units apart at 12 units high, so
// each reaches into the next one's top, where a single line of text leaves no ink.
bool message_lines(const Control& a, const Control& b) {
    auto line = [](const Control& c) { return c.id >= 850 && c.id <= 853; };
    return line(a) && line(b);
}

// Every shown control lies inside the client area, and no two overlap; a group box only frames
// others.
void check_layout(HWND dialog, const char* what) {
    RECT client{};
    GetClientRect(dialog, &client);
    std::vector<Control> controls = controls_of(dialog);
    check(!controls.empty(), "%s shows no controls", what);
    for (const Control& c : controls) {
        if (lstrcmpiA(c.cls.c_str(), "#32770") == 0) continue; // a sheet's page
        check(c.r.left >= 0 && c.r.top >= 0 && c.r.right <= client.right &&
                  c.r.bottom <= client.bottom,
              "%s: %s lies outside the client area %ldx%ld", what, describe(c).c_str(),
              client.right, client.bottom);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& a = controls[i];
        if (is_group_box(a) || lstrcmpiA(a.cls.c_str(), "#32770") == 0) continue;
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control& b = controls[j];
            if (is_group_box(b) || lstrcmpiA(b.cls.c_str(), "#32770") == 0) continue;
            // The sheet's tab control holds the pages' area.
            if (a.id == 12320 || b.id == 12320) continue;
            if (spin_and_buddy(a, b) || message_lines(a, b)) continue;
            check(!overlap(a.r, b.r), "%s: %s overlaps %s", what, describe(a).c_str(),
                  describe(b).c_str());
        }
    }
    note("%s: %zu controls in %ldx%ld, all inside, none overlapping", what, controls.size(),
         client.right, client.bottom);
}

HWND current_page(HWND sheet) {
    return reinterpret_cast<HWND>(send(sheet, PSM_GETCURRENTPAGEHWND));
}

int at_dpi(int n) {
    return MulDiv(n, desktop_dpi(), 96);
}

// The font a control draws in: its own, read across the process, or else the font its dialog's
// template names ("MS Shell Dlg" 8 unless told) at the desktop's DPI.
HFONT control_font(HWND control, const char* face, int points) {
    DWORD_PTR own = 0;
    LOGFONTA font{};
    if (SendMessageTimeoutA(control, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 3000, &own) && own &&
        GetObjectA(reinterpret_cast<HFONT>(own), sizeof font, &font) == sizeof font)
        return CreateFontIndirectA(&font);
    return CreateFontA(-MulDiv(points, desktop_dpi(), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                       DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

// Every caption fits its control in the control's font with a little room to spare: a check box's
// or radio button's beside its box, a button's inside its border, a group box's along its frame,
// a text's within its rectangle (on its lines, where it wraps).
void check_captions(HWND dialog, const char* what, const char* face = "MS Shell Dlg 2",
                    int points = 8) {
    const int spare = at_dpi(2);
    int checked = 0;
    std::string misfits;
    for (const Control& c : controls_of(dialog)) {
        std::string text;
        if (!try_window_text(c.w, text) || text.empty()) continue;
        LONG style = style_of(c.w);
        int width = c.r.right - c.r.left, height = c.r.bottom - c.r.top;
        int room = 0;
        UINT format = DT_CALCRECT | DT_SINGLELINE;
        if (lstrcmpiA(c.cls.c_str(), "Button") == 0) {
            switch (style & 0xF) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
            case BS_3STATE:
            case BS_AUTO3STATE: room = width - at_dpi(13) - at_dpi(4); break;
            case BS_GROUPBOX: room = width - at_dpi(16); break;
            default: room = width - at_dpi(4); break; // a two-pixel border each side
            }
        } else if (lstrcmpiA(c.cls.c_str(), "Static") == 0) {
            LONG type = style & SS_TYPEMASK;
            if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT &&
                type != SS_LEFTNOWORDWRAP)
                continue;
            if (style & (SS_ENDELLIPSIS | SS_PATHELLIPSIS | SS_WORDELLIPSIS)) continue;
            if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
            room = width;
            if (type != SS_LEFTNOWORDWRAP) format = DT_CALCRECT | DT_WORDBREAK | (format & DT_NOPREFIX);
        } else {
            continue;
        }
        HFONT font = control_font(c.w, face, points);
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        RECT need = {0, 0, room, 0};
        DrawTextA(dc, text.c_str(), -1, &need, format);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        DeleteObject(font);
        bool wraps = (format & DT_WORDBREAK) != 0;
        bool fits = need.right + (wraps ? 0 : spare) <= room && (!wraps || need.bottom <= height);
        if (!fits) {
            char line[240];
            wsprintfA(line, "\n  %s needs %ldx%ld px, it has %dx%d", describe(c).c_str(),
                      need.right, need.bottom, room, height);
            misfits += line;
        }
        ++checked;
    }
    check(misfits.empty(), "%s: captions that do not fit:%s", what, misfits.c_str());
    note("%s: %d captions fit", what, checked);
}

RECT window_rect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

RECT work_area() {
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

bool within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string describe_rect(const RECT& r) {
    char text[80];
    wsprintfA(text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

// Waits for the window to be destroyed, not only hidden: a dialog hides as it ends, and until
// its loop has returned, a message posted to the window below may be taken and lost by it.
void close_with(HWND dialog, Kobu&, int id, const char* what) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    wait_until([&] { return !IsWindow(dialog); }, what);
}

// A message box of Kobu: a dialog with the message's lines and no tabs.
HWND wait_box(Kobu& k, const char* what, uint32_t extra_ms = 0) {
    HWND box = nullptr;
    wait_until(
        [&] {
            HWND d = k.find_dialog("Kobu 1.5");
            if (d && !GetDlgItem(d, 12320) && GetDlgItem(d, kMessageLine2)) box = d;
            return box != nullptr;
        },
        what, extra_ms);
    return box;
}

void close_menu(Kobu& k, HWND menu) {
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 1);
    wait_until([&] { return !k.find_window("#32768"); }, "the menu to close");
}

// Where Kobu opens a menu or popup from the keyboard while the pointer is elsewhere: the
// middle of its display area, below the strip.
POINT display_middle(HWND main) {
    RECT c = client_rect(main);
    int strip = at_dpi(kStripHeight);
    POINT p = {c.right / 2, strip + (c.bottom - strip) / 2};
    ClientToScreen(main, &p);
    return p;
}

void check_pointer_outside(HWND main) {
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT w = window_rect(main);
    check(!PtInRect(&w, cursor), "the pointer %ld,%ld lies over Kobu's window %s", cursor.x,
          cursor.y, describe_rect(w).c_str());
}

} // namespace

// The sheet's three pages, a message box, the quick-set popup, the chess clock options, Set Time
// and the About box.
E2E_CASE(dialogs_laid_out) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    note("desktop at %d DPI", desktop_dpi());

    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    const char* pages[] = {"Timer page", "Quick Set page", "Desktop page", "Sequence page",
                           "Misc page"};
    for (int i = 0; i <= kMiscPageIndex; ++i) {
        send(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        HWND page = nullptr;
        wait_until(
            [&] {
                page = current_page(sheet);
                return page && IsWindowVisible(page);
            },
            pages[i]);
        check_layout(page, pages[i]);
        check_captions(page, pages[i]);
    }
    check_layout(sheet, "options sheet");
    check_captions(sheet, "options sheet");
    HWND misc = current_page(sheet);
    PostMessageA(misc, WM_COMMAND, MAKEWPARAM(kMiscReset, BN_CLICKED),
                 reinterpret_cast<LPARAM>(item(misc, kMiscReset)));
    HWND question = wait_box(k, "the Misc page's Reset question");
    check_layout(question, "message box");
    check_captions(question, "message box");
    close_with(question, k, IDCANCEL, "the question");
    close_with(sheet, k, IDCANCEL, "the options sheet");

    post_key(main, 'Q');
    HWND popup = k.wait_window("#32770");
    check(GetDlgItem(popup, 1201) != nullptr, "the dialog that opened is not the quick-set popup");
    check_layout(popup, "quick-set popup");
    check_captions(popup, "quick-set popup", "Times New Roman", 14);
    close_with(popup, k, IDCANCEL, "the quick-set popup");

    post_command(main, kChessCommand);
    HWND chess = k.wait_dialog("Chess Clock Options");
    check_layout(chess, "chess clock options");
    check_captions(chess, "chess clock options");
    PostMessageA(chess, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    k.wait_gone(chess, "the chess clock options");

    post_key(main, 'T');
    HWND set_time = k.wait_dialog("Set Time");
    check_layout(set_time, "Set Time");
    check_captions(set_time, "Set Time");
    PostMessageA(set_time, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    k.wait_gone(set_time, "Set Time");

    post_command(main, kAboutCommand);
    HWND about = k.wait_dialog("About Kobu");
    check_layout(about, "About box");
    check_captions(about, "About box");
    PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    k.wait_gone(about, "the About box");
    k.close();
}

// The alarm window with its two snooze buttons, the longer one at its longest: every control
// inside the box and its caption fitting, at every DPI.
E2E_CASE(alarm_window_laid_out) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(settings_offset::snooze_minutes, 1440);
    k.put_file(kSettings, file.bytes());
    k.start("/s=2 g");
    k.wait_main_window();
    HWND box = wait_box(k, "the alarm window", 5000);
    check_layout(box, "alarm window");
    check_captions(box, "alarm window");
    close_with(box, k, IDOK, "the alarm window");
    k.close();
}

// The Timer page paints view 0's two colours inside the two black frames of its colour rows,
// and nowhere else.
E2E_CASE(swatches_inside_frames) {
    constexpr COLORREF kText = RGB(0, 250, 10), kBack = RGB(250, 0, 240);
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kTextColour, kText);
    file.set_u32(kBackColour, kBack);
    HWND main = start_with_settings(k, file.bytes());
    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    HWND page = show_sheet_page(sheet, 0, "the Timer page");
    std::vector<RECT> frames;
    for (const Control& c : controls_of(page))
        if (lstrcmpiA(c.cls.c_str(), "Static") == 0 &&
            (style_of(c.w) & SS_TYPEMASK) == SS_BLACKFRAME)
            frames.push_back(c.r);
    check(frames.size() == 2, "the Timer page has %zu black frames", frames.size());
    std::sort(frames.begin(), frames.end(),
              [](const RECT& a, const RECT& b) { return a.top < b.top; });
    const COLORREF colours[2] = {kText, kBack};
    RECT client = client_rect(page);
    // Until the page has painted, the screen may still show what lay there before.
    std::string outside;
    DWORD start = GetTickCount();
    for (;;) {
        Shot shot = shoot(page, client);
        int inside[2] = {0, 0};
        outside.clear();
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                for (int i = 0; i < 2; ++i) {
                    if (shot.at(x, y) != colours[i]) continue;
                    const RECT& f = frames[i];
                    if (x > f.left && x < f.right - 1 && y > f.top && y < f.bottom - 1) {
                        ++inside[i];
                    } else if (outside.empty()) {
                        char where[120];
                        wsprintfA(where, "swatch %d's colour at %d,%d lies outside its frame %s",
                                  i, x, y, describe_rect(f).c_str());
                        outside = where;
                    }
                }
        if (outside.empty() && inside[0] > 0 && inside[1] > 0) break;
        if (GetTickCount() - start > deadline_ms()) {
            save_window_picture(sheet, k.folder() + "timer-page.bmp");
            fail("%s", outside.empty() ? "a swatch is not painted" : outside.c_str());
        }
        Sleep(50);
    }
    note("frames %s and %s", describe_rect(frames[0]).c_str(), describe_rect(frames[1]).c_str());
    close_with(sheet, k, IDCANCEL, "the options sheet");
    k.close();
}

// Small, Medium and Large and the system menu's Small give their sizes at the desktop's DPI;
// the window cannot be made smaller than Small.
E2E_CASE(size_entries_follow_dpi) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    auto wait_size = [&](SIZE want, const char* what) {
        wait_until(
            [&] {
                RECT r = window_rect(main);
                return r.right - r.left == want.cx && r.bottom - r.top == want.cy;
            },
            what);
    };
    const char* names[] = {"Small", "Medium", "Large"};
    // The system keeps a window within its largest tracking size, about the screen's.
    const LONG widest = GetSystemMetrics(SM_CXMAXTRACK), tallest = GetSystemMetrics(SM_CYMAXTRACK);
    for (int i = 2; i >= 0; --i) {
        SIZE want = {std::min<LONG>(at_dpi(kSizesAt96[i].cx), widest),
                     std::min<LONG>(at_dpi(kSizesAt96[i].cy), tallest)};
        post_command(main, kSizeCommands[i]);
        wait_size(want, names[i]);
        note("%s: %ldx%ld", names[i], want.cx, want.cy);
    }
    post_command(main, kSizeCommands[1]);
    wait_size({at_dpi(480), at_dpi(320)}, "Medium again");
    PostMessageA(main, WM_SYSCOMMAND, kSmallCommand, 0);
    wait_size({at_dpi(155), at_dpi(120)}, "the system menu's Small");
    SetWindowPos(main, nullptr, 0, 0, 112, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r = window_rect(main);
    check(r.right - r.left >= at_dpi(155) && r.bottom - r.top >= at_dpi(120),
          "the window took the size %ldx%ld, below Small", r.right - r.left, r.bottom - r.top);
    check(item_visible(main, kStartButton) && item_visible(main, kResetButton),
          "Start or Reset is hidden at the smallest size");
    k.close();
}

// The width of the dark columns of a picture: text drawn on a light face.
int ink_width(const Shot& shot) {
    int left = -1, right = -1;
    for (int x = 0; x < shot.width; ++x)
        for (int y = 0; y < shot.height; ++y) {
            COLORREF c = shot.at(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 3 * 96) continue;
            if (left < 0) left = x;
            right = x;
            break;
        }
    return left < 0 ? 0 : right - left + 1;
}

// The ink width of `text` drawn in `font` on white.
int drawn_width(HFONT font, const char* text) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 80);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap), old_font = SelectObject(dc, font);
    RECT r = {0, 0, 400, 80};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Shot shot;
    shot.width = r.right;
    shot.height = r.bottom;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) shot.pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return ink_width(shot);
}

// The ink width of a strip button's caption on screen, inside its border.
int caption_width(HWND main, int id) {
    HWND button = item(main, id);
    RECT r{};
    GetClientRect(button, &r);
    MapWindowPoints(button, main, reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, -at_dpi(3), -at_dpi(3));
    return ink_width(shoot(main, r));
}

// The strip's buttons draw their captions in the user's message font at the window's DPI, not
// in the bitmap System font that a control keeps when it is given none.
E2E_CASE(strip_in_message_font) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    check(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0),
          "the message font cannot be read");
    HFONT message = CreateFontIndirectA(&metrics.lfMessageFont);
    HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    struct {
        int id;
        const char* caption;
    } buttons[] = {{kStartButton, "Start"}, {kResetButton, "Reset"}};
    for (const auto& b : buttons) {
        int want = drawn_width(message, b.caption), old = drawn_width(system, b.caption);
        check(std::abs(want - old) > 2, "\"%s\" is %d px wide in either font", b.caption, want);
        // The window may be found while it is still being drawn.
        int shown = caption_width(main, b.id);
        for (DWORD start = GetTickCount();
             std::abs(shown - want) > 1 && GetTickCount() - start < deadline_ms(); Sleep(20))
            shown = caption_width(main, b.id);
        check(std::abs(shown - want) <= 1,
              "\"%s\" shows %d px wide; it is %d in %s, %d in the System font", b.caption, shown,
              want, metrics.lfMessageFont.lfFaceName, old);
    }
    DeleteObject(message);
    note("message font %s %ld", metrics.lfMessageFont.lfFaceName, metrics.lfMessageFont.lfHeight);
    k.close();
}

// From a window in the bottom-right corner, the sheet, the chess clock options, the About box
// and the quick-set popup all open inside the work area.
E2E_CASE(windows_open_on_screen_from_corner) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    ScreenSlot slot;
    k.start();
    HWND main = k.wait_main_window();
    RECT area = work_area(), w = window_rect(main);
    int width = w.right - w.left, height = w.bottom - w.top;
    SetWindowPos(main, nullptr, area.right - width, area.bottom - height, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    wait_until([&] { return window_rect(main).right == area.right; }, "the window in the corner");

    auto check_on_screen = [&](HWND d, const char* what) {
        wait_until([&] { return within(window_rect(d), area); }, what);
        note("%s at %s", what, describe_rect(window_rect(d)).c_str());
    };
    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    check_on_screen(sheet, "the options sheet inside the work area");
    close_with(sheet, k, IDCANCEL, "the options sheet");

    post_command(main, kChessCommand);
    HWND chess = k.wait_dialog("Chess Clock Options");
    check_on_screen(chess, "the chess clock options inside the work area");
    close_with(chess, k, IDCANCEL, "the chess clock options");

    post_command(main, kAboutCommand);
    HWND about = k.wait_dialog("About Kobu");
    check_on_screen(about, "the About box inside the work area");
    close_with(about, k, IDOK, "the About box");

    post_key(main, 'Q');
    HWND popup = k.wait_window("#32770");
    check(GetDlgItem(popup, 1201) != nullptr, "the dialog that opened is not the quick-set popup");
    check_on_screen(popup, "the quick-set popup inside the work area");
    close_with(popup, k, IDCANCEL, "the quick-set popup");
    k.close();
}

// M and Q with the pointer away from Kobu open the menu and the popup at Kobu's window.
E2E_CASE(keyboard_menu_and_popup_at_window) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    ScreenSlot slot;
    k.start();
    HWND main = k.wait_main_window();
    slot.place(main);
    check_pointer_outside(main);
    POINT at = display_middle(main);

    // Another case's window taking the focus closes a menu at once: then M again.
    HWND menu = nullptr;
    for (int attempt = 0; attempt < 5 && !menu; ++attempt) {
        post_key(main, 'M');
        DWORD start = GetTickCount();
        while (!menu && GetTickCount() - start < deadline_ms() / 4) {
            HWND m = k.find_window("#32768");
            if (m && IsWindowVisible(m)) menu = m;
            else Sleep(20);
        }
    }
    check(menu != nullptr, "no context menu after M");
    RECT m = window_rect(menu);
    // Its bottom-right corner at the point; the system may flip it to the point's other side or
    // slide it up or down to keep it on the screen, but it stays beside the point.
    check((m.right == at.x || m.left == at.x) && m.top <= at.y && at.y <= m.bottom,
          "the menu %s does not open at %ld,%ld in Kobu's window", describe_rect(m).c_str(),
          at.x, at.y);
    close_menu(k, menu);

    post_key(main, 'Q');
    HWND popup = k.wait_window("#32770");
    check(GetDlgItem(popup, 1201) != nullptr, "the dialog that opened is not the quick-set popup");
    RECT p = window_rect(popup), area = work_area();
    int offset = at_dpi(50);
    LONG x = std::min(at.x - offset, area.right - (p.right - p.left));
    LONG y = std::min(at.y - offset, area.bottom - (p.bottom - p.top));
    check(p.left == std::max(x, area.left) && p.top == std::max(y, area.top),
          "the popup at %ld,%ld; expected %ld,%ld from %d px above and left of Kobu's middle",
          p.left, p.top, x, y, offset);
    close_with(popup, k, IDCANCEL, "the quick-set popup");
    k.close();
}

// Shift+F10 and the Menu key open the context menu as M does.
E2E_CASE(shift_f10_and_menu_key_open_menu) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    ScreenSlot slot;
    k.start();
    HWND main = k.wait_main_window();
    slot.place(main);
    POINT at = display_middle(main);

    post_key(main, VK_APPS);
    close_menu(k, wait_popup_menu(k, "the context menu after the Menu key"));

    // Shift+F10 as typed: the shift state travels only with real input, which goes to the
    // foreground window; the windows of the cases beside this one may take that meanwhile, so
    // the keys are typed again until a menu shows.
    INPUT keys[4] = {};
    const WORD vks[4] = {VK_SHIFT, VK_F10, VK_F10, VK_SHIFT};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = vks[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    HWND menu = nullptr;
    for (int attempt = 0; attempt < 8 && !menu; ++attempt) {
        SetForegroundWindow(main);
        DWORD start = GetTickCount();
        while (GetForegroundWindow() != main && GetTickCount() - start < deadline_ms() / 8)
            Sleep(20);
        if (GetForegroundWindow() != main) continue;
        check(SendInput(4, keys, sizeof keys[0]) == 4, "cannot type Shift+F10");
        start = GetTickCount();
        while (!menu && GetTickCount() - start < deadline_ms() / 8) {
            HWND m = k.find_window("#32768");
            if (m && IsWindowVisible(m)) menu = m;
            else Sleep(20);
        }
    }
    check(menu != nullptr, "no context menu after Shift+F10");
    note("menu at %s, Kobu's middle at %ld,%ld", describe_rect(window_rect(menu)).c_str(), at.x,
         at.y);
    close_menu(k, menu);
    k.close();
}

// A 300-character time-up text shows whole: the alarm window's second line is as large as the
// text needs in the dialog's font, and the window lies inside the work area.
E2E_CASE(long_time_up_text_shown_whole) {
    std::string text;
    for (int i = 0; text.size() < 300; ++i)
        text += "Word" + std::to_string(i % 10) + " ";
    text.resize(300);
    SettingsImage file = SettingsImage::defaults();
    file.set_text(kTimeUpText, kTextSize, text.c_str());
    start_with_settings(k, file.bytes(), "/s=1 g");
    HWND box = wait_box(k, "the alarm window", 5000);
    HWND line = item(box, kMessageLine2);
    std::string shown = item_text(box, kMessageLine2);
    bool whole = shown == text;
    check(whole || (shown.size() > 3 && shown.compare(shown.size() - 3, 3, "...") == 0 &&
                    text.compare(0, shown.size() - 3, shown, 0, shown.size() - 3) == 0),
          "the alarm window shows \"%s\"", shown.c_str());
    RECT r{};
    GetClientRect(line, &r);
    // The dialog font at this DPI, measured as the static control wraps it.
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(-MulDiv(8, desktop_dpi(), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                             DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg 2");
    HGDIOBJ old = SelectObject(dc, font);
    RECT need = {0, 0, r.right, 0};
    DrawTextA(dc, shown.c_str(), -1, &need, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    check(need.bottom <= r.bottom, "the text needs %ld px at the width %ld, the line has %ld",
          need.bottom, r.right, r.bottom);
    check(r.bottom > at_dpi(20), "the second line is one line high (%ld px)", r.bottom);
    check(within(window_rect(box), work_area()), "the alarm window %s sticks out of the screen",
          describe_rect(window_rect(box)).c_str());
    note("%s text in %ldx%ld px", whole ? "whole" : "shortened", r.right, r.bottom);
    close_with(box, k, IDOK, "the alarm window");
    k.close();
}

// A RECT in Kobu's own memory, where Windows puts the rectangle of a WM_DPICHANGED.
class RectInKobu {
  public:
    explicit RectInKobu(const Kobu& k)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, k.pid())) {
        if (!process_) fail("cannot open Kobu's process (error %lu)", GetLastError());
        at_ = VirtualAllocEx(process_, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!at_) fail("cannot place a rectangle in Kobu (error %lu)", GetLastError());
    }
    ~RectInKobu() { CloseHandle(process_); } // the memory ends with Kobu
    LPARAM put(const RECT& r) {
        SIZE_T done = 0;
        if (!WriteProcessMemory(process_, at_, &r, sizeof r, &done) || done != sizeof r)
            fail("cannot write the rectangle into Kobu (error %lu)", GetLastError());
        return reinterpret_cast<LPARAM>(at_);
    }
    RectInKobu(const RectInKobu&) = delete;
    RectInKobu& operator=(const RectInKobu&) = delete;

  private:
    HANDLE process_;
    void* at_ = nullptr;
};

// Posted messages are handled in order: once a Start and a Stop posted after it have shown, the
// message before them has been handled too.
void wait_handled(HWND main) {
    post_command(main, kStartButton);
    wait_start_caption(main, "Stop");
    post_command(main, kStartButton);
    wait_start_caption(main, "Start");
}

// Any program can post WM_DPICHANGED, with anything in it: no rectangle, a pointer to nowhere,
// a DPI that no monitor has, a rectangle that is tiny, huge or off every monitor. Kobu takes
// the message's DPI when Windows could have sent it and its monitor's otherwise, and keeps its
// window on the monitor at a usable size; a rectangle Windows could have suggested it takes as
// it is.
E2E_CASE(dpi_changed_from_other_programs) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    post_command(main, kSizeCommands[1]);
    RectInKobu remote(k);
    const int desktop = desktop_dpi();
    RECT area = work_area();
    enum Lparam { kNone, kNowhere, kGiven };
    const struct {
        const char* what;
        WORD x_dpi, y_dpi;
        Lparam lparam;
        RECT r;
        bool exact; // the rectangle is taken as it is
    } cases[] = {
        {"no rectangle", 144, 144, kNone, {}, false},
        {"no rectangle, DPI 0", 0, 0, kNone, {}, false},
        {"no rectangle, DPI 1", 1, 1, kNone, {}, false},
        {"no rectangle, DPI 10000", 10000, 10000, kNone, {}, false},
        {"a pointer to nowhere", 120, 120, kNowhere, {}, false},
        {"DPIs unlike on the two axes", 96, 192, kGiven, {40, 40, 520, 360}, true},
        {"a tiny rectangle", 96, 96, kGiven, {10, 10, 12, 12}, false},
        {"an empty, reversed rectangle", 120, 120, kGiven, {500, 500, 400, 400}, false},
        {"a huge rectangle", 96, 96, kGiven, {-50000, -50000, 50000, 50000}, false},
        {"a rectangle off every monitor", 144, 144, kGiven, {5000, 5000, 5480, 5320}, false},
        {"a usable rectangle at DPI 10000", 10000, 10000, kGiven, {60, 50, 540, 370}, true},
        {"Windows' own, back at the desktop's DPI", WORD(desktop), WORD(desktop), kGiven,
         {30, 20, 30 + at_dpi(480), 20 + at_dpi(320)}, true},
    };
    for (const auto& c : cases) {
        LPARAM lparam = c.lparam == kNone ? 0 : c.lparam == kNowhere ? 1 : remote.put(c.r);
        PostMessageA(main, 0x02E0, MAKEWPARAM(c.x_dpi, c.y_dpi), lparam);
        wait_handled(main);
        check(k.running(), "%s: Kobu ended (exit code 0x%lX)", c.what, k.exit_code());
        bool plausible = c.x_dpi == c.y_dpi && c.y_dpi >= 48 && c.y_dpi <= 768;
        int dpi = plausible ? c.y_dpi : desktop;
        RECT w = window_rect(main);
        RECT start = window_rect(item(main, kStartButton));
        check(start.bottom - start.top == MulDiv(25, dpi, 96),
              "%s: the Start button is %ld px high, not as at %d DPI", c.what,
              start.bottom - start.top, dpi);
        if (c.exact) {
            check(EqualRect(&w, &c.r), "%s: the window is at %s, not at %s", c.what,
                  describe_rect(w).c_str(), describe_rect(c.r).c_str());
        } else {
            check(within(w, area), "%s: the window %s is not inside the work area %s", c.what,
                  describe_rect(w).c_str(), describe_rect(area).c_str());
            check(w.right - w.left >= MulDiv(155, dpi, 96) &&
                      w.bottom - w.top >= MulDiv(120, dpi, 96),
                  "%s: the window %s is smaller than the smallest at %d DPI", c.what,
                  describe_rect(w).c_str(), dpi);
        }
        note("%s: window %s", c.what, describe_rect(w).c_str());
    }
    k.close();
    check_saved_placement(SettingsImage(k.file(kSettings)));
}

// The font chooser works at the screen's DPI and the setting at 96: a Cancel, then OK on the
// sheet, leaves every view's font size as it was.
E2E_CASE(font_chooser_cancel_keeps_size) {
    SettingsImage file = SettingsImage::defaults();
    const uint32_t sizes[] = {60, 59, 61, 37};
    for (int v = 0; v < 4; ++v)
        file.set_u32(kFontSize + 4 * v, sizes[v]);
    HWND main = start_with_settings(k, file.bytes());
    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    HWND timer = show_sheet_page(sheet, 0, "the Timer page");
    for (int v = 0; v < 4; ++v) {
        SendMessageA(item(timer, kTimerView), CB_SETCURSEL, v, 0);
        PostMessageA(timer, WM_COMMAND, MAKEWPARAM(kTimerView, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(item(timer, kTimerView)));
        PostMessageA(timer, WM_COMMAND, MAKEWPARAM(kTimerFont, BN_CLICKED),
                     reinterpret_cast<LPARAM>(item(timer, kTimerFont)));
        close_with(k.wait_dialog("Font"), k, IDCANCEL, "the font chooser");
    }
    close_with(sheet, k, IDOK, "the options sheet");
    k.close();
    check_settings(k.file(kSettings), file);
    note("font sizes kept through a Cancel at %d DPI", desktop_dpi());
}

// While the sheet is open, a Misc page question that closes leaves the main window disabled;
// closing the sheet enables it again.
E2E_CASE(main_window_disabled_under_sheet) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    check(!IsWindowEnabled(main), "the main window is enabled while the sheet is open");
    HWND page = show_sheet_page(sheet, kMiscPageIndex, "the Misc page");
    for (int button : {kMiscSimple, kMiscReset, kMiscSimple}) {
        PostMessageA(page, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(item(page, button)));
        HWND question = wait_box(k, "the Misc page's question");
        close_with(question, k, IDCANCEL, "the question");
        check(!IsWindowEnabled(main), "after the question of button %d the main window is enabled",
              button);
    }
    close_with(sheet, k, IDCANCEL, "the options sheet");
    wait_until([&] { return IsWindowEnabled(main) != FALSE; }, "the main window enabled again");
    k.close();
}

namespace e2e {

int take_screenshots(const std::string& folder, const char* program_dir) {
    try {
        int dpi = desktop_dpi();
        auto path = [&](const char* name) {
            return folder + name + "-" + std::to_string(dpi) + ".bmp";
        };
        std::string text = "Time is up: the tea has steeped for five minutes, take out the bag "
                           "now, or it turns bitter; then rinse the pot and put the kettle on "
                           "again for the next round.";
        {
            Kobu k("screenshots", program_dir);
            SettingsImage file = SettingsImage::defaults();
            file.set_text(kTimeUpText, kTextSize, text.c_str());
            start_with_settings(k, file.bytes(), "/s=2 g");
            HWND box = wait_box(k, "the alarm window", 5000);
            save_window_picture(box, path("alarm-window"));
            close_with(box, k, IDOK, "the alarm window");
            k.close();
        }
        Kobu k("screenshots", program_dir);
        // Views of different lengths beside the first's 1:02:05.
        SettingsImage views = SettingsImage::defaults();
        const uint32_t durations[3] = {295000, 59000, (2 * 86400 + 3 * 3600) * 1000};
        for (int v = 1; v < 4; ++v) views.set_u32(kViewDuration + 4 * v, durations[v - 1]);
        views.set_u32(kDayView, 1);
        HWND main = start_with_settings(k, views.bytes());
        post_command(main, kSizeCommands[1]);
        type_time(main, 0, 1, 2, 5);
        press_reset(main);
        save_window_picture(main, path("main-window"));
        const char* sizes[] = {"small", "medium"};
        for (int size = 0; size < 2; ++size) {
            post_command(main, kSizeCommands[size]);
            for (int shown : {1, 2, 4}) {
                post_command(main, kSingleCommand + shown - 1);
                std::string name = std::string("views-") + sizes[size] + "-" +
                                   std::to_string(shown);
                save_window_picture(main, path(name.c_str()));
            }
        }
        post_command(main, kSingleCommand);
        post_command(main, kSizeCommands[1]);

        post_command(main, kOptionsCommand);
        HWND sheet = wait_options_sheet(k);
        const char* pages[] = {"sheet-timer", "sheet-quick-set", "sheet-desktop", "sheet-sequence",
                               "sheet-misc"};
        for (int i = 0; i <= kMiscPageIndex; ++i) {
            show_sheet_page(sheet, i, pages[i]);
            save_window_picture(sheet, path(pages[i]));
        }
        close_with(sheet, k, IDCANCEL, "the options sheet");

        post_command(main, kChessCommand);
        HWND chess = k.wait_dialog("Chess Clock Options");
        save_window_picture(chess, path("chess-options"));
        close_with(chess, k, IDCANCEL, "the chess clock options");

        post_command(main, kAboutCommand);
        HWND about = k.wait_dialog("About Kobu");
        save_window_picture(about, path("about"));
        close_with(about, k, IDOK, "the About box");
        k.close();
    } catch (const CaseFailed& f) {
        std::printf("FAIL screenshots: %s\n", f.message.c_str());
        return 1;
    }
    return 0;
}

} // namespace e2e

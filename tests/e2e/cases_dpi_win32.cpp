// Cases that hold at any DPI of the desktop: e2e.cmake runs each of them in the 96 DPI prefix
// and again in one at 144 DPI. Listed in KOBU_E2E_DPI_CASES in tests/e2e/e2e.cmake.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

enum : int {
    kOptionsCommand = 1006,
    kAboutCommand = 1008,
    kChessCommand = 2018,
};

LRESULT send(HWND w, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(w, message, wparam, lparam, SMTO_ABORTIFHUNG, 3000, &result))
        fail("window %p does not answer message 0x%X", static_cast<void*>(w), message);
    return static_cast<LRESULT>(result);
}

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

// Every shown control lies inside the client area, and no two overlap; a group box only frames
// others. `skip` names a page's parent sheet controls that are checked with the sheet instead.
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
            if (spin_and_buddy(a, b)) continue;
            check(!overlap(a.r, b.r), "%s: %s overlaps %s", what, describe(a).c_str(),
                  describe(b).c_str());
        }
    }
    note("%s: %zu controls in %ldx%ld, all inside, none overlapping", what, controls.size(),
         client.right, client.bottom);
}

HWND find_sheet(Kobu& k) {
    HWND sheet = nullptr;
    wait_until(
        [&] {
            HWND d = k.find_dialog("Kobu 1.5");
            if (d && GetDlgItem(d, 12320)) sheet = d;
            return sheet != nullptr;
        },
        "the options sheet");
    return sheet;
}

HWND current_page(HWND sheet) {
    return reinterpret_cast<HWND>(send(sheet, PSM_GETCURRENTPAGEHWND));
}

} // namespace

// The sheet's three pages, the chess clock options and the About box.
E2E_CASE(dialogs_laid_out) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    note("desktop at %d DPI", desktop_dpi());

    post_command(main, kOptionsCommand);
    HWND sheet = find_sheet(k);
    const char* pages[] = {"Timer page", "Quick Set page", "Misc page"};
    for (int i = 0; i < 3; ++i) {
        send(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        HWND page = nullptr;
        wait_until(
            [&] {
                page = current_page(sheet);
                return page && IsWindowVisible(page);
            },
            pages[i]);
        check_layout(page, pages[i]);
    }
    check_layout(sheet, "options sheet");
    PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    k.wait_gone(sheet, "the options sheet");

    post_command(main, kChessCommand);
    HWND chess = k.wait_dialog("Chess Clock Options");
    check_layout(chess, "chess clock options");
    PostMessageA(chess, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    k.wait_gone(chess, "the chess clock options");

    post_command(main, kAboutCommand);
    HWND about = k.wait_dialog("About Kobu");
    check_layout(about, "About box");
    PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    k.wait_gone(about, "the About box");
    k.close();
}

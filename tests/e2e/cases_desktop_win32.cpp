// Cases of Kobu on a modern desktop: the tooltip window across many openings of the dialogs;
// listed in KOBU_E2E_CASES_DESKTOP in tests/e2e/e2e.cmake.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "cases_win32.h"

using namespace e2e;

namespace {

struct TooltipSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK match_tooltip(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<TooltipSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->pid || lstrcmpiA(class_of(w).c_str(), TOOLTIPS_CLASSA) != 0) return TRUE;
    s->found = w;
    return FALSE;
}

// The tools in Kobu's one tooltip window.
int tool_count(const Kobu& k) {
    TooltipSearch s{k.pid(), nullptr};
    EnumWindows(match_tooltip, reinterpret_cast<LPARAM>(&s));
    check(s.found != nullptr, "Kobu has no tooltip window");
    return static_cast<int>(send(s.found, TTM_GETTOOLCOUNT));
}

void open_and_close(Kobu& k, HWND main, int command, const char* caption, int closing_id) {
    post_command(main, command);
    HWND dialog = k.wait_dialog(caption);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(closing_id, BN_CLICKED), 0);
    k.wait_gone(dialog, caption);
}

} // namespace

// Each opening adds the dialog's tools; its closing must take them out again, or the one
// tooltip window grows by a few kilobytes at every opening.
E2E_CASE(tooltips_do_not_pile_up) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    struct Dialog {
        int command;
        const char* caption;
        int closing_id;
    };
    const Dialog dialogs[] = {
        {kChessCommand, "Chess Clock Options", IDCANCEL},
        {kAboutCommand, "About Kobu", IDOK},
    };
    for (const Dialog& d : dialogs) {
        open_and_close(k, main, d.command, d.caption, d.closing_id);
        int after_one = tool_count(k);
        for (int i = 1; i < 20; ++i)
            open_and_close(k, main, d.command, d.caption, d.closing_id);
        int after_twenty = tool_count(k);
        check(after_twenty == after_one, "%s: %d tools after 20 openings, %d after one",
              d.caption, after_twenty, after_one);
    }
    k.close();
}

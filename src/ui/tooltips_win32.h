// The program's single tooltip window and the tips of every window's controls.
#pragma once

#include <windows.h>

#include <cstddef>

struct Tip {
    int id;
    const char* text;
};

// TOOLINFO up to its lParam, the layout that common controls 4.70 and later all accept.
constexpr UINT kToolInfoSize = 44;

// Made once the main window shows, with no owner: an owned popup would stop the main window
// from becoming top-most.
void create_tooltip_window();
// That window; null before it is made.
HWND tooltip_window();
// Gives one control of `dialog` a tooltip in the program's single tooltip window.
void add_tooltip(HWND dialog, int control_id, const char* text);
void add_tooltips(HWND dialog, const Tip* tips, size_t count);
template <size_t N> void add_tooltips(HWND dialog, const Tip (&tips)[N]) {
    add_tooltips(dialog, tips, N);
}
// Whether the control has its tooltip already (a page that is shown again keeps its tips).
bool has_tooltip(HWND dialog, int control_id);
// Takes every control of `dialog` out of the tooltip window again, as the dialog is destroyed:
// the tools of destroyed controls would pile up at every opening, and a later window given a
// recycled handle would show a stale tip.
void remove_tooltips(HWND dialog);

/*
 * Gives each view of the display a tool in the shared tooltip window and supplies its text on
 * demand. add_view_tips registers the tools once with empty rectangles, and place_view_tips then
 * moves them to where the views are. The tooltip asks for text through on_view_tip_notify, which
 * finds the view from the tool id.
 */
#include "ui/view_tips_win32.h"

#include <commctrl.h>

#include "core/app_state.h"
#include "engine/count_until.h"
#include "ui/accessible.h"
#include "ui/tooltips_win32.h"

namespace {

// Tool ids of the views' tips: far from any control's window handle used as an id.
constexpr UINT_PTR kFirstViewTip = 0x7B00;
constexpr uint32_t kTipTextSize = 96;

// The rectangles last sent to the tooltip, so that unchanged ones cost no message.
RECT g_placed[kViewCount];
bool g_added = false;

TOOLINFOA view_tool(HWND main_window, uint32_t v) {
    TOOLINFOA info = {};
    info.cbSize = kToolInfoSize;
    info.hwnd = main_window;
    info.uId = kFirstViewTip + v;
    return info;
}

} // namespace

void add_view_tips(HWND main_window) {
    HWND tips = tooltip_window();
    // Without a tooltip window nothing is marked as added, so a later call can still succeed.
    if (!tips || g_added) return;
    for (uint32_t v = 0; v < kViewCount; ++v) {
        TOOLINFOA info = view_tool(main_window, v);
        info.uFlags = TTF_SUBCLASS;
        info.lpszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        g_placed[v] = RECT{};
    }
    g_added = true;
    place_view_tips(main_window);
}

void place_view_tips(HWND main_window) {
    HWND tips = tooltip_window();
    if (!tips || !g_added) return;
    uint32_t shown = accessible_child_count();
    for (uint32_t v = 0; v < kViewCount; ++v) {
        // Children are numbered from 1, views from 0. A view not shown gets an empty rectangle,
        // which the mouse cannot hit.
        Rect r = v < shown ? accessible_child_rect(v + 1) : Rect{};
        RECT place = {r.left, r.top, r.right, r.bottom};
        if (EqualRect(&place, &g_placed[v])) continue;
        g_placed[v] = place;
        TOOLINFOA info = view_tool(main_window, v);
        info.rect = place;
        SendMessageA(tips, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

bool on_view_tip_notify(LPARAM lparam) {
    auto* header = reinterpret_cast<NMHDR*>(lparam);
    if (!header || header->code != TTN_GETDISPINFOA || header->idFrom < kFirstViewTip ||
        header->idFrom >= kFirstViewTip + kViewCount)
        return false;
    // Static because the tooltip reads the text after this function has returned.
    static char text[kTipTextSize];
    compose_until_tip(static_cast<uint32_t>(header->idFrom - kFirstViewTip), text, sizeof text);
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lparam);
    info->lpszText = text;
    return true;
}

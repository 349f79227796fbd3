#include "ui/high_contrast.h"

#include "core/settings_block.h"

namespace {

// The main thread sets and reads these, at a change of theme and while painting.
bool g_on = false;
SystemColours g_system{};

}  // namespace

uint32_t view_dividers(uint32_t shown, uint32_t w, uint32_t h, Rect lines[kMostDividers]) {
    if (!g_on || shown < 2 || shown > 4) return 0;
    uint32_t count = 0;
    int W = static_cast<int>(w), H = static_cast<int>(h);
    // Every view right of another begins at a boundary; the grid's lower row adds one more.
    for (uint32_t v = 1; v < shown; ++v) {
        Rect r = view_rect(v, shown, w, h);
        if (r.left > 0 && r.top == 0) lines[count++] = {r.left, 0, r.left + 1, H};
    }
    if (shown == 4) lines[count++] = {0, H / 2, W, H / 2 + 1};
    return count;
}

uint32_t divider_colour() { return g_system.window_text; }

void set_high_contrast(bool on, const SystemColours& colours) {
    g_on = on;
    g_system = colours;
}

bool high_contrast_on() { return g_on; }

ViewColours high_contrast_view_colours(bool inverted) {
    return inverted ? ViewColours{g_system.highlight, g_system.highlight_text}
                    : ViewColours{g_system.window, g_system.window_text};
}

ViewColours marker_colours(uint32_t v) {
    if (g_on) return {g_system.highlight, g_system.highlight_text};
    return view_colours(v);
}

ChessBarColours chess_bar_colours() {
    if (g_on) return {g_system.window_text, g_system.window_text, g_system.window};
    uint32_t text = ld(g_settings.text_colour[0]);
    return {text, text, ld(g_settings.back_colour[0])};
}

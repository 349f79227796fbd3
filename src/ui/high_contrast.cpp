#include "ui/high_contrast.h"

#include "core/settings_block.h"

namespace {

// The main thread sets and reads these, at a change of theme and while painting.
bool g_on = false;
SystemColours g_system{};

}  // namespace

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

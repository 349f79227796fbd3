// While a high-contrast theme is on, the display is drawn in the system's colours instead of
// the views' own: window background and text, and the highlight pair for the current view's
// marker and for the inverted phases of a flashing alarm. The stored colours never change, so
// the user's come back as the theme goes.
#pragma once

#include <cstdint>

#include "ui/layout.h"

struct SystemColours {
    uint32_t window, window_text, highlight, highlight_text;
};

// The main window tells the theme when it is created and whenever the system changes it.
void set_high_contrast(bool on, const SystemColours& colours);
bool high_contrast_on();

// The view's colours under high contrast (view_colours gives them while it is on).
ViewColours high_contrast_view_colours(bool inverted);
// The "*" that marks the current view: in the view's own colours, or the highlight pair.
ViewColours marker_colours(uint32_t v);
// The chess bar: filled with `fill`, the names and the arrow in `text` on `text_back`.
struct ChessBarColours {
    uint32_t fill, text, text_back;
};
ChessBarColours chess_bar_colours();

// Under high contrast every view has the same colours, so the views of a display of w x h run
// together: one-pixel lines in the window-text colour part them, the first column or row of the
// view right of or below each boundary. Gives how many it wrote to `lines` (at most 3); none
// with one view or without high contrast.
constexpr uint32_t kMostDividers = 3;
uint32_t view_dividers(uint32_t shown, uint32_t w, uint32_t h, Rect lines[kMostDividers]);
uint32_t divider_colour();

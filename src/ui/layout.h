// The display's arithmetic: strip, time boxes, view rectangles, font heights and colours.
#pragma once

#include <cstdint>

struct Rect {
    int left, top, right, bottom;
};

constexpr uint32_t kStripHeight = 60;
constexpr uint32_t kNoMarker = 5;

struct TimeBoxPlaces {
    bool days_shown;
    int box_width;
    int box_left[4];   // days, hours, minutes, seconds (days meaningless when hidden)
    int spin_left[4];
};

TimeBoxPlaces time_box_places(uint32_t display_width);
// 0 or 60: the strip hides only while a view is active with "Hide Buttons" on.
uint32_t strip_height();
// Where the bitmap goes: like the strip, but a signalled alarm also counts.
uint32_t blit_offset();
// View v's rectangle in a display of w x h with `shown` views (1..4).
Rect view_rect(uint32_t v, uint32_t shown, uint32_t w, uint32_t h);
uint32_t font_height(uint32_t mode, uint32_t size, uint32_t weight, uint32_t w, uint32_t h,
                     uint32_t extra_views);
// Swapped colours in the odd alarm phases, when the view flashes.
bool view_inverted(uint32_t v);
struct ViewColours {
    uint32_t area, text;
};
ViewColours view_colours(uint32_t v);
bool marker_shown(uint32_t marker, uint32_t w, uint32_t h);

void layout_display();
void update_control_strip();
// Makes the view under client point (x, y) current; true when it changed.
bool select_view_at(uint32_t x, uint32_t y);

// The display's arithmetic: strip, time boxes, view rectangles, font heights and colours.
#pragma once

#include <cstdint>

struct Rect {
    int left, top, right, bottom;
};

// Every pixel measure below is the one at kBaseDpi; the window's DPI scales it.
constexpr uint32_t kBaseDpi = 96;
constexpr uint32_t kStripHeight = 60;
constexpr uint32_t kNoMarker = 5;
constexpr uint32_t kMarkerSize = 20;
constexpr uint32_t kChessFontHeight = 40;
// A view lower than this gets a font of 1.5 times its height, whatever the size setting.
constexpr uint32_t kFixedFontThreshold = 100;
// text_size_mode "Use Font Size": font_size is the cell height itself.
constexpr uint32_t kUseFontSize = 2;

// n pixels at kBaseDpi, at `dpi` (rounded to the nearest pixel; negative n too).
constexpr int scale_px(int n, uint32_t dpi) {
    int64_t scaled = static_cast<int64_t>(n) * dpi;
    return static_cast<int>((scaled + (scaled < 0 ? -48 : 48)) / static_cast<int64_t>(kBaseDpi));
}
// The main window's DPI, kBaseDpi until the window says otherwise; an unusable value (0 or
// beyond 8 times the base) leaves it at the base.
uint32_t layout_dpi();
void set_layout_dpi(uint32_t dpi);
// The strip's height at the window's DPI, whether or not it shows.
uint32_t strip_pixels();

// The smallest outer size of the main window: the "Small" size, at which Start, Reset and one
// view's digits still show.
struct Size {
    int width, height;
};
Size main_window_size(uint32_t size_index, uint32_t dpi); // 0 Small, 1 Medium, 2 Large
Size minimum_window_size(uint32_t dpi);

// r moved (not resized, unless larger) so that it lies inside `area`; unchanged when it does.
Rect fit_inside(Rect r, Rect area);

// WM_DPICHANGED can come from any program, with anything in it. The DPI it carries, when
// Windows could have sent it (both axes alike, within what monitors have); otherwise 0, and
// the window takes its monitor's.
uint32_t plausible_dpi(uint32_t x_dpi, uint32_t y_dpi);
// Where the main window goes at a change of DPI. The suggested rectangle, when there is one that
// Windows could have suggested: at least the smallest window, at most twice the monitor, on the
// monitor. Otherwise the window's own rectangle scaled to the new DPI, at the suggested place
// (or its own), within the smallest size and the work area and kept inside the work area.
// `monitor` and `work_area` are those of the monitor nearest to the suggestion (or the window).
Rect window_after_dpi_change(const Rect* suggested, Rect current, uint32_t old_dpi,
                             uint32_t new_dpi, Rect monitor, Rect work_area);

// The room of a unit letter right of its spinner, at kBaseDpi.
constexpr int kUnitRoom = 12;

struct TimeBoxPlaces {
    bool days_shown;
    int box_width;
    int box_left[4];   // days, hours, minutes, seconds (days meaningless when hidden)
    int spin_left[4];
    // The letters "d", "h", "m", "s": only where every shown box's letter fits in the width, the
    // next box moved right to make room; otherwise none, and the boxes where they were.
    bool units_shown;
    int unit_left[4];
};

TimeBoxPlaces time_box_places(uint32_t display_width, uint32_t dpi = kBaseDpi);
// 0 or kStripHeight at the window's DPI: the strip hides only while a view is active with
// "Hide Buttons" on.
uint32_t strip_height();
// Where the bitmap goes: like the strip, but a signalled alarm also counts.
uint32_t blit_offset();
// View v's rectangle in a display of w x h with `shown` views (1..4).
Rect view_rect(uint32_t v, uint32_t shown, uint32_t w, uint32_t h);
// View v's rectangle in the client area, where the display is copied to; empty for a view not
// shown.
Rect view_display_rect(uint32_t v);
// The cell height that the size setting gives a view of w x h with a text of `weight`, before
// its text is fitted (view_fonts.h); "Use Font Size" gives `size` as a height at kBaseDpi.
uint32_t font_height(uint32_t mode, uint32_t size, uint32_t weight, uint32_t w, uint32_t h,
                     uint32_t dpi = kBaseDpi);
// Swapped colours in the odd alarm phases, when the view flashes.
bool view_inverted(uint32_t v);
struct ViewColours {
    uint32_t area, text;
};
constexpr uint32_t kWarningRed = 0x000000FF; // a COLORREF
// A chess clock in its low-time warning has red digits.
ViewColours view_colours(uint32_t v);
bool marker_shown(uint32_t marker, uint32_t w, uint32_t h, uint32_t dpi = kBaseDpi);

// The strip's five buttons keep fixed places: Start, Reset, Options, Help, About. A button that
// does not lie wholly inside the client width is hidden, so that no focus goes out of sight.
constexpr uint32_t kStripButtonCount = 5;
struct StripButton {
    uint32_t id;
    int x, y, width, height; // at kBaseDpi
};
extern const StripButton kStripButtons[kStripButtonCount];
Rect strip_button_rect(const StripButton& button, uint32_t dpi);
bool strip_button_fits(const StripButton& button, uint32_t client_width, uint32_t dpi);

void layout_display();
void update_control_strip();
// Makes the view under client point (x, y) current; true when it changed.
bool select_view_at(uint32_t x, uint32_t y);

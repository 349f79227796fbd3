// The cell heights of the views' fonts: each view's own share of the display, capped where its
// text would no longer fit, and one height for all the views that scale.
#pragma once

#include <cstdint>

#include "ui/layout.h"

// The text may be no wider than this share of its view, the font's cell no taller than that.
constexpr uint32_t kFitWidthPercent = 90;
constexpr uint32_t kFitHeightPercent = 80;
// In a view lower than kFixedFontThreshold the cell may overhang, as the size rule of a low
// display makes it do: the digits, about 60 % of the cell, still fill the view.
constexpr uint32_t kLowFitHeightPercent = 150;
// Below this cell height (at kBaseDpi) a fitted text is no longer read: it stays at this height,
// centred and clipped to its view, unless the size setting asks for less.
constexpr uint32_t kReadableHeight = 12;

struct ViewText {
    const char* text;
    uint32_t weight;
};

// `text` with every digit replaced by `digit`: what the font is measured on, so that the height
// stays while the seconds change.
void digit_pattern(const char* text, char digit, char* out, uint32_t cap);

// The tallest cell that a view of `view_height` takes.
uint32_t tallest_cell(uint32_t view_height, uint32_t dpi);
// The largest cell height, at most `want` and `tallest`, at which `text` in `face` is no wider
// than kFitWidthPercent of `w`; never below a readable height unless `want` is.
uint32_t fitted_height(const char* face, const char* text, uint32_t want, uint32_t w,
                       uint32_t tallest, uint32_t dpi);
// Fits are kept from paint to paint; this forgets them (for tests that change the font's widths).
void forget_fitted_heights();

// The heights for the `shown` views (1..4) of a display of w x h, into heights[0..shown-1].
// Views with "Use Font Size" keep their fixed height; the others all take the smallest of their
// fitted heights.
void view_font_heights(const ViewText* views, uint32_t shown, uint32_t w, uint32_t h,
                       uint32_t dpi, uint32_t* heights);

// The cell height of a view's name above its digits: a quarter of the digits' cell, at least
// 8 points at `dpi`; 0 when the view is less than four times that tall and shows no name.
uint32_t view_name_height(uint32_t digits_height, uint32_t view_height, uint32_t dpi);

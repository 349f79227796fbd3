// Where the chess bar's texts go: the left player's name, the arrow, the move number and the
// right player's name side by side, never over each other at any width or DPI.
#pragma once

#include <cstdint>

#include "ui/layout.h"

struct ChessBarLayout {
    uint32_t font_height;            // one height for all four texts
    Rect left, arrow, number, right; // `number` is empty when there is no number
};

// The bar of `width` x `bar_height` in the face `face`. The arrow is centred, the number right
// of it, both whole; the names share what is left and are drawn centred in their rectangles, cut
// short with an ellipsis where they are wider. Where even one letter of each name and its ellipsis
// would not fit beside them at the bar's font, the font is made smaller until they do.
ChessBarLayout chess_bar_layout(uint32_t width, uint32_t bar_height, uint32_t dpi, const char* face,
                                const char* left, const char* arrow, const char* number,
                                const char* right);

#include "ui/chess_bar.h"

#include <algorithm>

#include "platform/platform.h"

namespace {

constexpr uint32_t kSmallestHeight = 8; // at kBaseDpi
constexpr int kMostShrinks = 16;

int text_width(const char* face, uint32_t height, const char* text) {
    return text && *text ? static_cast<int>(plat_text_width(face, height, text)) : 0;
}

// The least a name may be given: all of it, or its first letter and the ellipsis.
int least_name_width(const char* face, uint32_t height, const char* name) {
    if (!name || !*name) return 0;
    char shortest[5] = {name[0], '.', '.', '.', 0};
    return std::min(text_width(face, height, name), text_width(face, height, shortest));
}

} // namespace

ChessBarLayout chess_bar_layout(uint32_t width, uint32_t bar_height, uint32_t dpi, const char* face,
                                const char* left, const char* arrow, const char* number,
                                const char* right) {
    int w = static_cast<int>(width), bar = static_cast<int>(bar_height);
    uint32_t height = static_cast<uint32_t>(scale_px(static_cast<int>(kChessFontHeight), dpi));
    uint32_t smallest = static_cast<uint32_t>(scale_px(static_cast<int>(kSmallestHeight), dpi));
    int a = 0, n = 0, gap = 0;
    for (int i = 0; i < kMostShrinks; ++i) {
        a = text_width(face, height, arrow);
        n = text_width(face, height, number);
        gap = static_cast<int>(height / 4);
        // The arrow is centred, so each half beside it needs room for its side's texts.
        int half = std::max(least_name_width(face, height, left) + 2 * gap,
                            least_name_width(face, height, right) + (n ? n + gap : 0) + 2 * gap);
        int need = 2 * half + a + 2;
        if (need <= w || height <= smallest) break;
        uint32_t smaller = static_cast<uint32_t>(static_cast<int64_t>(height) * w / need);
        height = std::max(smallest, std::min(smaller, height - 1));
    }
    ChessBarLayout out{};
    out.font_height = height;
    // The arrow keeps its place as the move number grows.
    int middle_left = std::max(0, (w - a) / 2);
    out.arrow = {middle_left, 0, middle_left + a, bar};
    if (n) out.number = {out.arrow.right + gap, 0, out.arrow.right + gap + n, bar};
    int middle_right = n ? out.number.right : out.arrow.right;
    out.left = {gap, 0, std::max(gap, middle_left - gap), bar};
    out.right = {std::min(w - gap, middle_right + gap), 0, w - gap, bar};
    return out;
}

#include "ui/view_fonts.h"

#include <algorithm>
#include <cstring>

#include "core/app_state.h"
#include "core/text_util.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t kFaceChars = 32; // a face name's longest, with its terminator
constexpr uint32_t kTextChars = 64;
// Widths are not quite proportional to the height (hinting): the first guess is stepped
// towards the largest height that fits, a few steps at most.
constexpr int kMostSteps = 12;

uint32_t px(uint32_t n, uint32_t dpi) {
    return static_cast<uint32_t>(scale_px(static_cast<int>(n), dpi));
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The digit drawn widest in the font; the first of equals.
char widest_digit(const char* face, uint32_t height) {
    char widest = '0';
    uint32_t most = 0;
    for (char d = '0'; d <= '9'; ++d) {
        const char one[2] = {d, 0};
        uint32_t width = plat_text_width(face, height, one);
        if (width > most) {
            most = width;
            widest = d;
        }
    }
    return widest;
}

// The largest height, at most `top`, at which `pattern` is no wider than `room`.
uint32_t fit_width(const char* face, const char* pattern, uint32_t top, uint32_t room) {
    uint32_t width = plat_text_width(face, top, pattern);
    if (width <= room) return top;
    uint32_t height = static_cast<uint32_t>(static_cast<uint64_t>(top) * room / width);
    for (int i = 0; i < kMostSteps && height + 1 < top &&
                    plat_text_width(face, height + 1, pattern) <= room;
         ++i)
        ++height;
    for (int i = 0; i < kMostSteps && height > 1 && plat_text_width(face, height, pattern) > room;
         ++i)
        --height;
    return height;
}

uint32_t measure_fit(const char* face, const char* text, uint32_t want, uint32_t w,
                     uint32_t tallest, uint32_t dpi) {
    uint32_t height = std::min(want, tallest);
    if (height == 0) return 0;
    bool digits = false;
    for (const char* c = text; *c && !digits; ++c) digits = is_digit(*c);
    uint32_t room = static_cast<uint32_t>(static_cast<uint64_t>(w) * kFitWidthPercent / 100);
    // Which digit is widest may change with the height: measured again at the height found.
    char digit = 0;
    for (int round = 0; round < 3; ++round) {
        char widest = digits ? widest_digit(face, height) : '0';
        if (widest == digit) break;
        digit = widest;
        char pattern[kTextChars];
        digit_pattern(text, digit, pattern, sizeof pattern);
        height = fit_width(face, pattern, height, room);
    }
    uint32_t readable = std::min(want, px(kReadableHeight, dpi));
    return std::max(height, readable);
}

// The last fits, so that a paint measures only when a view's pattern, size or rectangle
// changed. Painting is the main thread's alone.
struct FitMemo {
    bool used;
    char face[kFaceChars];
    char shape[kTextChars]; // the text with every digit a '0'
    uint32_t want, w, tallest, dpi, height;
};
FitMemo g_memo[8];
uint32_t g_next_memo = 0;

} // namespace

void forget_fitted_heights() {
    for (FitMemo& m : g_memo) m.used = false;
    g_next_memo = 0;
}

void digit_pattern(const char* text, char digit, char* out, uint32_t cap) {
    if (cap == 0) return;
    uint32_t i = 0;
    for (; text[i] && i + 1 < cap; ++i) out[i] = is_digit(text[i]) ? digit : text[i];
    out[i] = 0;
}

uint32_t tallest_cell(uint32_t view_height, uint32_t dpi) {
    uint64_t h = view_height;
    bool low = view_height < px(kFixedFontThreshold, dpi);
    return static_cast<uint32_t>(h * (low ? kLowFitHeightPercent : kFitHeightPercent) / 100);
}

uint32_t fitted_height(const char* face_field, const char* text, uint32_t want, uint32_t w,
                       uint32_t tallest, uint32_t dpi) {
    char face[kFaceChars], shape[kTextChars];
    copy_text(face, sizeof face, face_field);
    digit_pattern(text, '0', shape, sizeof shape);
    for (const FitMemo& m : g_memo)
        if (m.used && m.want == want && m.w == w && m.tallest == tallest && m.dpi == dpi &&
            std::strcmp(m.face, face) == 0 && std::strcmp(m.shape, shape) == 0)
            return m.height;
    FitMemo& m = g_memo[g_next_memo];
    g_next_memo = (g_next_memo + 1) % (sizeof g_memo / sizeof g_memo[0]);
    m.used = true;
    std::memcpy(m.face, face, sizeof face);
    std::memcpy(m.shape, shape, sizeof shape);
    m.want = want;
    m.w = w;
    m.tallest = tallest;
    m.dpi = dpi;
    m.height = measure_fit(face, text, want, w, tallest, dpi);
    return m.height;
}

void view_font_heights(const ViewText* views, uint32_t shown, uint32_t w, uint32_t h,
                       uint32_t dpi, uint32_t* heights) {
    shown = std::clamp<uint32_t>(shown, 1, kViewCount);
    uint32_t modes[kViewCount];
    uint32_t common = UINT32_MAX;
    for (uint32_t v = 0; v < shown; ++v) {
        Rect r = view_rect(v, shown, w, h);
        uint32_t vw = static_cast<uint32_t>(r.right - r.left);
        uint32_t vh = static_cast<uint32_t>(r.bottom - r.top);
        // A low display keeps its rule, one and a half times the display's own height; the fit,
        // not the weight, keeps each text inside its view: the weight would make a long count's
        // digits smaller than its view allows.
        bool low = h < px(kFixedFontThreshold, dpi);
        uint32_t weight = low ? 0 : views[v].weight;
        modes[v] = ld(g_settings.text_size_mode[v]);
        heights[v] = font_height(modes[v], ld(g_settings.font_size[v]), weight, vw, low ? h : vh,
                                 dpi);
        if (modes[v] == kUseFontSize) continue;
        heights[v] = fitted_height(g_settings.font_face[v], views[v].text, heights[v], vw,
                                   tallest_cell(vh, dpi), dpi);
        common = std::min(common, heights[v]);
    }
    // Side by side, counts of different lengths and the two chess clocks look alike.
    for (uint32_t v = 0; v < shown; ++v)
        if (modes[v] != kUseFontSize) heights[v] = common;
}

uint32_t view_name_height(uint32_t digits_height, uint32_t view_height, uint32_t dpi) {
    constexpr uint32_t kLeastPoints = 8, kPointsPerInch = 72;
    uint32_t least = (kLeastPoints * dpi + kPointsPerInch - 1) / kPointsPerInch;
    uint32_t height = digits_height / 4 > least ? digits_height / 4 : least;
    return view_height / 4 >= height ? height : 0;
}

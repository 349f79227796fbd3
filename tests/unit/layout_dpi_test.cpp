// The layout at 144 and 192 DPI: every measure of the 96 DPI layout, one and a half and two
// times as large.
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "fake/platform_fake.h"
#include "resources/ids_main_window.h"
#include "ui/layout.h"
#include "ui/quick_set.h"

namespace {

// The DPI is set through a function and not by the fake, so TearDown puts the base back for
// whichever test runs next.
class LayoutDpiTest : public ::testing::Test {
  protected:
    void SetUp() override { fake_reset(); }
    void TearDown() override { set_layout_dpi(kBaseDpi); }
};

// The arrays run days, hours, minutes, seconds. Where days is false, entry 0 is a filler that the
// loop skips.
struct DpiBoxCase {
    uint32_t dpi, width;
    bool days;
    int box_width, box[4], spin[4];
};

// The 96 DPI table's widths 300, 400 and 210 (and 400 at 192), scaled: the same places, each
// step rounded to the nearest pixel.
const DpiBoxCase kDpiBoxCases[] = {
    {144, 450, true, 89, {5, 115, 225, 335}, {91, 201, 311, 421}},
    {144, 600, true, 120, {5, 146, 287, 428}, {122, 263, 404, 545}},
    {144, 315, false, 82, {0, 5, 108, 211}, {0, 84, 187, 290}},
    {192, 600, true, 120, {6, 154, 302, 450}, {122, 270, 418, 566}},
    {192, 800, true, 160, {6, 194, 382, 570}, {162, 350, 538, 726}},
    {192, 420, false, 110, {0, 6, 144, 282}, {0, 112, 250, 388}},
};

// Each measure is rounded by itself. At 144 DPI and width 600 the first box is at 3 * 1.5 = 4.5,
// so 5, and the next is 94 * 1.5 = 141 further, at 146. The spinner overlaps its box by 2 * 1.5 =
// 3 pixels: 5 + 120 - 3 = 122.
TEST_F(LayoutDpiTest, TimeBoxesScaleWithTheDpi) {
    static constexpr uint32_t kIds[4] = {IDC_DAYS, IDC_HOURS, IDC_MINUTES, IDC_SECONDS};
    for (const DpiBoxCase& c : kDpiBoxCases) {
        fake_reset();
        set_layout_dpi(c.dpi);
        fake.client_width = c.width;
        fake.client_height = 400;
        layout_display();
        for (int i = c.days ? 0 : 1; i < 4; ++i) {
            const FakeControl& box = fake.controls[kIds[i]];
            // A spinner's id is its box's id plus 100.
            const FakeControl& spin = fake.controls[kIds[i] + 100];
            EXPECT_EQ(box.x, c.box[i]) << c.dpi << " " << c.width << " box " << i;
            EXPECT_EQ(spin.x, c.spin[i]) << c.dpi << " " << c.width << " spinner " << i;
            EXPECT_EQ(box.width, c.box_width) << c.dpi << " " << c.width;
            EXPECT_EQ(box.y, scale_px(30, c.dpi));
            EXPECT_EQ(box.height, c.dpi == 144 ? 33 : 44);
            // 15 * 1.5 = 22.5 rounds up to 23.
            EXPECT_EQ(spin.width, c.dpi == 144 ? 23 : 30);
        }
        EXPECT_EQ(fake.controls[IDC_DAYS].visible, c.days) << c.dpi << " " << c.width;
        // The strip of 60 pixels becomes 90 or 120, and the display gets the rest of the 400.
        EXPECT_EQ(g_app.display_top.load(), c.dpi == 144 ? 90u : 120u);
        EXPECT_EQ(g_app.display_height.load(), 400u - (c.dpi == 144 ? 90u : 120u));
    }
}

TEST_F(LayoutDpiTest, DaysAppearPastTheScaledWidth) {
    for (uint32_t dpi : {144u, 192u}) {
        // The edge is 315 at 144 DPI and 420 at 192. The days are still hidden at the edge itself
        // and appear one pixel later.
        uint32_t edge = static_cast<uint32_t>(scale_px(210, dpi));
        EXPECT_FALSE(time_box_places(edge, dpi).days_shown) << dpi;
        EXPECT_TRUE(time_box_places(edge + 1, dpi).days_shown) << dpi;
        for (uint32_t w = 0; w <= 3000; w += 7) {
            TimeBoxPlaces p = time_box_places(w, dpi);
            // The bounds subtract two rounded values instead of rounding their difference: at 144
            // DPI the upper one is 143 - 23 = 120. They hold from width 0, so a box never shrinks
            // to nothing.
            EXPECT_GE(p.box_width, scale_px(40, dpi) - scale_px(15, dpi)) << dpi << " " << w;
            EXPECT_LE(p.box_width, scale_px(95, dpi) - scale_px(15, dpi)) << dpi << " " << w;
        }
    }
}

TEST_F(LayoutDpiTest, SizesFontsMarkerAndPopupScale) {
    const struct {
        uint32_t dpi;
        int small_w, small_h, large_w, large_h;
        // low_font_h is the display height passed in, low_font the font height expected from it.
        // The limit for a low display must scale too: 120 pixels at 144 DPI is still low, as 80 is
        // at 96.
        uint32_t fixed_font, low_font_h, low_font;
        int offset;
    } cases[] = {
        {96, 155, 120, 800, 600, 30, 80, 120, 50},
        {144, 233, 180, 1200, 900, 45, 120, 180, 75},
        {192, 310, 240, 1600, 1200, 60, 160, 240, 100},
    };
    for (const auto& c : cases) {
        Size small = main_window_size(0, c.dpi), large = main_window_size(2, c.dpi);
        EXPECT_EQ(small.width, c.small_w) << c.dpi;
        EXPECT_EQ(small.height, c.small_h) << c.dpi;
        EXPECT_EQ(large.width, c.large_w) << c.dpi;
        EXPECT_EQ(large.height, c.large_h) << c.dpi;
        EXPECT_EQ(minimum_window_size(c.dpi).width, c.small_w) << c.dpi;
        // "Use Font Size" is a height at 96 DPI.
        EXPECT_EQ(font_height(2, 30, 1, 400, 300, c.dpi), c.fixed_font) << c.dpi;
        // A display lower than 100 px at 96 DPI takes one and a half times its height.
        EXPECT_EQ(font_height(0, 64, 1, 600, c.low_font_h, c.dpi), c.low_font) << c.dpi;
        ScreenPoint origin = quick_set_origin({500, 400}, c.dpi);
        EXPECT_EQ(origin.x, 500 - c.offset) << c.dpi;
        EXPECT_EQ(origin.y, 400 - c.offset) << c.dpi;
        g_app.current_view = 1;
        // The marker needs more than this in both directions. At 144 DPI a width of 150 hides it,
        // however high the view, and 151 x 151 shows it.
        uint32_t room = static_cast<uint32_t>(scale_px(100, c.dpi));
        EXPECT_FALSE(marker_shown(1, room, 400, c.dpi)) << c.dpi;
        EXPECT_TRUE(marker_shown(1, room + 1, room + 1, c.dpi)) << c.dpi;
    }
}

TEST_F(LayoutDpiTest, UnusableDpiStaysAtTheBase) {
    // Zero, a value just above the accepted range and the largest number all give the base DPI.
    for (uint32_t dpi : {0u, 769u, 0xFFFFFFFFu}) {
        set_layout_dpi(dpi);
        EXPECT_EQ(layout_dpi(), kBaseDpi) << dpi;
    }
    set_layout_dpi(120);
    // 60 * 120 / 96 = 75: a usable value is still taken after the refused ones.
    EXPECT_EQ(strip_pixels(), 75u);
}

TEST_F(LayoutDpiTest, FitInsideMovesOnlyWhatSticksOut) {
    // The rectangle moves but keeps its size. {900, 600, 1200, 900} is 300 wide and high, so its
    // left becomes 1024 - 300 = 724 and its top 738 - 300 = 438. One larger than the area is lined
    // up at the left and top, and sticks out on the far sides.
    const Rect area = {0, 0, 1024, 738};
    const struct {
        Rect in, out;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}},     // inside: unchanged
        {{900, 600, 1200, 900}, {724, 438, 1024, 738}},   // bottom-right corner
        {{-50, -20, 250, 180}, {0, 0, 300, 200}},         // top-left
        {{500, 0, 1700, 1000}, {0, 0, 1200, 1000}},       // too large: its top-left shows
    };
    for (const auto& c : cases) {
        Rect r = fit_inside(c.in, area);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

TEST_F(LayoutDpiTest, OnlyADpiThatWindowsCouldSendIsTaken) {
    // A refused pair gives 0. Both axes must agree, so 96 x 144 is refused although each value is
    // accepted when paired with itself.
    const struct {
        uint32_t x, y, taken;
    } cases[] = {{96, 96, 96}, {120, 120, 120}, {144, 144, 144}, {192, 192, 192}, {480, 480, 480},
                 {0, 0, 0},    {1, 1, 0},       {10000, 10000, 0}, {96, 144, 0},  {0xFFFF, 0xFFFF, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(plausible_dpi(c.x, c.y), c.taken) << c.x << " x " << c.y;
}

// One 1024 x 768 monitor with a taskbar of 30 pixels.
constexpr Rect kMonitor = {0, 0, 1024, 768};
constexpr Rect kWork = {0, 0, 1024, 738};

void expect_rect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.right, want.right) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
}

TEST_F(LayoutDpiTest, TheWindowStaysOnItsMonitorAtAUsableSize) {
    // 480 x 320, the size the rows below fall back on. With no suggestion at 192 DPI it doubles to
    // 960 x 640; from 100, 100 that would end at 1060 and 740, so it moves back to 64, 98.
    const Rect current = {100, 100, 580, 420};  // Medium at 96 DPI
    const struct {
        const char* what;
        bool given;
        // A usable suggestion is kept even where it reaches past the edge. One of unusable size
        // gets the scaled current size at its own corner, then moves into the work area: {500,
        // 500, 400, 400} becomes 480 x 320 at 500, 500 and rises to top 418. INT32_MAX - INT32_MIN
        // does not fit 32 bits, so those rows fail if the width wraps.
        Rect suggested;
        uint32_t dpi;
        Rect want;
    } cases[] = {
        {"Windows' own suggestion", true, {100, 100, 820, 580}, 144, {100, 100, 820, 580}},
        {"a suggestion reaching past the edge", true, {900, 600, 1380, 920}, 96,
         {900, 600, 1380, 920}},
        {"none: scaled in place", false, {}, 144, {100, 100, 820, 580}},
        {"none, at 192 DPI: moved into the work area", false, {}, 192, {64, 98, 1024, 738}},
        {"tiny", true, {10, 10, 12, 12}, 96, {10, 10, 490, 330}},
        {"empty and reversed", true, {500, 500, 400, 400}, 96, {500, 418, 980, 738}},
        {"huge", true, {0, 0, 100000, 100000}, 96, {0, 0, 480, 320}},
        {"off every monitor", true, {5000, 5000, 5480, 5320}, 96, {544, 418, 1024, 738}},
        {"at the far ends of the numbers", true, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 96,
         {0, 0, 480, 320}},
        {"far off to the top left", true, {INT32_MIN, INT32_MIN, INT32_MIN + 480, INT32_MIN + 320},
         96, {0, 0, 480, 320}},
    };
    for (const auto& c : cases) {
        Rect got = window_after_dpi_change(c.given ? &c.suggested : nullptr, current, 96, c.dpi,
                                           kMonitor, kWork);
        expect_rect(got, c.want, c.what);
    }
    // 800 x 600 doubles to 1600 x 1200, more than the work area in both directions, so the result
    // is the whole work area.
    Rect large = window_after_dpi_change(nullptr, {50, 50, 850, 650}, 96, 192, kMonitor, kWork);
    expect_rect(large, kWork, "Large at 192 DPI, capped at the work area");
    // The smallest window at the new DPI, also from a window smaller than that.
    Rect got = window_after_dpi_change(nullptr, {0, 0, 10, 10}, 96, 192, kMonitor, kWork);
    // Doubling 10 x 10 gives only 20 x 20, so the minimum takes over: 155 x 120 at 96 DPI, twice
    // that here.
    expect_rect(got, {0, 0, 310, 240}, "a tiny window at 192 DPI");
}

} // namespace

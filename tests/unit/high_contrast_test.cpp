// The display's colours with and without a high-contrast theme.
#include "ui/high_contrast.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "core/states.h"
#include "fake/platform_fake.h"

namespace {

// The first two values come back as a view's area and text, the last two as the marker's. All four
// differ, so a swapped field fails a comparison.
constexpr SystemColours kTheme = {0x000000, 0xFFFFFF, 0x00FFFF, 0x800000};
// SetUp adds the view number to both, so view 1 has text 0x0000C0C1 and background 0x00600001. A
// colour read from the wrong view then never matches.
constexpr uint32_t kText = 0x0000C0C0, kBack = 0x00600000;

class HighContrast : public ::testing::Test {
  protected:
    // The colours go in after the reset and the defaults, so that neither can replace them. The
    // flash is on for each view because the kEnded rows below need it to invert.
    void SetUp() override {
        fake_reset();
        apply_defaults();
        for (uint32_t v = 0; v < kViewCount; ++v) {
            g_settings.text_colour[v] = kText + v;
            g_settings.back_colour[v] = kBack + v;
            g_settings.flash_display[v] = 1;
        }
    }
    // Some tests end with the theme on, and this keeps it from reaching the next test.
    void TearDown() override { set_high_contrast(false, {}); }
};

// One row: whether the theme is on, the state given to view 1, and the expected pairs, each as
// area and then text.
struct ColourCase {
    const char* name;
    bool theme;
    uint32_t state;
    ViewColours view, marker;
};

TEST_F(HighContrast, ViewsTakeTheThemesColoursWhileItIsOn) {
    // Without the theme a flash swaps the view's own two colours, and the marker swaps with them.
    // With it, the view alternates between the window pair and the marker's pair, while the marker
    // keeps its pair in both phases.
    const ColourCase cases[] = {
        {"own colours", false, view_phase::kRunning, {kBack + 1, kText + 1}, {kBack + 1, kText + 1}},
        {"own colours, inverted by the flash", false, view_phase::kEnded, {kText + 1, kBack + 1},
         {kText + 1, kBack + 1}},
        {"the theme", true, view_phase::kRunning, {0x000000, 0xFFFFFF}, {0x00FFFF, 0x800000}},
        {"the theme, a flash phase", true, view_phase::kEnded, {0x00FFFF, 0x800000},
         {0x00FFFF, 0x800000}},
        {"the theme, the flash's other phase", true, view_phase::kEnded + 1,
         {0x000000, 0xFFFFFF}, {0x00FFFF, 0x800000}},
    };
    for (const ColourCase& c : cases) {
        set_high_contrast(c.theme, kTheme);
        g_app.view_state[1] = c.state;
        ViewColours view = view_colours(1), marker = marker_colours(1);
        EXPECT_EQ(view.area, c.view.area) << c.name;
        EXPECT_EQ(view.text, c.view.text) << c.name;
        EXPECT_EQ(marker.area, c.marker.area) << c.name;
        EXPECT_EQ(marker.text, c.marker.text) << c.name;
    }
}

TEST_F(HighContrast, TheChessBarTakesTheThemesWindowColours) {
    // The expected values carry no view offset, so the bar takes view 0's colours. Its fill and
    // its text share one colour.
    ChessBarColours own = chess_bar_colours();
    EXPECT_EQ(own.fill, kText);
    EXPECT_EQ(own.text, kText);
    EXPECT_EQ(own.text_back, kBack);
    set_high_contrast(true, kTheme);
    ChessBarColours theme = chess_bar_colours();
    EXPECT_EQ(theme.fill, 0xFFFFFFu);
    EXPECT_EQ(theme.text, 0xFFFFFFu);
    EXPECT_EQ(theme.text_back, 0x000000u);
}

// The theme changes nothing stored: the user's colours return with it off.
// Lines part the views under high contrast, on their boundaries; nothing otherwise.
TEST_F(HighContrast, OneLinePartsEachTwoViewsUnderTheTheme) {
    // Each line is left, top, right, bottom in a 400 x 300 display. Lines are one pixel thick and
    // start on the boundary: for three views 400 / 3 = 133 and 800 / 3 = 266.
    struct Case {
        uint32_t shown;
        std::vector<std::vector<int>> lines;
    } const cases[] = {
        {1, {}},
        {2, {{200, 0, 201, 300}}},
        {3, {{133, 0, 134, 300}, {266, 0, 267, 300}}},
        {4, {{200, 0, 201, 300}, {0, 150, 400, 151}}},
    };
    for (bool on : {false, true}) {
        set_high_contrast(on, kTheme);
        for (const Case& c : cases) {
            Rect lines[kMostDividers];
            uint32_t n = view_dividers(c.shown, 400, 300, lines);
            // Comparing whole vectors checks the number of lines as well as their edges, so a
            // surplus line fails too.
            std::vector<std::vector<int>> got;
            for (uint32_t i = 0; i < n; ++i)
                got.push_back({lines[i].left, lines[i].top, lines[i].right, lines[i].bottom});
            EXPECT_EQ(got, on ? c.lines : std::vector<std::vector<int>>{}) << c.shown << on;
        }
    }
    // The loop's last pass left the theme on, which this check relies on.
    EXPECT_EQ(divider_colour(), kTheme.window_text);
}

TEST_F(HighContrast, TheStoredColoursStayAndComeBack) {
    SettingsBlock before;
    std::memcpy(&before, &g_settings, sizeof before);
    set_high_contrast(true, kTheme);
    // The results are dropped: the calls are here so that a getter writing to the settings would
    // show in the byte comparison below.
    for (uint32_t v = 0; v < kViewCount; ++v) view_colours(v);
    chess_bar_colours();
    // The theme's colours are passed along with false and must have no effect.
    set_high_contrast(false, kTheme);
    EXPECT_EQ(std::memcmp(&before, &g_settings, sizeof before), 0);
    EXPECT_EQ(view_colours(2).area, kBack + 2);
    EXPECT_EQ(view_colours(2).text, kText + 2);
}

} // namespace

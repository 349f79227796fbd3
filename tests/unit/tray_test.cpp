/*
 * Checks the tray icon's tip and the conversion between a transparency percentage and a window
 * alpha. The tip is built from the stored view texts and the choice of title view, so the tests
 * set both before reading it. The last test covers the bounded copy on its own, without the tray.
 */
#include "ui/tray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app_state.h"
#include "core/text_util.h"
#include "engine/time_text.h"
#include "fake/platform_fake.h"

namespace {

class TrayTest : public ::testing::Test {
  protected:
    void SetUp() override { fake_reset(); }

    static std::string tip() {
        char out[kTipSize];
        tray_tip_text(out);
        return out;
    }
};

// Alpha never falls below 5, so a window stays faintly visible; the huge value must be limited as
// well, not wrap around.
TEST(TransparencyPercent, AlphaForAnEnteredPercentage) {
    const struct {
        uint32_t percent, alpha;
    } cases[] = {{0, 255}, {1, 255}, {50, 130}, {75, 66},
                 {99, 5},  {100, 5}, {150, 5},  {0xFFFFFFFFu, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(alpha_from_percent(c.percent), c.alpha) << c.percent;
}

TEST(TransparencyPercent, PercentageShownForAnAlpha) {
    const struct {
        uint32_t alpha, percent;
    } cases[] = {{255, 0}, {130, 50}, {65, 75}, {5, 99}, {0, 100}, {256, 0}, {0xFFFFFFFFu, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(percent_from_alpha(c.alpha), c.percent) << c.alpha;
}

TEST_F(TrayTest, TipIsTheProgramWhileNoViewRuns) {
    // The view has a text but is not running, so its text must not reach the tip.
    set_view_text(0, "04:59");
    EXPECT_EQ(tip(), "Kobu 1.5");
}

TEST_F(TrayTest, TipIsTheTitleViewsTime) {
    g_settings.extra_views = 3;
    g_app.current_view = 1;
    g_app.view_state[3] = 10;
    set_view_text(1, "10:00");
    set_view_text(3, "04:59");
    EXPECT_EQ(tip(), "04:59");
    // View 1 is current, so once running it takes over from view 3.
    g_app.view_state[1] = 10;
    EXPECT_EQ(tip(), "10:00");
}

TEST_F(TrayTest, TheLongestViewTextFitsTheTip) {
    std::string longest(kTimeTextSize - 1, '8');
    g_app.view_state[0] = 10;
    set_view_text(0, longest.c_str());
    EXPECT_EQ(tip(), longest);
}

// notify_tray copies every tip into the 128-byte field of the notification record this way.
TEST(TrayTipField, ALongerTipIsCutTo127Characters) {
    std::string text(200, 'x');
    // The 8 spare bytes keep their '#' unless the copy writes past the field.
    char field[kTipSize + 8];
    std::memset(field, '#', sizeof field);
    copy_text(field, kTipSize, text.c_str());
    EXPECT_EQ(std::strlen(field), 127u);
    for (size_t i = kTipSize; i < sizeof field; ++i)
        EXPECT_EQ(field[i], '#') << i;
    // 127 characters and the terminator fill the field exactly, so nothing is cut.
    std::string exact(127, 'y');
    copy_text(field, kTipSize, exact.c_str());
    EXPECT_EQ(std::string(field), exact);
}

} // namespace

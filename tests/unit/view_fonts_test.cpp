// The views' font heights as numbers, with the fake's widths: every digit half the cell, '4' a
// little wider, '1' narrower, ':' a quarter.
#include "ui/view_fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app_state.h"
#include "fake/platform_fake.h"
#include "ui/layout.h"

namespace {

class ViewFontsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake_reset();
        for (uint32_t v = 0; v < kViewCount; ++v) {
            g_settings.text_size_mode[v] = 1; // "No Big Seconds", the default
            g_settings.font_size[v] = 50;
        }
    }

    // Heights for views showing texts[0..shown-1] (the weight as composing gives it).
    std::vector<uint32_t> heights(std::vector<ViewText> texts, uint32_t w, uint32_t h,
                                  uint32_t dpi = kBaseDpi) {
        std::vector<uint32_t> out(texts.size());
        view_font_heights(texts.data(), static_cast<uint32_t>(texts.size()), w, h, dpi, out.data());
        return out;
    }
};

uint32_t pattern_width(const char* text, uint32_t height) {
    char pattern[64];
    digit_pattern(text, '4', pattern, sizeof pattern);
    return plat_text_width("Arial", height, pattern);
}

const ViewText kLong = {"1:29:51", 3}, kShort = {"04:55", 2}, kSeconds = {"59", 1};

// The display below the strip, as each Size gives it at each DPI.
struct SizeCase {
    const char* name;
    uint32_t dpi, w, h;
};
const SizeCase kSizes[] = {
    {"Small 96", 96, 147, 33},     {"Medium 96", 96, 472, 233},     {"Large 96", 96, 792, 513},
    {"Small 144", 144, 221, 52},   {"Medium 144", 144, 708, 350},   {"Large 144", 144, 1188, 770},
    {"Small 192", 192, 294, 68},   {"Medium 192", 192, 944, 466},   {"Large 192", 192, 1584, 1026},
};

TEST_F(ViewFontsTest, PatternReplacesEveryDigit) {
    char out[16];
    digit_pattern("1:02:05", '8', out, sizeof out);
    EXPECT_STREQ(out, "8:88:88");
    digit_pattern("10:10:00:00", '4', out, 6);
    EXPECT_STREQ(out, "44:44");
}

// With one view whose text fits, nothing changes: the size rule on the whole display.
TEST_F(ViewFontsTest, OneViewThatFitsKeepsTheSizeRulesHeight) {
    for (const SizeCase& s : kSizes)
        for (uint32_t mode : {0u, 1u})
            for (const ViewText& t : {kLong, kShort, kSeconds}) {
                g_settings.text_size_mode[0] = mode;
                // A low display's rule is its height and a half, whatever the weight.
                bool low = s.h < static_cast<uint32_t>(scale_px(100, s.dpi));
                uint32_t rule = font_height(mode, 50, low ? 0 : t.weight, s.w, s.h, s.dpi);
                bool fits = rule <= tallest_cell(s.h, s.dpi) &&
                            pattern_width(t.text, rule) <= s.w * kFitWidthPercent / 100;
                uint32_t got = heights({t}, s.w, s.h, s.dpi)[0];
                if (fits)
                    EXPECT_EQ(got, rule) << s.name << " mode " << mode << " " << t.text;
                else
                    EXPECT_LT(got, rule) << s.name << " mode " << mode << " " << t.text;
            }
    EXPECT_EQ(heights({kShort}, 472, 233)[0], 184u);
}

// One view at Small fills its view as each half of Double does, at every DPI: its cell is the
// low display's height and a half (the digits are about 60 % of it), not that divided by the
// text's groups.
TEST_F(ViewFontsTest, OneViewAtSmallFillsItsView) {
    for (const SizeCase& s : kSizes) {
        if (std::string(s.name).rfind("Small", 0) != 0) continue;
        for (const ViewText& t : {kShort, kSeconds, kLong}) {
            uint32_t one = heights({t}, s.w, s.h, s.dpi)[0];
            uint32_t room = s.w * kFitWidthPercent / 100;
            // Its cell or its width bounds it, nothing else.
            EXPECT_TRUE(one == tallest_cell(s.h, s.dpi) || pattern_width(t.text, one + 1) > room)
                << s.name << " " << t.text << ": " << one;
            EXPECT_LE(pattern_width(t.text, one), room) << s.name << " " << t.text;
            EXPECT_GE(one, heights({t, t}, s.w, s.h, s.dpi)[0]) << s.name << " " << t.text;
        }
    }
    EXPECT_EQ(heights({kShort}, 147, 33)[0], 49u);  // 24 before: 10 px of ink in 33
}

// Side by side, every view at one height, no text wider or taller than its view allows, and the
// height the largest that does so: a view's own size rule, its cell or its width bounds it.
TEST_F(ViewFontsTest, SeveralViewsShareTheLargestHeightThatFitsThemAll) {
    const ViewText texts[4] = {kLong, kShort, kSeconds, kShort};
    for (const SizeCase& s : kSizes)
        for (uint32_t shown : {2u, 4u}) {
            std::vector<ViewText> views(texts, texts + shown);
            std::vector<uint32_t> got = heights(views, s.w, s.h, s.dpi);
            uint32_t common = got[0];
            bool bound = false;
            uint32_t old_rule = UINT32_MAX;
            for (uint32_t v = 0; v < shown; ++v) {
                std::string what = std::string(s.name) + ", " + std::to_string(shown) +
                                   " views, view " + std::to_string(v);
                EXPECT_EQ(got[v], common) << what;
                Rect r = view_rect(v, shown, s.w, s.h);
                uint32_t vw = r.right - r.left, vh = r.bottom - r.top;
                uint32_t room = vw * kFitWidthPercent / 100;
                EXPECT_LE(common, tallest_cell(vh, s.dpi)) << what;
                EXPECT_LE(pattern_width(views[v].text, common), room) << what;
                bool low = s.h < static_cast<uint32_t>(scale_px(100, s.dpi));
                uint32_t want = font_height(1, 50, low ? 0 : views[v].weight, vw, low ? s.h : vh,
                                            s.dpi);
                EXPECT_LE(common, want) << what;
                bound = bound || common == want || common == tallest_cell(vh, s.dpi) ||
                        pattern_width(views[v].text, common + 1) > room;
                old_rule = std::min(old_rule,
                                    font_height(1, 50, views[v].weight, s.w, s.h, s.dpi) / 4);
            }
            EXPECT_TRUE(bound) << s.name << ": " << common << " could grow";
            EXPECT_GT(common, old_rule) << s.name << ", " << shown << " views";
        }
}

// Worked out by hand from the fake's widths.
TEST_F(ViewFontsTest, WorkedHeights) {
    // Medium: the long count's size rule, 236 x 50 / 64 / 3 = 61, bounds both views (the old
    // rule gave 30 and 46).
    EXPECT_EQ(heights({kLong, kShort}, 472, 233), (std::vector<uint32_t>{61, 61}));
    // Small, four views: 1.5 x 33 = 49 wanted; "4:44:44" is 65 px at 21, 67 at 22, in a room of
    // 65 (the old rule gave 4 and 6).
    EXPECT_EQ(heights({kShort, kSeconds, kLong, kShort}, 147, 33),
              (std::vector<uint32_t>{21, 21, 21, 21}));
    // Without the long count the views' cells bound it: 150 % of the top row's 16 px.
    EXPECT_EQ(heights({kShort, kSeconds, kShort, kShort}, 147, 33),
              (std::vector<uint32_t>{24, 24, 24, 24}));
    // 192 DPI Small, four views of 147 x 34: "4:44:44" is 132 px at 44, in a room of 132.
    EXPECT_EQ(heights({kShort, kSeconds, kLong, kShort}, 294, 68, 192)[0], 44u);
    // A single "59" in Auto Scale wants the whole 472 px; its cell takes 80 % of 233.
    g_settings.text_size_mode[0] = 0;
    g_settings.font_size[0] = 64;
    EXPECT_EQ(heights({kSeconds}, 472, 233)[0], 186u);
}

TEST_F(ViewFontsTest, TheTwoChessClocksLookAlike) {
    // Chess mode shows views 0 and 1 below the bar, a count with hours beside one without.
    std::vector<uint32_t> got = heights({{"1:00:00", 3}, {"05:00", 2}}, 472, 233);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0], 61u);
}

TEST_F(ViewFontsTest, DaysAndLongTextsFitTheirViews) {
    // One view: "1:00:00:00" (weight 4) fits at the size rule's 368 / 4 = 92.
    EXPECT_EQ(heights({{"1:00:00:00", 4}}, 472, 233)[0], 92u);
    // Two views at Small: "44:44:44:44" is 65 px at 13, 68 at 14, in a room of 65.
    EXPECT_EQ(heights({{"10:10:00:00", 6}, kShort}, 147, 33)[0], 13u);
    // Too long to fit at a readable size: the readable height, drawn clipped to its view.
    EXPECT_EQ(fitted_height("Arial", "10:10:00:00", 100, 40, 100, 96), 12u);
    EXPECT_EQ(fitted_height("Arial", "10:10:00:00", 100, 40, 100, 192), 24u);
    // A size setting below that still gives its own smaller height.
    EXPECT_EQ(fitted_height("Arial", "10:10:00:00", 8, 40, 100, 96), 8u);
    // "No Seconds": a text of one group.
    g_settings.show_seconds = 0;
    EXPECT_EQ(heights({{"1:02", 2}, {"45", 1}}, 472, 233),
              (std::vector<uint32_t>{92, 92}));
}

// The height follows the pattern, not the digits: "11:11" is narrower than "44:44", yet both
// get the height at which the widest digit fits.
TEST_F(ViewFontsTest, TheSecondsTickingLeaveTheHeightAlone) {
    uint32_t wide = heights({{"44:44", 2}, {"44:44", 2}}, 300, 233)[0];
    forget_fitted_heights();
    uint32_t narrow = heights({{"11:11", 2}, {"11:11", 2}}, 300, 233)[0];
    EXPECT_EQ(wide, narrow);
    EXPECT_EQ(wide, 59u); // "44:44" is 135 px at 59, 139 at 60, in a room of 135
    // A later second of the same pattern is not measured again.
    int measures = fake.text_measures;
    heights({{"11:10", 2}, {"11:09", 2}}, 300, 233);
    EXPECT_EQ(fake.text_measures, measures);
}

TEST_F(ViewFontsTest, UseFontSizeKeepsItsFixedHeight) {
    g_settings.text_size_mode[1] = kUseFontSize;
    g_settings.font_size[1] = 30;
    for (uint32_t dpi : {96u, 144u, 192u}) {
        std::vector<uint32_t> got =
            heights({kShort, kShort, kShort, kShort}, 472 * dpi / 96, 233 * dpi / 96, dpi);
        EXPECT_EQ(got[1], 30u * dpi / 96) << dpi; // neither divided by the views nor fitted
        EXPECT_EQ(got[0], got[2]) << dpi;
        EXPECT_EQ(got[0], got[3]) << dpi;
        EXPECT_GT(got[0], got[1]) << dpi; // nor does it drag the others down
    }
}

TEST_F(ViewFontsTest, ASmallerSizeGivesSmallerDigits) {
    uint32_t normal = heights({kShort}, 472, 233)[0];
    g_settings.font_size[0] = 30;
    uint32_t smaller = heights({kShort}, 472, 233)[0];
    EXPECT_EQ(smaller, 110u); // 472 x 30 / 64 / 2
    EXPECT_LT(smaller, normal);
    // With several views the smallest setting sets the common height.
    EXPECT_EQ(heights({kShort, kShort}, 472, 233), (std::vector<uint32_t>{55, 55}));
}

} // namespace

// A name takes a quarter of the digits' cell, never less than 8 points, and shows only in a
// view at least four names tall.
TEST(ViewNameHeight, AQuarterOfTheDigitsAtLeastEightPointsInATallEnoughView) {
    const struct {
        uint32_t digits, view, dpi, expected;
    } cases[] = {
        {120, 200, 96, 30}, {120, 119, 96, 0}, {120, 120, 96, 30}, {20, 200, 96, 11},
        {20, 43, 96, 0},    {20, 44, 96, 11},  {20, 200, 192, 22}, {0, 100, 144, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view_name_height(c.digits, c.view, c.dpi), c.expected)
            << c.digits << " " << c.view << " " << c.dpi;
}

// The chess bar's texts at every size, with the fake's widths (most letters half the cell).
#include "ui/chess_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "fake/platform_fake.h"
#include "ui/layout.h"

namespace {

class ChessBarTest : public ::testing::Test {
  protected:
    void SetUp() override { fake_reset(); }
};

int width_of(const Rect& r) {
    return r.right - r.left;
}
bool apart(const Rect& a, const Rect& b) {
    return a.right <= b.left;
}

// The bar's width at Small, Medium and Large, at each DPI.
struct BarCase {
    const char* name;
    uint32_t dpi, width;
};
const BarCase kBars[] = {
    {"Small 96", 96, 147},   {"Medium 96", 96, 472},   {"Large 96", 96, 792},
    {"Small 144", 144, 221}, {"Medium 144", 144, 708}, {"Large 144", 144, 1188},
    {"Small 192", 192, 294}, {"Medium 192", 192, 944}, {"Large 192", 192, 1584},
};

TEST_F(ChessBarTest, NamesArrowAndMoveNumberNeverOverlap) {
    const char* names[][2] = {{"anr", "bob"}, {"Left Player 123", "Right Player 45"}, {"", "x"}};
    for (const BarCase& c : kBars)
        for (auto& pair : names)
            for (const char* number : {"1", "128"}) {
                std::string what =
                    std::string(c.name) + " " + pair[0] + "/" + pair[1] + " " + number;
                uint32_t bar = static_cast<uint32_t>(scale_px(60, c.dpi));
                ChessBarLayout p = chess_bar_layout(c.width, bar, c.dpi, "Arial", pair[0], ">>>>>>",
                                                    number, pair[1]);
                uint32_t h = p.font_height;
                EXPECT_GE(p.left.left, 0) << what;
                EXPECT_TRUE(apart(p.left, p.arrow)) << what;
                EXPECT_TRUE(apart(p.arrow, p.number)) << what;
                EXPECT_TRUE(apart(p.number, p.right)) << what;
                EXPECT_LE(p.right.right, static_cast<int>(c.width)) << what;
                // The arrow and the number whole, in the names' font.
                EXPECT_GE(width_of(p.arrow),
                          static_cast<int>(plat_text_width("Arial", h, ">>>>>>")))
                    << what;
                EXPECT_GE(width_of(p.number), static_cast<int>(plat_text_width("Arial", h, number)))
                    << what;
                // Each name keeps room for its first letter and the ellipsis.
                for (const char* name : pair) {
                    if (!*name) continue;
                    const Rect& r = name == pair[0] ? p.left : p.right;
                    char least[5] = {name[0], '.', '.', '.', 0};
                    uint32_t need = std::min(plat_text_width("Arial", h, name),
                                             plat_text_width("Arial", h, least));
                    EXPECT_GE(width_of(r), static_cast<int>(need)) << what << " " << name;
                }
                EXPECT_LE(h, static_cast<uint32_t>(scale_px(40, c.dpi))) << what;
            }
}

TEST_F(ChessBarTest, TheBarsFontShrinksOnlyWhereItMust) {
    // Medium and Large keep the bar's 40 px (scaled), long names cut short instead.
    for (const BarCase& c : kBars) {
        ChessBarLayout p = chess_bar_layout(c.width, 60, c.dpi, "Arial", "Left Player 123",
                                            "<<<<<<", "12", "Right Player 45");
        uint32_t full = static_cast<uint32_t>(scale_px(40, c.dpi));
        if (std::string(c.name).rfind("Small", 0) == 0)
            EXPECT_LT(p.font_height, full) << c.name;
        else
            EXPECT_EQ(p.font_height, full) << c.name;
    }
    // The move number is drawn as tall as the names, never as a small mark.
    ChessBarLayout large = chess_bar_layout(792, 60, 96, "Arial", "a", "<<<<<<", "7", "b");
    EXPECT_EQ(width_of(large.number), static_cast<int>(plat_text_width("Arial", 40, "7")));
}

} // namespace

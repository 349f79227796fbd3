/*
 * Checks the window layout at its base DPI: where the time boxes, spinners and unit letters go,
 * how high the control strip is, how the views divide what lies below it, and which font height,
 * colours and marker each view gets. A test sets the client size on the fake platform and the
 * settings and state in the globals, then runs a layout or a strip update and reads the results
 * from the fake's controls and counters. The display's measures stay in the application state
 * after a layout, and the view rectangles and click tests work from them, so a layout has to come
 * first there. Tables hold the expected pixels, mostly on both sides of an edge where the result
 * changes.
 */
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/app_state.h"
#include "fake/platform_fake.h"
#include "resources/ids_main_window.h"

namespace {

class LayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { fake_reset(); }

    // Only sets the size the fake reports. Nothing moves until a layout or a strip update runs.
    void client(uint32_t w, uint32_t h) {
        fake.client_width = w;
        fake.client_height = h;
    }
    static const FakeControl& control(uint32_t id) { return fake.controls[id]; }
};

// --- time boxes ---------------------------------------------------------------------------

struct BoxCase {
    // The client width. Below about 120 pixels the smallest boxes no longer fit: at 100 the
    // seconds spinner starts at 104, outside the window, because the least box width wins over the
    // fit.
    uint32_t width;
    int box_width;
    bool days;
    int box[4], spin[4]; // days, hours, minutes, seconds
    int unit[4];         // the unit letters' left edges; all 0: no letters
};

// Where every letter fits, each moves the next box 12 px right; elsewhere the boxes keep their
// places and no letter shows.
const BoxCase kBoxCases[] = {
    {100, 25, false, {0, 3, 42, 81}, {0, 26, 65, 104}, {}},
    {155, 36, false, {0, 3, 53, 103}, {0, 37, 87, 137}, {}},
    {210, 55, false, {0, 3, 72, 141}, {0, 56, 125, 194}, {}},
    {211, 37, true, {3, 54, 105, 156}, {38, 89, 140, 191}, {}},
    {300, 60, true, {3, 77, 151, 225}, {61, 135, 209, 283}, {}},
    {400, 80, true, {3, 97, 191, 285}, {81, 175, 269, 363}, {}},
    {425, 80, true, {3, 97, 191, 285}, {81, 175, 269, 363}, {}},
    {426, 80, true, {3, 109, 215, 321}, {81, 187, 293, 399}, {96, 202, 308, 414}},
    {800, 80, true, {3, 109, 215, 321}, {81, 187, 293, 399}, {96, 202, 308, 414}},
};

// From one box to the next is the box width plus 14: at 400 that is 80 + 14, so 3, 97, 191, 285.
// Letters add 12 to each step, giving 3, 109, 215, 321. The last letter then starts at 414 and
// needs 12 pixels, so 426 is the first width with room for it.
TEST_F(LayoutTest, TimeBoxesFollowTheDisplayWidth) {
    static constexpr uint32_t kIds[4] = {IDC_DAYS, IDC_HOURS, IDC_MINUTES, IDC_SECONDS};
    for (const BoxCase& c : kBoxCases) {
        fake_reset();
        client(c.width, 200);
        layout_display();
        // Hidden days are not compared by position, so their table entries are fillers.
        for (int i = c.days ? 0 : 1; i < 4; ++i) {
            const FakeControl& box = control(kIds[i]);
            const FakeControl& spin = control(kIds[i] + 100);
            EXPECT_EQ(box.x, c.box[i]) << c.width << " box " << kIds[i];
            EXPECT_EQ(spin.x, c.spin[i]) << c.width << " spinner " << kIds[i] + 100;
            EXPECT_EQ(box.width, c.box_width) << c.width;
            EXPECT_EQ(box.y, 30);
            EXPECT_EQ(box.height, 22);
            EXPECT_EQ(spin.y, 30);
            EXPECT_EQ(spin.width, 15);
            EXPECT_EQ(spin.height, 22);
            // Ids are spaced by kind: a box's spinner is at plus 100 and its unit letter at plus
            // 300.
            const FakeControl& unit = control(kIds[i] + 300);
            EXPECT_EQ(unit.visible, c.unit[i] != 0) << c.width << " letter " << kIds[i] + 300;
            if (c.unit[i]) {
                EXPECT_EQ(unit.x, c.unit[i]) << c.width;
                EXPECT_LE(unit.x + unit.width, static_cast<int>(c.width));
                EXPECT_EQ(unit.y, 30);
            }
        }
        EXPECT_EQ(control(IDC_DAYS).visible, c.days) << c.width;
        EXPECT_EQ(control(IDC_DAYS_SPIN).visible, c.days) << c.width;
    }
}

TEST_F(LayoutTest, BoxWidthStaysWithinItsBounds) {
    for (uint32_t w = 0; w <= 2000; ++w) {
        TimeBoxPlaces p = time_box_places(w);
        EXPECT_GE(p.box_width, 25) << w;
        EXPECT_LE(p.box_width, 80) << w;
        // Width 210 still has three boxes and 211 has four, which is why the box width falls from
        // 55 to 37 between those two rows of the table.
        EXPECT_EQ(p.days_shown, w > 210) << w;
    }
}

TEST_F(LayoutTest, DaysStayHiddenWhileButtonsHideForAnActiveView) {
    g_settings.hide_buttons = 1;
    g_app.any_view_active = 1;
    client(400, 300);
    // Hidden by hand because only a layout runs here, not a strip update. The window is wide
    // enough for the days, so this fails if the layout shows them on width alone.
    plat_show_control(IDC_DAYS, false);
    layout_display();
    EXPECT_FALSE(control(IDC_DAYS).visible);
    EXPECT_EQ(control(IDC_DAYS).x, 3); // still placed for when the strip returns
}

// The letters go where their boxes go: hidden with the strip, in chess mode, and at a width
// without room, however wide the window was before.
TEST_F(LayoutTest, UnitLettersHideWithTheirBoxes) {
    // Reads the fake's controls anew at each call, so it can be used after every change below.
    auto letters_shown = [] {
        int n = 0;
        for (uint32_t id : {IDC_DAYS_UNIT, IDC_HOURS_UNIT, IDC_MINUTES_UNIT, IDC_SECONDS_UNIT})
            n += control(id).visible ? 1 : 0;
        return n;
    };
    client(800, 300);
    update_control_strip();
    EXPECT_EQ(letters_shown(), 4);
    g_settings.hide_buttons = 1;
    g_app.any_view_active = 1;
    update_control_strip();
    EXPECT_EQ(letters_shown(), 0) << "the strip hides while a view runs";
    g_app.any_view_active = 0;
    update_control_strip();
    EXPECT_EQ(letters_shown(), 4);
    g_app.chess_mode = 2;
    update_control_strip();
    EXPECT_EQ(letters_shown(), 0) << "chess mode";
    g_app.chess_mode = 0;
    // 300 pixels hold the four boxes but are less than the 426 the letters need. The letters were
    // visible at 800, so this also checks that they are taken away again.
    client(300, 300);
    update_control_strip();
    EXPECT_EQ(letters_shown(), 0) << "no room";
}

TEST_F(LayoutTest, LayoutSetsTheDisplayAreaAndRepaintsWithoutErasing) {
    client(400, 360);
    layout_display();
    EXPECT_EQ(g_app.display_top.load(), 60u);
    EXPECT_EQ(g_app.display_width.load(), 400u);
    EXPECT_EQ(g_app.display_height.load(), 300u);
    // The counters are read after the first layout only, since a second one would add to them.
    EXPECT_EQ(fake.bitmap_drops, 1);
    EXPECT_EQ(fake.invalidations, 1);
    EXPECT_EQ(fake.erasing_invalidations, 0);

    // The strip gives up its 60 pixels only with both values set: the setting and an active view.
    // The display then starts at 0 and has the full 360.
    g_settings.hide_buttons = 1;
    g_app.any_view_active = 1;
    layout_display();
    EXPECT_EQ(g_app.display_top.load(), 0u);
    EXPECT_EQ(g_app.display_height.load(), 360u);
}

TEST_F(LayoutTest, WindowShorterThanTheStripHasAnEmptyDisplay) {
    // The heights are unsigned, so 0 - 60 or 40 - 60 would wrap to a huge display. Both must end
    // at 0.
    client(0, 0); // minimised
    layout_display();
    EXPECT_EQ(g_app.display_height.load(), 0u);
    client(200, 40);
    layout_display();
    EXPECT_EQ(g_app.display_height.load(), 0u);
}

// No control may be touched, yet the display is still measured, 300 - 60 = 240, and the old bitmap
// is dropped.
TEST_F(LayoutTest, ChessModeMovesNothing) {
    g_app.chess_mode = 2;
    client(400, 300);
    layout_display();
    EXPECT_TRUE(fake.controls.empty());
    EXPECT_EQ(g_app.display_height.load(), 240u);
    EXPECT_EQ(fake.bitmap_drops, 1);
}

// --- strip and blit offset ----------------------------------------------------------------

struct StripCase {
    // The four inputs, then the two results: the strip's height and the offset at which the
    // picture is copied. The two differ only in the row with an alarm view and nothing active.
    uint32_t hide_buttons, active, alarm_view, chess;
    uint32_t strip, blit;
};

// Hiding needs the setting, so an active view alone leaves both at 60. Chess mode keeps both at 60
// even with the setting on and a view active or alarming.
const StripCase kStripCases[] = {
    {0, 0, kNoView, 0, 60, 60}, {0, 1, 0, 0, 60, 60}, {1, 0, kNoView, 0, 60, 60},
    {1, 1, kNoView, 0, 0, 0},   {1, 0, 2, 0, 60, 0}, // a signalled alarm moves the picture but not
                                                     // the strip
    {1, 1, 0, 2, 60, 60},       {1, 0, 1, 1, 60, 60},
};

TEST_F(LayoutTest, StripHeightAndBlitOffset) {
    // Each row sets all four inputs, so no reset is needed between rows.
    for (const StripCase& c : kStripCases) {
        g_settings.hide_buttons = c.hide_buttons;
        g_app.any_view_active = c.active;
        g_app.alarm_view = c.alarm_view;
        g_app.chess_mode = c.chess;
        EXPECT_EQ(strip_height(), c.strip) << c.hide_buttons << c.active << c.alarm_view;
        EXPECT_EQ(blit_offset(), c.blit) << c.hide_buttons << c.active << c.alarm_view;
    }
}

// --- view rectangles ----------------------------------------------------------------------

struct RectCase {
    // Only the first shown entries of rects are compared; the others stay zero.
    uint32_t shown, w, h;
    Rect rects[4];
};

// Neighbours share an edge, with right and bottom exclusive, so no pixel is lost or drawn twice.
// The last view takes the remainder: 100 in three gives widths 33, 33 and 34, and 401 in two gives
// 200 and 201.
const RectCase kRectCases[] = {
    {1, 155, 60, {{0, 0, 155, 60}}},
    {2, 155, 60, {{0, 0, 77, 60}, {77, 0, 155, 60}}},
    {3, 100, 50, {{0, 0, 33, 50}, {33, 0, 66, 50}, {66, 0, 100, 50}}},
    {4, 400, 300, {{0, 0, 200, 150}, {200, 0, 400, 150}, {0, 150, 200, 300}, {200, 150, 400, 300}}},
    {4, 401, 301, {{0, 0, 200, 150}, {200, 0, 401, 150}, {0, 150, 200, 301}, {200, 150, 401, 301}}},
};

TEST_F(LayoutTest, ViewRectanglesShareTheDisplay) {
    for (const RectCase& c : kRectCases) {
        for (uint32_t v = 0; v < c.shown; ++v) {
            Rect r = view_rect(v, c.shown, c.w, c.h);
            const Rect& e = c.rects[v];
            EXPECT_EQ(r.left, e.left) << c.shown << " views, view " << v;
            EXPECT_EQ(r.top, e.top) << c.shown << " views, view " << v;
            EXPECT_EQ(r.right, e.right) << c.shown << " views, view " << v;
            EXPECT_EQ(r.bottom, e.bottom) << c.shown << " views, view " << v;
        }
    }
}

// --- font heights -------------------------------------------------------------------------

// The size setting's height for one view's rectangle, before its text is fitted.
struct FontCase {
    const char* name;
    uint32_t mode, size, weight, w, h, height;
};

// In mode 0 the larger side counts: 400 x 300 with weight 2 gives 400 / 2 = 200, and 100 x 500
// with weight 1 gives 500. Weight 0 acts as 1 and so avoids a division by zero. Mode 1 gives 117
// for either weight, and mode 2 returns the size itself. A display 80 high gives 80 * 1.5 / 2 = 60
// for any size in modes 0 and 1. A result too large for 32 bits stops at the maximum.
const FontCase kFontCases[] = {
    {"auto scale", 0, 64, 2, 400, 300, 200},
    {"no big seconds, one group", 1, 50, 1, 300, 200, 117},
    {"no big seconds, two groups", 1, 50, 2, 300, 200, 117},
    {"low display ignores the size", 0, 999, 2, 300, 80, 60},
    {"low display, no big seconds", 1, 5, 2, 300, 80, 60},
    {"use font size ignores weight", 2, 30, 4, 40, 30, 30},
    {"never composed", 0, 64, 0, 400, 300, 400},
    {"taller than wide", 0, 64, 1, 100, 500, 500},
    {"damaged size does not wrap", 0, 0xFFFFFFFFu, 1, 1000, 1000, 0xFFFFFFFFu},
};

TEST_F(LayoutTest, FontHeights) {
    for (const FontCase& c : kFontCases)
        EXPECT_EQ(font_height(c.mode, c.size, c.weight, c.w, c.h), c.height) << c.name;
}

// --- colours and marker -------------------------------------------------------------------

TEST_F(LayoutTest, FlashingViewsInvertInTheOddAlarmPhases) {
    g_settings.text_colour[1] = 0x00FFFFFF;
    g_settings.back_colour[1] = 0x00000080;
    // Besides the odd phases up to 15, the even phases 6, 8 and 16 invert, so 5 to 9 is one
    // unbroken run. From 17 on nothing inverts, which the loop to 40 confirms.
    const uint32_t inverted[] = {1, 3, 5, 6, 7, 8, 9, 11, 13, 15, 16};
    for (uint32_t flash = 0; flash <= 1; ++flash) {
        g_settings.flash_display[1] = flash;
        for (uint32_t phase = 0; phase <= 40; ++phase) {
            g_app.view_state[1] = phase;
            bool expected = false;
            // With the flash off, no phase may invert.
            for (uint32_t p : inverted)
                expected = expected || (flash == 1 && p == phase);
            EXPECT_EQ(view_inverted(1), expected) << "flash " << flash << " phase " << phase;
            ViewColours c = view_colours(1);
            EXPECT_EQ(c.area, expected ? 0x00FFFFFFu : 0x00000080u) << phase;
            EXPECT_EQ(c.text, expected ? 0x00000080u : 0x00FFFFFFu) << phase;
        }
    }
    // The flash is still on from the loop, so this result comes from the phase alone: the largest
    // number is no flash phase.
    g_app.view_state[1] = 0xFFFFFFFFu;
    EXPECT_FALSE(view_inverted(1));
}

TEST_F(LayoutTest, MarkerOnlyForTheCurrentViewInALargeDisplay) {
    g_app.current_view = 1;
    // Both sides must exceed 100 pixels. The refusals after it each break one condition: no
    // marker, a view that is not current, a width of 100, a height of 100, and chess mode.
    EXPECT_TRUE(marker_shown(1, 101, 101));
    EXPECT_FALSE(marker_shown(kNoMarker, 400, 300));
    EXPECT_FALSE(marker_shown(0, 400, 300));
    EXPECT_FALSE(marker_shown(1, 100, 300));
    EXPECT_FALSE(marker_shown(1, 300, 100));
    g_app.chess_mode = 2;
    EXPECT_FALSE(marker_shown(1, 400, 300));
}

// --- view selection -----------------------------------------------------------------------

// Where a pass's repaint of one view lands: its rectangle in the client area, below the strip,
// or at the top while hidden buttons leave the display the whole window.
TEST_F(LayoutTest, ViewDisplayRectsFollowTheViewsAndTheCopiesPlace) {
    client(400, 360);
    // Three extra views make four in two rows. Each is 200 x 150 in the 400 x 300 display, and the
    // strip adds 60 to the tops and bottoms: view 3 runs from 150 + 60 = 210 to 360.
    g_settings.extra_views = 3;
    layout_display();
    auto rect = [](uint32_t v) {
        Rect r = view_display_rect(v);
        return std::vector<int>{r.left, r.top, r.right, r.bottom};
    };
    EXPECT_EQ(rect(0), (std::vector<int>{0, 60, 200, 210}));
    EXPECT_EQ(rect(3), (std::vector<int>{200, 210, 400, 360}));
    g_settings.hide_buttons = 1;
    g_app.any_view_active = 1;
    layout_display();
    // Without the strip the display is 360 high, so the rows split at 180 and no offset is added.
    EXPECT_EQ(rect(3), (std::vector<int>{200, 180, 400, 360}));
    // No layout follows: the rectangles use the current number of views with the display size
    // already stored.
    g_settings.extra_views = 0;
    EXPECT_EQ(rect(0), (std::vector<int>{0, 0, 400, 360}));
    EXPECT_EQ(rect(1), (std::vector<int>{0, 0, 0, 0})) << "a view not shown";
}

struct SelectCase {
    // x and y are client coordinates, strip included, and expected is the view that should become
    // current.
    uint32_t extra_views, x, y, expected;
};

// Display 400 x 300 below the 60-pixel strip: the middle row is at y 210.
const SelectCase kSelectCases[] = {
    {0, 390, 290, 0}, {1, 199, 100, 0}, {1, 200, 100, 1}, {2, 132, 100, 0}, {2, 133, 100, 1},
    {2, 265, 100, 1}, {2, 266, 100, 2}, {3, 100, 200, 0}, {3, 300, 200, 1}, {3, 100, 220, 2},
    {3, 300, 220, 3}, {3, 300, 209, 1}, {3, 300, 210, 3}, // the rows split where the rectangles do
};

// The strip's 60 is taken off y first: 209 becomes 149, the last line of the upper row, and 210
// becomes 150, the first of the lower. Three views split at 133 and 266, as their rectangles do,
// so x 132 is view 0 and x 133 is view 1.
TEST_F(LayoutTest, ClickSelectsTheViewUnderThePoint) {
    for (const SelectCase& c : kSelectCases) {
        fake_reset();
        client(400, 360);
        layout_display();
        g_settings.extra_views = c.extra_views;
        // Puts a state that calls for "Stop" on the view about to be picked, so the caption shows
        // that the button followed the selection.
        g_app.view_state[c.expected] = 10;
        bool changed = select_view_at(c.x, c.y);
        fake_show_changes();
        EXPECT_EQ(g_app.current_view.load(), c.expected)
            << c.extra_views << " " << c.x << "," << c.y;
        // View 0 is current after the reset, so a click on it changes nothing: it returns false,
        // repaints nothing and leaves the caption empty.
        EXPECT_EQ(changed, c.expected != 0);
        EXPECT_EQ(fake.display_invalidations, c.expected != 0 ? 1 : 0);
        EXPECT_EQ(fake.start_caption, c.expected != 0 ? "Stop" : "");
    }
}

TEST_F(LayoutTest, NoSelectionInChessMode) {
    client(400, 360);
    layout_display();
    g_settings.extra_views = 1;
    g_app.chess_mode = 2;
    // With two views, x 300 lies in view 1, so only chess mode can be what stops the selection.
    EXPECT_FALSE(select_view_at(300, 100));
    EXPECT_EQ(g_app.current_view.load(), 0u);
    EXPECT_EQ(fake.display_invalidations, 0);
}

// --- control strip ------------------------------------------------------------------------

struct StripVisibilityCase {
    // Four inputs and two results: boxes covers the ids in kStrip, extras the ids 1006 to 1008.
    // "Less Buttons" takes away the extras alone, while a hidden strip or chess mode takes both.
    const char* name;
    uint32_t hide_buttons, active, chess, less_buttons;
    bool boxes, extras;
};

const StripVisibilityCase kVisibilityCases[] = {
    {"normal", 0, 0, 0, 0, true, true},
    {"hide buttons, nothing runs", 1, 0, 0, 0, true, true},
    {"hide buttons while active", 1, 1, 0, 0, false, false},
    {"chess", 0, 0, 2, 0, false, false},
    {"less buttons", 0, 1, 0, 1, true, false},
    {"less buttons, hidden strip", 1, 1, 0, 1, false, false},
};

TEST_F(LayoutTest, ControlStripVisibility) {
    static constexpr uint32_t kStrip[] = {1000, 1001, 1002, 1003, 1004,
                                          1005, 1101, 1102, 1103, 1105};
    for (const StripVisibilityCase& c : kVisibilityCases) {
        fake_reset();
        client(400, 300);
        g_settings.hide_buttons = c.hide_buttons;
        g_app.any_view_active = c.active;
        g_app.chess_mode = c.chess;
        g_settings.less_buttons = c.less_buttons;
        update_control_strip();
        for (uint32_t id : kStrip)
            EXPECT_EQ(control(id).visible, c.boxes) << c.name << " " << id;
        for (uint32_t id : {1006u, 1007u, 1008u})
            EXPECT_EQ(control(id).visible, c.extras) << c.name << " " << id;
        EXPECT_EQ(fake.bitmap_drops, 1) << c.name;
        // The strip's area needs erasing when its controls change, except in chess mode, where no
        // erasing repaint is asked for.
        EXPECT_EQ(fake.erasing_invalidations, c.chess ? 0 : 1) << c.name;
    }
}

// A button that does not lie wholly inside the client width is hidden, so the Tab key never
// takes the focus where nobody sees it; it comes back as the window widens.
TEST_F(LayoutTest, StripButtonsOutsideTheClientAreaHide) {
    const struct {
        uint32_t width, dpi;
        bool start, reset, options, help, about;
    } cases[] = {
        {147, 96, true, true, false, false, false},  // Small
        {237, 96, true, true, true, false, false},   // Options ends at 237
        {236, 96, true, true, false, false, false},
        {377, 96, true, true, true, true, true},
        {294, 192, true, true, false, false, false}, // Small at 192 DPI: Reset ends at 290
        {754, 192, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        fake_reset();
        set_layout_dpi(c.dpi);
        client(c.width, 200);
        update_control_strip();
        // The order must match kStripButtons, since the loop pairs the two by index. A button
        // added there needs a value here, or the loop reads past the end.
        const bool want[] = {c.start, c.reset, c.options, c.help, c.about};
        for (uint32_t i = 0; i < kStripButtonCount; ++i)
            EXPECT_EQ(control(kStripButtons[i].id).visible, want[i])
                << c.width << " at " << c.dpi << ", button " << kStripButtons[i].id;
    }
    // This fixture has no TearDown, so the DPI is put back by hand. The EXPECT checks above do not
    // leave the function when they fail, so this line is still reached.
    set_layout_dpi(kBaseDpi);

    // Widening the window alone (a layout, no strip update) brings them back.
    fake_reset();
    client(147, 200);
    update_control_strip();
    // 480 is past the 377 at which the last button fits.
    client(480, 200);
    layout_display();
    EXPECT_TRUE(control(IDC_ABOUT).visible);
    // "Less Buttons" keeps them hidden however wide.
    g_settings.less_buttons = 1;
    layout_display();
    EXPECT_FALSE(control(IDC_ABOUT).visible);
    EXPECT_TRUE(control(IDC_RESET).visible);
    // A minimised window's empty client area leaves them for the restore.
    g_settings.less_buttons = 0;
    // Brings the buttons back at width 480 first. The empty client area that follows must leave
    // them visible, although no button lies inside a width of 0.
    layout_display();
    client(0, 0);
    layout_display();
    EXPECT_TRUE(control(IDC_ABOUT).visible);
}

TEST_F(LayoutTest, NarrowWindowHidesTheDaysPairAfterTheStripShowsIt) {
    client(210, 200);
    // The strip update shows the whole strip, and at 210 the days pair has to be hidden again
    // afterwards. The hours stay, which shows that only the pair is affected.
    update_control_strip();
    EXPECT_FALSE(control(IDC_DAYS).visible);
    EXPECT_FALSE(control(IDC_DAYS_SPIN).visible);
    EXPECT_TRUE(control(IDC_HOURS).visible);
    client(211, 200);
    update_control_strip();
    EXPECT_TRUE(control(IDC_DAYS).visible);
    EXPECT_TRUE(control(IDC_DAYS_SPIN).visible);
}

} // namespace

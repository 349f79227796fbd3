/*
 * Works out where the strip's controls, the views and the main window go, and how large and in
 * what colours a view's text is drawn. layout_display is the centre: it stores the display's top,
 * width and height in g_app, then places the boxes and buttons. view_display_rect and
 * select_view_at read those stored sizes, so they are right only after it has run.
 * update_control_strip sets visibility first and ends in layout_display. Measures are written for
 * 96 DPI and scaled by the stored DPI or by one the caller passes.
 */
#include "ui/layout.h"

#include <algorithm>
#include <atomic>

#include "core/app_state.h"
#include "core/states.h"
#include "engine/chess.h"
#include "engine/views.h"
#include "platform/platform.h"
#include "resources/ids_main_window.h"
#include "ui/high_contrast.h"

namespace {

constexpr int kBoxTop = 30;
constexpr int kBoxHeight = 22;
constexpr int kSpinWidth = 15;
constexpr int kBoxGap = 14;
constexpr uint32_t kWideDisplay = 210; // wider than this, the days box has room
constexpr uint32_t kBoxLeft = 3;
constexpr uint32_t kNarrowestBox = 40, kWidestBox = 95; // with the spinner
constexpr int kSpinOverlap = 2;
// One distance serves all four boxes: a box's id plus this is its letter's id.
constexpr uint32_t kUnitIdOffset = IDC_HOURS_UNIT - IDC_HOURS;
constexpr uint32_t kMarkerRoom = 100;
constexpr uint32_t kLargestDpi = 8 * kBaseDpi;
constexpr uint32_t kSmallestDpi = kBaseDpi / 2;
// The three sizes of the Size entries, outer width and height.
constexpr Size kWindowSizes[3] = {{155, 120}, {480, 320}, {800, 600}};

// Changed only by set_layout_dpi, so it stays between 1 and 768.
std::atomic<uint32_t> g_layout_dpi{kBaseDpi};

uint32_t px(uint32_t n, uint32_t dpi) {
    return static_cast<uint32_t>(scale_px(static_cast<int>(n), dpi));
}

bool chess_on() {
    return g_app.chess_mode.load() != chess_phase::kOff;
}

bool buttons_hidden_while_active() {
    return ld(g_settings.hide_buttons) == 1 && g_app.any_view_active.load() == 1;
}

bool strip_shown() {
    return !(buttons_hidden_while_active() || chess_on());
}

bool is_extra_button(uint32_t id) {
    return id == IDC_OPTIONS || id == IDC_HELP_BUTTON || id == IDC_ABOUT;
}

// A minimised window's client area is empty: the buttons then keep their state for the restore.
void show_strip_buttons(uint32_t client_width) {
    uint32_t dpi = layout_dpi();
    for (const StripButton& b : kStripButtons) {
        bool shown = strip_shown() && !(is_extra_button(b.id) && ld(g_settings.less_buttons) == 1);
        if (client_width != 0) shown = shown && strip_button_fits(b, client_width, dpi);
        plat_show_control(b.id, shown);
    }
}

void place_time_boxes(uint32_t width) {
    static constexpr uint32_t kBoxes[4] = {IDC_DAYS, IDC_HOURS, IDC_MINUTES, IDC_SECONDS};
    uint32_t dpi = layout_dpi();
    TimeBoxPlaces p = time_box_places(width, dpi);
    int top = scale_px(kBoxTop, dpi), height = scale_px(kBoxHeight, dpi);
    int spin = scale_px(kSpinWidth, dpi);
    for (int i = 0; i < 4; ++i) {
        uint32_t letter = kBoxes[i] + kUnitIdOffset;
        bool shown = p.units_shown && strip_shown() && (i > 0 || p.days_shown);
        if (shown) plat_move_control(letter, p.unit_left[i], top, scale_px(kUnitRoom, dpi), height);
        plat_show_control(letter, shown);
    }
    if (!p.days_shown) {
        plat_show_control(IDC_DAYS, false);
        plat_show_control(IDC_DAYS_SPIN, false);
    } else if (!buttons_hidden_while_active()) {
        // Shown again here when the window has grown wide enough; while a running view hides the
        // buttons it is left as it is.
        plat_show_control(IDC_DAYS, true);
        plat_show_control(IDC_DAYS_SPIN, true);
    }
    for (int i = p.days_shown ? 0 : 1; i < 4; ++i) {
        plat_move_control(kBoxes[i], p.box_left[i], top, p.box_width, height);
        plat_move_control(kBoxes[i] + 100, p.spin_left[i], top, spin, height);
    }
}

} // namespace

const StripButton kStripButtons[kStripButtonCount] = {
    {IDC_START, 3, 3, 70, 25},       {IDC_RESET, 75, 3, 70, 25},  {IDC_OPTIONS, 172, 3, 65, 25},
    {IDC_HELP_BUTTON, 242, 3, 65, 25}, {IDC_ABOUT, 312, 3, 65, 25},
};

Rect strip_button_rect(const StripButton& button, uint32_t dpi) {
    int left = scale_px(button.x, dpi), top = scale_px(button.y, dpi);
    return {left, top, left + scale_px(button.width, dpi), top + scale_px(button.height, dpi)};
}

// The right edge may touch the client edge: Options at 96 DPI ends at 172 + 65 = 237, so a width
// of 237 shows it and 236 hides it.
bool strip_button_fits(const StripButton& button, uint32_t client_width, uint32_t dpi) {
    return strip_button_rect(button, dpi).right <= static_cast<int>(client_width);
}

uint32_t layout_dpi() {
    return g_layout_dpi.load();
}

void set_layout_dpi(uint32_t dpi) {
    g_layout_dpi = dpi == 0 || dpi > kLargestDpi ? kBaseDpi : dpi;
}

uint32_t strip_pixels() {
    return px(kStripHeight, layout_dpi());
}

Size main_window_size(uint32_t size_index, uint32_t dpi) {
    Size s = kWindowSizes[size_index < 3 ? size_index : 0];
    return {scale_px(s.width, dpi), scale_px(s.height, dpi)};
}

Size minimum_window_size(uint32_t dpi) {
    return main_window_size(0, dpi);
}

// Right and bottom are corrected first, so that left and top win when both cannot hold. In an area
// from 0 to 1920, a window 300 wide at 1800 moves to 1620; one 2000 wide goes to -80 and then to
// 0, reaching past the right edge.
Rect fit_inside(Rect r, Rect area) {
    int w = r.right - r.left, h = r.bottom - r.top;
    // Too large to fit: the top-left corner stays visible, where a caption and the first
    // controls are.
    if (r.right > area.right) r.left = area.right - w;
    if (r.bottom > area.bottom) r.top = area.bottom - h;
    if (r.left < area.left) r.left = area.left;
    if (r.top < area.top) r.top = area.top;
    return {r.left, r.top, r.left + w, r.top + h};
}

// 144 and 144 give 144; 144 and 120, or 40 and 40, give 0.
uint32_t plausible_dpi(uint32_t x_dpi, uint32_t y_dpi) {
    return x_dpi == y_dpi && y_dpi >= kSmallestDpi && y_dpi <= kLargestDpi ? y_dpi : 0;
}

namespace {

// Widened before subtracting: a rectangle out of a message can span more than an int holds.
int64_t width_of(const Rect& r) { return int64_t{r.right} - r.left; }
int64_t height_of(const Rect& r) { return int64_t{r.bottom} - r.top; }

// Merely touching the monitor's edge is no overlap. On a monitor 1920 wide, a width up to 3840
// passes.
bool usable_suggestion(const Rect& r, uint32_t dpi, const Rect& monitor) {
    Size least = minimum_window_size(dpi);
    bool overlaps = r.left < monitor.right && r.right > monitor.left && r.top < monitor.bottom &&
                    r.bottom > monitor.top;
    return overlaps && width_of(r) >= least.width && height_of(r) >= least.height &&
           width_of(r) <= 2 * width_of(monitor) && height_of(r) <= 2 * height_of(monitor);
}

int64_t clamped(int64_t n, int64_t low, int64_t high) { return std::max(low, std::min(n, high)); }

} // namespace

Rect window_after_dpi_change(const Rect* suggested, Rect current, uint32_t old_dpi,
                             uint32_t new_dpi, Rect monitor, Rect work_area) {
    if (suggested && usable_suggestion(*suggested, new_dpi, monitor)) return *suggested;
    Size least = minimum_window_size(new_dpi);
    // An old DPI of 0 counts as 96, which keeps the divisions below from dividing by zero.
    int64_t from = old_dpi ? old_dpi : kBaseDpi;
    // 480 pixels at 96 DPI become 720 at 144. The upper limit is never below the least size, even
    // in a tiny work area.
    int64_t w = clamped(width_of(current) * new_dpi / from, least.width,
                        std::max<int64_t>(least.width, width_of(work_area)));
    int64_t h = clamped(height_of(current) * new_dpi / from, least.height,
                        std::max<int64_t>(least.height, height_of(work_area)));
    // A refused suggestion still gives its place; only its size is dropped.
    const Rect& place = suggested ? *suggested : current;
    // Within the work area's reach first, so that the sums below stay in range.
    int64_t left = clamped(place.left, work_area.left - w, work_area.right);
    int64_t top = clamped(place.top, work_area.top - h, work_area.bottom);
    Rect r = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + w),
              static_cast<int>(top + h)};
    return fit_inside(r, work_area);
}

TimeBoxPlaces time_box_places(uint32_t display_width, uint32_t dpi) {
    bool wide = display_width > px(kWideDisplay, dpi);
    uint32_t c = wide ? display_width / 4 : display_width / 3;
    // A display of 400 at 96 DPI gives 100, cut to 95; less the spinner's 15, the box is 80 wide.
    c = std::clamp<uint32_t>(c, px(kNarrowestBox, dpi), px(kWidestBox, dpi));
    TimeBoxPlaces p{};
    p.days_shown = wide;
    p.box_width = static_cast<int>(c) - scale_px(kSpinWidth, dpi);
    int unit = scale_px(kUnitRoom, dpi), spin = scale_px(kSpinWidth, dpi);
    // The first pass leaves room for the letters, the second is the fallback without it. With four
    // boxes at their widest, the last letter ends at 426 (96 DPI): a display of 426 keeps the
    // letters, one of 425 lays the boxes out again 94 apart instead of 106.
    for (bool units : {true, false}) {
        int x = scale_px(kBoxLeft, dpi);
        for (int i = wide ? 0 : 1; i < 4; ++i) {
            p.box_left[i] = x;
            // the spinner covers the box's last two pixels
            p.spin_left[i] = x + p.box_width - scale_px(kSpinOverlap, dpi);
            p.unit_left[i] = p.spin_left[i] + spin;
            x += p.box_width + scale_px(kBoxGap, dpi) + (units ? unit : 0);
        }
        p.units_shown = units;
        if (!units || p.unit_left[3] + unit <= static_cast<int>(display_width)) break;
    }
    return p;
}

// Chess mode keeps the strip's height although its controls are hidden, so the display does not
// move up.
uint32_t strip_height() {
    return buttons_hidden_while_active() && !chess_on() ? 0 : strip_pixels();
}

uint32_t blit_offset() {
    bool busy = g_app.any_view_active.load() == 1 || g_app.alarm_view.load() != kNoView;
    return ld(g_settings.hide_buttons) == 1 && busy && !chess_on() ? 0 : strip_pixels();
}

// The last column and the bottom row take the odd pixels: 100 wide in three gives 0-33, 33-66 and
// 66-100. A count other than 2, 3 or 4 is laid out as one view, and a view beyond the count gets
// an empty rectangle.
Rect view_rect(uint32_t v, uint32_t shown, uint32_t w, uint32_t h) {
    int W = static_cast<int>(w), H = static_cast<int>(h);
    int half = W / 2, third = W / 3;
    switch (shown) {
    case 2:
        return v == 0 ? Rect{0, 0, half, H} : v == 1 ? Rect{half, 0, W, H} : Rect{};
    case 3:
        if (v > 2) return Rect{};
        return Rect{third * static_cast<int>(v), 0, v == 2 ? W : third * static_cast<int>(v + 1),
                    H};
    case 4: {
        if (v > 3) return Rect{};
        int top = v < 2 ? 0 : H / 2, bottom = v < 2 ? H / 2 : H;
        return v % 2 == 0 ? Rect{0, top, half, bottom} : Rect{half, top, W, bottom};
    }
    default:
        return v == 0 ? Rect{0, 0, W, H} : Rect{};
    }
}

Rect view_display_rect(uint32_t v) {
    Rect r = view_rect(v, shown_extra_views() + 1, g_app.display_width.load(),
                       g_app.display_height.load());
    int top = static_cast<int>(blit_offset());
    return {r.left, r.top + top, r.right, r.bottom + top};
}

uint32_t font_height(uint32_t mode, uint32_t size, uint32_t weight, uint32_t w, uint32_t h,
                     uint32_t dpi) {
    uint32_t height;
    if (mode == kUseFontSize) {
        // Adding half of 96 rounds to the nearest: 40 at 144 DPI gives (5760 + 48) / 96 = 60. The
        // weight plays no part in this mode.
        uint64_t scaled = (static_cast<uint64_t>(size) * dpi + kBaseDpi / 2) / kBaseDpi;
        height = static_cast<uint32_t>(std::min<uint64_t>(scaled, UINT32_MAX));
    } else {
        // Mode 1 treats weight 1 as 2, so such a text gets half the height.
        if (mode == 1 && weight == 1) weight = 2;
        if (h < px(kFixedFontThreshold, dpi)) {
            // The weight still divides this below: a view 80 high gives 120, and 60 at weight 2.
            height = h + h / 2;
        } else {
            // In 64 bits, so that a large size from a damaged file gives a large font, not a
            // wrapped tiny one.
            uint64_t scaled = static_cast<uint64_t>(std::max(w, h)) * size / 64;
            height = static_cast<uint32_t>(std::min<uint64_t>(scaled, UINT32_MAX));
        }
        // A weight of 0 leaves the height undivided. For 400 x 200 at size 32 and weight 2, 400 *
        // 32 / 64 = 200 becomes 100.
        if (weight != 0) height /= weight;
    }
    return height;
}

bool view_inverted(uint32_t v) {
    // The range check comes first, since v indexes the arrays after it.
    if (v >= kViewCount || ld(g_settings.flash_display[v]) != 1) return false;
    return view_flash_inverted(g_app.view_state[v].load());
}

ViewColours view_colours(uint32_t v) {
    // A theme's colours have no red of their own: a chess clock low on time is highlighted.
    bool warned = chess_warning_shown(v);
    if (high_contrast_on()) return high_contrast_view_colours(view_inverted(v) || warned);
    uint32_t i = v < kViewCount ? v : 0;
    uint32_t text = ld(g_settings.text_colour[i]), back = ld(g_settings.back_colour[i]);
    // The text colour fills the area here, and a chess warning's red is not used in this phase.
    if (view_inverted(v)) return ViewColours{text, back};
    return ViewColours{back, warned ? kWarningRed : text};
}

bool marker_shown(uint32_t marker, uint32_t w, uint32_t h, uint32_t dpi) {
    // Both sides must exceed this: 100 pixels at 96 DPI, 150 at 144.
    uint32_t room = px(kMarkerRoom, dpi);
    return marker == g_app.current_view.load() && !chess_on() && w > room && h > room;
}

void layout_display() {
    uint32_t width = 0, height = 0;
    plat_client_size(&width, &height);
    uint32_t strip = strip_height();
    g_app.display_top = strip;
    g_app.display_width = width;
    // A window shorter than the strip (minimised, or dragged tiny) has an empty display.
    g_app.display_height = height > strip ? height - strip : 0;
    if (!chess_on()) {
        place_time_boxes(width);
        show_strip_buttons(width);
    }
    plat_drop_display_bitmaps();
    plat_invalidate_window(false);
}

// The boxes are shown or hidden all together; the layout at the end then hides the days box again
// where it has no room.
void update_control_strip() {
    static constexpr uint32_t kBoxes[] = {IDC_HOURS_SPIN, IDC_MINUTES_SPIN, IDC_SECONDS_SPIN,
                                          IDC_DAYS_SPIN,  IDC_HOURS,        IDC_MINUTES,
                                          IDC_SECONDS,    IDC_DAYS};
    bool visible = strip_shown();
    for (uint32_t id : kBoxes)
        plat_show_control(id, visible);
    // Outside chess mode the layout shows the buttons that fit.
    if (chess_on()) {
        // layout_display leaves buttons and letters alone in chess mode, so they are hidden here.
        for (const StripButton& b : kStripButtons) plat_show_control(b.id, false);
        for (uint32_t id : {IDC_DAYS_UNIT, IDC_HOURS_UNIT, IDC_MINUTES_UNIT, IDC_SECONDS_UNIT})
            plat_show_control(id, false);
    }
    layout_display();
    if (!chess_on()) plat_invalidate_window(true);
}

// The column borders repeat view_rect's division: 101 wide in three changes at 33 and 66, not at
// 67. A point above the display counts for the upper row.
bool select_view_at(uint32_t x, uint32_t y) {
    if (chess_on()) return false;
    uint32_t w = g_app.display_width.load(), h = g_app.display_height.load();
    uint32_t top = g_app.display_top.load();
    uint32_t current = g_app.current_view.load();
    uint32_t chosen = current;
    switch (shown_extra_views() + 1) {
    case 2:
        chosen = x < w / 2 ? 0 : 1;
        break;
    case 3:
        chosen = x < w / 3 ? 0 : x < 2 * (w / 3) ? 1 : 2;
        break;
    case 4:
        // The rows split where the view rectangles do: the bottom row begins at H/2.
        chosen = (x < w / 2 ? 0 : 1) + (y >= top + h / 2 ? 2 : 0);
        break;
    default:
        break;
    }
    if (chosen == current) return false;
    g_app.current_view = chosen;
    invalidate_display(false);
    update_start_caption();
    return true;
}

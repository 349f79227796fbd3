#include "ui/display_win32.h"

#include <algorithm>

#include "core/app_state.h"
#include "core/states.h"
#include "core/text_util.h"
#include "core/view_names.h"
#include "engine/chess.h"
#include "engine/time_text.h"
#include "platform/platform.h"
#include "ui/chess_bar.h"
#include "ui/gdi_win32.h"
#include "ui/high_contrast.h"
#include "ui/layout.h"
#include "ui/main_window_win32.h"
#include "ui/view_fonts.h"

namespace {

// Cached between paints; every layout drops them because their size follows the window.
HBITMAP g_display_bitmap = nullptr;
HBITMAP g_chess_bar_bitmap = nullptr;

constexpr uint32_t kLargestFont = 32767; // GDI's coordinates are 16 bits on the oldest systems

// The caller owns the font and must delete it. The face name goes through a buffer of LF_FACESIZE,
// the most GDI takes including the terminator, and a height of 40000 is cut to 32767.
HFONT make_font(uint32_t height, const char* face_field) {
    char face[LF_FACESIZE];
    copy_text(face, sizeof face, face_field);
    int h = static_cast<int>(height < kLargestFont ? height : kLargestFont);
    return CreateFontA(h, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face);
}

// The fonts and brushes of the views, kept between paints as the bitmaps are: a paint made them
// anew for every view. Dropped with the bitmaps at every layout; the main thread alone paints.
struct KeptFont {
    HFONT font = nullptr;
    uint32_t height = 0;
    char face[LF_FACESIZE] = {};
};
struct KeptBrush {
    HBRUSH brush = nullptr;
    COLORREF colour = 0;
};
constexpr uint32_t kKept = 8;
KeptFont g_fonts[kKept];
KeptBrush g_brushes[kKept];
uint32_t g_next_font = 0, g_next_brush = 0;

// Not selected into any device context when this is called: every selection is undone at the
// end of the drawing that made it.
HFONT kept_font(uint32_t height, const char* face_field) {
    char face[LF_FACESIZE];
    copy_text(face, sizeof face, face_field);
    for (const KeptFont& k : g_fonts)
        if (k.font && k.height == height && lstrcmpA(k.face, face) == 0) return k.font;
    HFONT font = make_font(height, face);
    if (!font) return nullptr;
    KeptFont& slot = g_fonts[g_next_font];
    g_next_font = (g_next_font + 1) % kKept;
    if (slot.font) DeleteObject(slot.font);
    slot.font = font;
    slot.height = height;
    copy_text(slot.face, sizeof slot.face, face);
    return font;
}

HBRUSH kept_brush(COLORREF colour) {
    for (const KeptBrush& k : g_brushes)
        if (k.brush && k.colour == colour) return k.brush;
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush) return nullptr;
    KeptBrush& slot = g_brushes[g_next_brush];
    g_next_brush = (g_next_brush + 1) % kKept;
    if (slot.brush) DeleteObject(slot.brush);
    slot.brush = brush;
    slot.colour = colour;
    return brush;
}

void drop_kept_gdi() {
    for (KeptFont& k : g_fonts) {
        if (k.font) DeleteObject(k.font);
        k = KeptFont{};
    }
    for (KeptBrush& k : g_brushes) {
        if (k.brush) DeleteObject(k.brush);
        k = KeptBrush{};
    }
}

void fill(HDC dc, const RECT& rect, COLORREF colour) {
    if (HBRUSH brush = kept_brush(colour)) FillRect(dc, &rect, brush);
}

void draw_line(HDC dc, const char* text, RECT rect) {
    DrawTextA(dc, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Draws a single centred line; nothing when the font cannot be made.
void draw_centred(HDC dc, const char* text, const RECT& rect, uint32_t height, const char* face) {
    HFONT font = kept_font(height, face);
    if (!font) return;
    Selection selected(dc, font);
    draw_line(dc, text, rect);
}

// The view's name in the band at its top, right of the marker where that shows.
void draw_name(HDC dc, uint32_t v, const RECT& band, int marker) {
    char name[kViewNameSize];
    compose_view_label(v, name, sizeof name);
    GdiObject<HFONT> font(make_font(static_cast<uint32_t>(band.bottom - band.top),
                                    g_settings.font_face[v]));
    if (!font) return;
    Selection selected(dc, font.get());
    RECT box = {band.left + marker, band.top, band.right, band.bottom};
    DrawTextA(dc, name, -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void draw_view(HDC dc, uint32_t marker, uint32_t v, const RECT& rect, const char* text,
               uint32_t height) {
    ViewColours colours = view_colours(v);
    fill(dc, rect, colours.area);
    SetBkColor(dc, colours.area);
    SetTextColor(dc, colours.text);
    uint32_t dpi = layout_dpi();
    bool marked = marker_shown(marker, g_app.display_width.load(), g_app.display_height.load(), dpi);
    int marker_size = marked ? scale_px(kMarkerSize, dpi) : 0;
    RECT digits = rect;
    uint32_t name_height =
        view_has_name(v) && g_app.chess_mode.load() == chess_phase::kOff
            ? view_name_height(height, static_cast<uint32_t>(rect.bottom - rect.top), dpi)
            : 0;
    if (name_height > 0) {
        RECT band = {rect.left, rect.top, rect.right, rect.top + static_cast<int>(name_height)};
        draw_name(dc, v, band, marker_size);
        digits.top = band.bottom;
    }
    draw_centred(dc, text, digits, height, g_settings.font_face[v]);

    if (marked) {
        int size = marker_size;
        RECT box = {rect.left, rect.top, rect.left + size, rect.top + size};
        ViewColours mark = marker_colours(v);
        if (mark.area != colours.area) fill(dc, box, mark.area);
        SetBkColor(dc, mark.area);
        SetTextColor(dc, mark.text);
        draw_centred(dc, "*", box, static_cast<uint32_t>(size), g_settings.font_face[v]);
    }
}

// The views that `area` (in the display's own coordinates) touches.
void draw_views(HDC dc, uint32_t w, uint32_t h, const RECT& area) {
    uint32_t shown = shown_extra_views() + 1;
    char texts[kViewCount][kTimeTextSize];
    ViewText views[kViewCount];
    for (uint32_t v = 0; v < shown; ++v) {
        copy_view_text(v, texts[v], &views[v].weight);
        views[v].text = texts[v];
    }
    uint32_t heights[kViewCount];
    view_font_heights(views, shown, w, h, layout_dpi(), heights);
    for (uint32_t v = 0; v < shown; ++v) {
        Rect r = view_rect(v, shown, w, h);
        RECT rect = {r.left, r.top, r.right, r.bottom}, hit;
        if (IntersectRect(&hit, &rect, &area))
            draw_view(dc, shown == 1 ? kNoMarker : v, v, rect, texts[v], heights[v]);
    }
    Rect lines[kMostDividers];
    uint32_t count = view_dividers(shown, w, h, lines);
    for (uint32_t i = 0; i < count; ++i)
        fill(dc, RECT{lines[i].left, lines[i].top, lines[i].right, lines[i].bottom},
             divider_colour());
}

void draw_chess_bar(HDC window_dc) {
    int w = static_cast<int>(g_app.display_width.load());
    int bar = static_cast<int>(strip_pixels());
    MemoryDc memory(window_dc);
    if (!memory) return;
    HDC dc = memory.get();
    if (!g_chess_bar_bitmap) g_chess_bar_bitmap = CreateCompatibleBitmap(window_dc, w, bar);
    if (g_chess_bar_bitmap) {
        Selection bitmap(dc, g_chess_bar_bitmap);
        ChessBarColours colours = chess_bar_colours();
        fill(dc, RECT{0, 0, w, bar}, colours.fill);
        SetTextColor(dc, colours.text);
        SetBkColor(dc, colours.text_back);

        char left[kNameSize], right[kNameSize];
        copy_text(left, sizeof left, g_settings.chess_left_name);
        copy_text(right, sizeof right, g_settings.chess_right_name);
        const char* arrow = g_app.chess_turn.load() == 0 ? "<<<<<<" : ">>>>>>";
        // The player to move's stage, when the game has stages, after a middle dot ("41 · 2"):
        // measured in the code page's text, drawn wide, as not every code page has the dot.
        char number[24] = "";
        append_number(number, sizeof number, chess_move_number());
        uint32_t stage = chess_stage_shown();
        wchar_t wide_number[24];
        if (stage != 0) {
            append_text(number, sizeof number, " \xB7 ");
            append_number(number, sizeof number, stage);
            wsprintfW(wide_number, L"%u \u00B7 %u", chess_move_number(), stage);
        } else {
            wsprintfW(wide_number, L"%u", chess_move_number());
        }
        ChessBarLayout place =
            chess_bar_layout(static_cast<uint32_t>(w), static_cast<uint32_t>(bar), layout_dpi(),
                             g_settings.font_face[0], left, arrow, number, right);
        GdiObject<HFONT> font(make_font(place.font_height, g_settings.font_face[0]));
        if (font) {
            Selection selected(dc, font.get());
            constexpr UINT kName = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
            auto draw = [dc](const char* text, const Rect& r, UINT format) {
                RECT box = {r.left, r.top, r.right, r.bottom};
                if (box.right > box.left) DrawTextA(dc, text, -1, &box, format | DT_NOPREFIX);
            };
            draw(left, place.left, kName);
            draw(arrow, place.arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            RECT number_box = {place.number.left, place.number.top, place.number.right,
                               place.number.bottom};
            if (number_box.right > number_box.left)
                DrawTextW(dc, wide_number, -1, &number_box,
                          DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            draw(right, place.right, kName);
        }

        BitBlt(window_dc, 0, 0, w, bar, dc, 0, 0, SRCCOPY);
    }
}

// Draws the views the paint area touches and copies that area alone: a pass that changed one
// view's text repaints that view. The kept bitmap holds the other views as they were last drawn;
// a new one holds nothing, but then the whole window is invalid.
void paint_views(HDC window_dc, const RECT& paint_area) {
    uint32_t w = g_app.display_width.load(), h = g_app.display_height.load();
    if (w == 0 || h == 0) return;
    int top = static_cast<int>(blit_offset());
    RECT display = {0, top, static_cast<int>(w), top + static_cast<int>(h)}, area;
    if (!IntersectRect(&area, &display, &paint_area)) return;
    MemoryDc memory(window_dc);
    if (!memory) return;
    HDC dc = memory.get();
    if (!g_display_bitmap)
        g_display_bitmap =
            CreateCompatibleBitmap(window_dc, static_cast<int>(w), static_cast<int>(h));
    if (g_display_bitmap) {
        Selection bitmap(dc, g_display_bitmap);
        RECT local = area;
        OffsetRect(&local, 0, -top);
        draw_views(dc, w, h, local);
        BitBlt(window_dc, area.left, area.top, area.right - area.left, area.bottom - area.top, dc,
               local.left, local.top, SRCCOPY);
    }
}

void delete_bitmap(HBITMAP& bitmap) {
    if (bitmap) DeleteObject(bitmap);
    // Set to null through the reference, so the next paint makes a new bitmap and a repeated drop
    // does nothing.
    bitmap = nullptr;
}

} // namespace

void paint_display(HWND window) {
    PaintScope paint(window);
    if (HDC dc = paint.dc()) {
        paint_views(dc, paint.area());
        if (g_app.chess_mode.load() != chess_phase::kOff) draw_chess_bar(dc);
    }
}

namespace {

// Frames sorted by their top edge; count says how many of the two are filled. The index also picks
// the colour in paint_colour_preview, so the order matters.
struct SwatchFrames {
    RECT frame[2];
    int count;
};

// The page's black frames, from the top: the text colour's, then the back colour's.
BOOL CALLBACK collect_frame(HWND control, LPARAM lparam) {
    auto* frames = reinterpret_cast<SwatchFrames*>(lparam);
    char cls[16] = {};
    GetClassNameA(control, cls, sizeof cls);
    // A group box's style number is the black frame's too.
    if (lstrcmpiA(cls, "Static") != 0 ||
        (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) != SS_BLACKFRAME)
        return TRUE;
    RECT r{};
    GetWindowRect(control, &r);
    // GetWindowRect gives screen coordinates, while the swatches are painted in the page's client
    // coordinates; the rectangle is mapped as two points.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    // Two frames are enough: a third ends the enumeration.
    if (frames->count == 2) return FALSE;
    int i = frames->count++;
    // The order of enumeration is not relied on. If the first frame found has its top at 80 and
    // the second at 40, the first moves to slot 1 and the second takes slot 0.
    if (i == 1 && r.top < frames->frame[0].top) {
        frames->frame[1] = frames->frame[0];
        i = 0;
    }
    frames->frame[i] = r;
    return TRUE;
}

} // namespace

// The swatches fill their frames less the frame's line and a one-pixel gap, so they follow the
// page's dialog units at any DPI.
void paint_colour_preview(HWND page) {
    PaintScope paint(page);
    if (HDC dc = paint.dc()) {
        uint32_t v = g_app.options_view.load();
        if (v >= kViewCount) v = 0;
        SwatchFrames frames{};
        EnumChildWindows(page, collect_frame, reinterpret_cast<LPARAM>(&frames));
        const uint32_t colours[2] = {ld(g_settings.text_colour[v]), ld(g_settings.back_colour[v])};
        for (int i = 0; i < frames.count && i < 2; ++i) {
            RECT r = frames.frame[i];
            InflateRect(&r, -2, -2);
            if (r.right > r.left && r.bottom > r.top) fill(dc, r, colours[i]);
        }
    }
}

uint32_t plat_text_width(const char* face, uint32_t cell_height, const char* text) {
    MemoryDc dc(nullptr);
    GdiObject<HFONT> font(make_font(cell_height, face));
    if (!dc || !font) return 0;
    Selection selected(dc.get(), font.get());
    SIZE size = {};
    GetTextExtentPoint32A(dc.get(), text, lstrlenA(text), &size);
    return size.cx > 0 ? static_cast<uint32_t>(size.cx) : 0;
}

void release_display_bitmaps() {
    delete_bitmap(g_display_bitmap);
    delete_bitmap(g_chess_bar_bitmap);
    drop_kept_gdi();
}

// Outside chess mode the chess bar's bitmap is unused, so a layout may drop both alike. A
// layout run by the counting or alarm thread hands the drop to the main thread, which may be
// painting with the bitmap selected; the posted drop arrives before the repaint it asked for.
void plat_drop_display_bitmaps() {
    // The thread that created the main window also receives its paint messages, so on that thread
    // no paint can start during the drop. Posting does not wait, so another thread goes on at
    // once.
    if (GetWindowThreadProcessId(g_main_window, nullptr) == GetCurrentThreadId())
        release_display_bitmaps();
    else
        PostMessageA(g_main_window, WM_KOBU_DROP_BITMAPS, 0, 0);
}

// The digits as the screen shows them, read from their ink in each view, and the strip's focus
// at the Small size. Listed in KOBU_E2E_DISPLAY_CASES in tests/e2e/e2e.cmake; they run at 96
// and at 144 DPI.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

constexpr COLORREF kBack = RGB(255, 255, 255);
// A colour of its own for each view's digits, so that ink in a neighbour's place is seen.
constexpr COLORREF kInk[4] = {RGB(200, 0, 0), RGB(0, 140, 0), RGB(0, 0, 210), RGB(150, 0, 150)};
// Texts of different lengths: hours, minutes, seconds only, minutes.
constexpr uint32_t kDurations[4] = {(3600 + 29 * 60 + 51) * 1000, (4 * 60 + 55) * 1000, 59000,
                                    (12 * 60 + 34) * 1000};
const char* const kTexts[4] = {"1:29:51", "04:55", "59", "12:34"};
constexpr uint32_t kWeights[4] = {3, 2, 1, 2};
constexpr uint32_t kSize = 50; // "No Big Seconds", the default
// The chess clock options' boxes.
enum : int {
    kChessStart = 1,
    kChessLeftSecondsBox = 1018,
    kChessLeftMinutesBox = 1022,
    kChessRightSecondsBox = 1025,
    kChessRightMinutesBox = 1031,
};

int screen_dpi() {
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

int scaled(int n) {
    int dpi = screen_dpi();
    return (n * dpi + 48) / 96;
}

// Kobu's own division of the display among the views.
RECT view_place(int v, int shown, int w, int h) {
    int half = w / 2;
    if (shown == 2) return v == 0 ? RECT{0, 0, half, h} : RECT{half, 0, w, h};
    if (shown == 4) {
        int top = v < 2 ? 0 : h / 2, bottom = v < 2 ? h / 2 : h;
        return v % 2 == 0 ? RECT{0, top, half, bottom} : RECT{half, top, w, bottom};
    }
    return RECT{0, 0, w, h};
}

struct Ink {
    RECT box{-1, -1, -1, -1}; // of the pixels that are not the background
    int width() const { return box.left < 0 ? 0 : box.right - box.left; }
    int height() const { return box.top < 0 ? 0 : box.bottom - box.top; }
};

// The view's ink, leaving out the current view's "*" in its top-left corner.
Ink ink_in(const Shot& shot, const RECT& r) {
    Ink ink;
    const int marker = scaled(20);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (shot.at(x, y) == kBack) continue;
            if (x < r.left + marker && y < r.top + marker) continue;
            if (ink.box.left < 0) ink.box = {x, y, x + 1, y + 1};
            ink.box.left = std::min<LONG>(ink.box.left, x);
            ink.box.right = std::max<LONG>(ink.box.right, x + 1);
            ink.box.top = std::min<LONG>(ink.box.top, y);
            ink.box.bottom = std::max<LONG>(ink.box.bottom, y + 1);
        }
    return ink;
}

// The cell height the size rule gave before each view was sized on its own: the whole display's
// height rule, divided by the weight, and by 4 with several views.
uint32_t old_rule_height(uint32_t weight, uint32_t w, uint32_t h, int shown) {
    uint32_t d = weight == 1 ? 2 : weight; // "No Big Seconds"
    uint32_t height = h < static_cast<uint32_t>(scaled(100)) ? h + h / 2 : std::max(w, h) * kSize / 64;
    height /= d;
    return shown > 1 ? height / 4 : height;
}

// The ink height of `text` drawn as Kobu draws it, in a rectangle of w x h.
int drawn_ink_height(const char* text, uint32_t cell, int w, int h) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFontA(static_cast<int>(cell), 0, 0, 0, FW_DONTCARE, 0, 0, 0,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, 0, "Arial");
    HGDIOBJ old_font = SelectObject(dc, font);
    RECT r = {0, 0, w, h};
    HBRUSH white = CreateSolidBrush(kBack);
    FillRect(dc, &r, white);
    DeleteObject(white);
    SetBkColor(dc, kBack);
    SetTextColor(dc, kInk[0]);
    DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int top = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (GetPixel(dc, x, y) != kBack) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    SelectObject(dc, old_font);
    DeleteObject(font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return top < 0 ? 0 : bottom - top + 1;
}

// The display as it settles: two pictures in a row alike, every view with ink.
Shot settled_display(HWND main, int top, int shown, const char* what) {
    RECT c = client_rect(main);
    RECT area = {0, top, c.right, c.bottom};
    Shot last;
    DWORD start = GetTickCount();
    for (;;) {
        Shot now = shoot(main, area);
        bool inked = true;
        for (int v = 0; v < shown; ++v)
            inked = inked && ink_in(now, view_place(v, shown, now.width, now.height)).height() > 0;
        if (inked && now.pixels == last.pixels) return now;
        if (GetTickCount() - start > deadline_ms()) fail("%s never settled", what);
        last = now;
        Sleep(60);
    }
}

// Reads every shown view's ink and checks the rule: one height for all, the bounding view's
// digits filling its width or height, no ink in a neighbour's place.
void check_views(HWND main, int top, int shown, const int views[], const char* what,
                 const std::string& picture) {
    Shot shot = settled_display(main, top, shown, what);
    int lowest = 1 << 30, highest = 0;
    bool fills = false;
    std::string figures;
    for (int i = 0; i < shown; ++i) {
        RECT r = view_place(i, shown, shot.width, shot.height);
        Ink ink = ink_in(shot, r);
        int vw = r.right - r.left, vh = r.bottom - r.top;
        lowest = std::min(lowest, ink.height());
        highest = std::max(highest, ink.height());
        fills = fills || ink.width() * 10 >= vw * 7 || ink.height() * 2 >= vh;
        char line[120];
        wsprintfA(line, " [%s: ink %dx%d in %dx%d]", kTexts[views[i]], ink.width(), ink.height(),
                  vw, vh);
        figures += line;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                for (int j = 0; j < shown; ++j)
                    if (j != i && shot.at(x, y) == kInk[views[j]]) {
                        shot.save_bmp(picture);
                        fail("%s: the ink of \"%s\" lies at %d,%d in the view of \"%s\"", what,
                             kTexts[views[j]], x, y, kTexts[views[i]]);
                    }
    }
    note("%s:%s", what, figures.c_str());
    // One view in a display of 100 px or more keeps the size rule's height, checked against it by
    // the caller; in a lower one (Small) it fills its view as several views do.
    if (shown == 1 && shot.height >= scaled(100)) return;
    if (highest - lowest > 2 || !fills) shot.save_bmp(picture);
    check(highest - lowest <= 2, "%s: the digits' ink is %d to %d px high", what, lowest, highest);
    check(fills, "%s: no view's digits span 70 %% of its width or 50 %% of its height", what);
}

SettingsImage views_file() {
    SettingsImage file = SettingsImage::defaults();
    for (int v = 0; v < 4; ++v) {
        file.set_u32(kViewDuration + 4 * v, kDurations[v]);
        file.set_u32(kTextColour + 4 * v, kInk[v]);
        file.set_u32(kBackColour + 4 * v, kBack);
    }
    return file;
}

} // namespace

// At Small and Medium, one, two and four views of different text lengths, then the two chess
// clocks: the digits read alike, fill the view that bounds them and keep to their own views;
// one view at Medium keeps the height it had, one at Small fills its view.
E2E_CASE(digits_fill_their_views) {
    HWND main = start_with_settings(k, views_file().bytes());
    // Alone on its desktop: a place clear of the tray window, wholly on the screen at Medium.
    SetWindowPos(main, nullptr, 120, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int strip = scaled(kStripHeight);
    const char* sizes[] = {"Small", "Medium"};
    for (int size = 0; size < 2; ++size) {
        post_command(main, kSmallSizeCommand + size);
        wait_until(
            [&] {
                RECT r{};
                GetWindowRect(main, &r);
                return r.right - r.left == scaled(size == 0 ? 155 : 480);
            },
            sizes[size]);
        for (int shown : {1, 2, 4}) {
            post_command(main, kSingleCommand + shown - 1);
            const int views[4] = {0, 1, 2, 3};
            char what[80];
            wsprintfA(what, "%s, %d view%s", sizes[size], shown, shown > 1 ? "s" : "");
            std::string picture = k.folder() + "digits-" + sizes[size] + "-" +
                                  std::to_string(shown) + ".bmp";
            check_views(main, strip, shown, views, what, picture);
            if (shown != 1) continue;
            RECT c = client_rect(main);
            uint32_t w = c.right, h = c.bottom - strip;
            if (h < static_cast<uint32_t>(scaled(100))) continue;
            int old = drawn_ink_height(kTexts[0], old_rule_height(kWeights[0], w, h, 1), w, h);
            Shot shot = settled_display(main, strip, 1, what);
            int shown_ink = ink_in(shot, view_place(0, 1, shot.width, shot.height)).height();
            check(std::abs(shown_ink - old) <= 2,
                  "%s: one view's digits are %d px high; the size rule gave %d", what, shown_ink,
                  old);
        }
    }

    // The chess clocks below their bar: an hour and a half against five minutes.
    post_command(main, kChessCommand);
    HWND chess = k.wait_dialog("Chess Clock Options");
    set_item_text(chess, kChessLeftMinutesBox, "90");
    set_item_text(chess, kChessLeftSecondsBox, "0");
    set_item_text(chess, kChessRightMinutesBox, "5");
    set_item_text(chess, kChessRightSecondsBox, "0");
    press(chess, kChessStart);
    k.wait_gone(chess, "Start to close the chess clock options");
    wait_until([&] { return !item_visible(main, kStartButton); }, "chess mode");
    // The left clock counts: its seconds change while the pattern 1:29:5x holds for 10 s.
    Shot shot = settled_display(main, strip, 2, "the chess clocks");
    RECT left = view_place(0, 2, shot.width, shot.height),
         right = view_place(1, 2, shot.width, shot.height);
    Ink a = ink_in(shot, left), b = ink_in(shot, right);
    note("chess clocks: ink %dx%d and %dx%d in %ldx%ld views", a.width(), a.height(), b.width(),
         b.height(), right.right - right.left, right.bottom - right.top);
    if (std::abs(a.height() - b.height()) > 2) shot.save_bmp(k.folder() + "chess.bmp");
    check(std::abs(a.height() - b.height()) <= 2, "the chess clocks' digits are %d and %d px high",
          a.height(), b.height());
    int vw = left.right - left.left, vh = left.bottom - left.top;
    check(a.width() * 10 >= vw * 7 || a.height() * 2 >= vh ||
              b.width() * 10 >= (right.right - right.left) * 7 || b.height() * 2 >= vh,
          "neither chess clock's digits span 70 %% of its width or 50 %% of its height");
    post_command(main, kChessCommand);
    wait_until([&] { return item_visible(main, kResetButton); }, "chess mode to end");
    k.close();
}

namespace {

HWND focused_control(HWND main) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    DWORD thread = GetWindowThreadProcessId(main, nullptr);
    if (!GetGUIThreadInfo(thread, &info)) return nullptr;
    return info.hwndFocus;
}

// Tab presses through the strip: every control that takes the focus shows, inside the client
// area. Gives the ids that took it.
std::vector<int> tab_round(HWND main, const char* what) {
    std::vector<int> ids;
    RECT client = client_rect(main);
    HWND first = nullptr;
    for (int press = 0; press < 16; ++press) {
        HWND before = focused_control(main);
        post_key(main, VK_TAB);
        HWND now = nullptr;
        DWORD start = GetTickCount();
        while ((now = focused_control(main)) == before && GetTickCount() - start < 1000) Sleep(20);
        if (!now || now == main) fail("%s: Tab left no control with the focus", what);
        RECT r{};
        GetWindowRect(now, &r);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        int id = GetDlgCtrlID(now);
        check(IsWindowVisible(now) && r.left >= 0 && r.right <= client.right &&
                  r.bottom <= client.bottom,
              "%s: Tab gave the focus to control %d at (%ld,%ld)-(%ld,%ld), outside the client "
              "area %ldx%ld or hidden",
              what, id, r.left, r.top, r.right, r.bottom, client.right, client.bottom);
        if (now == first) break;
        if (!first) first = now;
        ids.push_back(id);
    }
    return ids;
}

bool has(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// At the Small size no control outside the client area takes the focus with Tab; at Medium the
// Options, Help and About buttons are back in the round; Enter still presses the focused button.
E2E_CASE(strip_focus_stays_in_sight) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    SetForegroundWindow(main);
    type_time(main, 0, 0, 5, 0);
    press_reset(main);
    post_command(main, kSmallSizeCommand);
    wait_until(
        [&] {
            RECT r{};
            GetWindowRect(main, &r);
            return r.right - r.left == scaled(155);
        },
        "Small");
    std::vector<int> small = tab_round(main, "Small");
    check(has(small, kStartButton) && has(small, kResetButton) && has(small, kMinutesBox),
          "Small: Tab never reached Start, Reset and the minutes box");
    note("Small: %zu controls in the Tab round", small.size());

    post_command(main, kSmallSizeCommand + 1);
    wait_until([&] { return item_visible(main, kAboutCommand); }, "About to show at Medium");
    std::vector<int> medium = tab_round(main, "Medium");
    check(has(medium, kOptionsCommand) && has(medium, 1007) && has(medium, kAboutCommand),
          "Medium: Tab never reached Options, Help and About");
    note("Medium: %zu controls in the Tab round", medium.size());

    // Enter presses the button that has the focus, as before.
    post_command(main, kSmallSizeCommand);
    wait_until([&] { return !item_visible(main, kAboutCommand); }, "About to hide at Small");
    for (int press = 0; press < 16 && GetDlgCtrlID(focused_control(main)) != kStartButton; ++press) {
        HWND before = focused_control(main);
        post_key(main, VK_TAB);
        for (DWORD start = GetTickCount();
             focused_control(main) == before && GetTickCount() - start < 1000;)
            Sleep(20);
    }
    check(GetDlgCtrlID(focused_control(main)) == kStartButton, "Tab never reached Start");
    post_key(main, VK_RETURN);
    wait_start_caption(main, "Stop");
    post_key(main, 'S');
    wait_start_caption(main, "Start");
    k.close();
}

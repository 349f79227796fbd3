// What the screen shows of Kobu's window: pictures of parts of its client area, read with
// BitBlt from the screen, and places on the screen that the cases running side by side share
// out among themselves, so that one case's windows never cover another's pictures.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Shot {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels; // row by row, from the top

    COLORREF at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    COLORREF background() const; // the most common colour
    bool has(COLORREF c) const;
    // The places of the pixels that differ from the background. The same text drawn at the same
    // size gives the same shape whether or not the view's colours are swapped, so a flashing
    // view still reads as its text.
    uint64_t shape() const;
    int ink() const; // how many pixels differ from the background
    // Whether every pixel is `a`, `b` or a smoothed edge between them: a picture of a view drawn
    // in those two colours, with nothing of another window's in it.
    bool only_mixes_of(COLORREF a, COLORREF b) const;
    // Writes the picture as a 24-bit BMP, to look at when a case fails on it.
    bool save_bmp(const std::string& path) const;
};

// Where and how much two pictures of the same size differ, for a failure's message.
std::string describe_difference(const Shot& a, const Shot& b);

// A rectangle of the screen as it shows now, whatever covers it.
Shot copy_screen(const RECT& screen);
// A rectangle of a window's client area as the screen shows it. False, with the covering
// window described, when some other window lies over it.
bool try_shoot(HWND w, const RECT& client_part, Shot& out, std::string& covered_by);
// Every top-level window of any process, visible or not, that overlaps the rectangle, in
// z-order from the top, for a failure's message.
std::string describe_windows_over(HWND w, const RECT& client_part);
// Waits until nothing covers the rectangle.
Shot shoot(HWND w, const RECT& client_part);

RECT client_rect(HWND w);
// The display area below the strip; the rectangle of view v when `views` views are shown
// side by side (one to three; the views split the width).
RECT display_rect(HWND main);
RECT view_rect(HWND main, int v, int views);

// One of a few places on the screen away from where new windows and dialogs open, held until
// the slot is destroyed. Cases that read pixels take one and move the main window into it.
class ScreenSlot {
  public:
    ScreenSlot(); // waits for a free place
    ~ScreenSlot();
    ScreenSlot(const ScreenSlot&) = delete;
    ScreenSlot& operator=(const ScreenSlot&) = delete;

    // Moves and sizes the window to fill the place, and waits until it has.
    void place(HWND w);
    const RECT& rect() const { return rect_; }

  private:
    HANDLE mutex_ = nullptr;
    RECT rect_{};
};

// Top-level windows of any process whose title contains `part` (the console windows of the
// batch files an alarm runs are titled with their path).
std::vector<HWND> windows_titled_with(const std::string& part);

} // namespace e2e

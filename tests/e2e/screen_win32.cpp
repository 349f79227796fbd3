#include "screen_win32.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "kobu_driver_win32.h"

namespace e2e {

// The most frequent colour. In a tie the colour that reached the count first wins: A B B A gives
// B. An empty picture gives CLR_INVALID.
COLORREF Shot::background() const {
    std::unordered_map<COLORREF, int> counts;
    COLORREF best = CLR_INVALID;
    int best_count = 0;
    for (COLORREF c : pixels)
        if (++counts[c] > best_count) best_count = counts[c], best = c;
    return best;
}

bool Shot::has(COLORREF c) const {
    for (COLORREF p : pixels)
        if (p == c) return true;
    return false;
}

uint64_t Shot::shape() const {
    COLORREF back = background();
    uint64_t h = 14695981039346656037ull; // FNV-1a over the indexes of the ink pixels
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The colour of an ink pixel does not enter the hash, just its index. The index depends on
        // the width, so shapes are comparable between pictures of the same size.
        if (pixels[i] == back) continue;
        for (int b = 0; b < 4; ++b) {
            // Feeds the index in byte by byte, lowest first: 300 goes in as 44, 1, 0, 0.
            h ^= (i >> (8 * b)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}

int Shot::ink() const {
    COLORREF back = background();
    int n = 0;
    for (COLORREF p : pixels)
        n += p != back;
    return n;
}

namespace {
// A smoothed text edge has each channel between the two colours' channels, and though the
// channels blend at different rates, none is still all `a` where another is all `b` (black,
// greys and white of other windows fail one of the two for most pairs of colours).
bool mix_of(COLORREF p, COLORREF a, COLORREF b) {
    const int pc[3] = {GetRValue(p), GetGValue(p), GetBValue(p)};
    const int ac[3] = {GetRValue(a), GetGValue(a), GetBValue(a)};
    const int bc[3] = {GetRValue(b), GetGValue(b), GetBValue(b)};
    // Start at opposite ends so that the first usable channel sets both. If no channel is usable
    // the spread is -1 and the colour passes on the range test alone.
    double lo = 1, hi = 0;
    for (int c = 0; c < 3; ++c) {
        // Two steps of slack on either side allow for rounding.
        int from = std::min(ac[c], bc[c]) - 2, to = std::max(ac[c], bc[c]) + 2;
        if (pc[c] < from || pc[c] > to) return false;
        // Over so short a distance a rounding step would shift the fraction too much: with a
        // difference of 10, one step is already 0.1.
        if (std::abs(bc[c] - ac[c]) < 32) continue;
        double t = double(pc[c] - ac[c]) / (bc[c] - ac[c]);
        lo = std::min(lo, t), hi = std::max(hi, t);
    }
    // Between red and blue, (128, 0, 128) has fractions of about 0.5 in both channels and passes.
    // Black lies within the ranges too, but is all blue's in red (1) and all red's in blue (0);
    // the spread of 1 rejects it.
    return hi - lo <= 0.75;
}
} // namespace

bool Shot::only_mixes_of(COLORREF a, COLORREF b) const {
    std::unordered_map<COLORREF, bool> known;
    for (COLORREF p : pixels) {
        // Each distinct colour is judged once and its answer reused for the other pixels.
        auto [it, added] = known.try_emplace(p, false);
        if (added) it->second = mix_of(p, a, b);
        if (!it->second) return false;
    }
    return true;
}

bool Shot::save_bmp(const std::string& path) const {
    // Rows of a BMP are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    int stride = (3 * width + 3) & ~3;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof ih;
    ih.biWidth = width;
    ih.biHeight = -height; // top-down
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biSizeImage = DWORD(stride) * height;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + ih.biSizeImage;
    // Zero-filled, so the padding at the end of the rows needs no writing.
    Bytes bytes(fh.bfSize, 0);
    std::memcpy(bytes.data(), &fh, sizeof fh);
    std::memcpy(bytes.data() + sizeof fh, &ih, sizeof ih);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = bytes.data() + fh.bfOffBits + size_t(y) * stride + 3 * size_t(x);
            COLORREF c = at(x, y);
            // A 24-bit BMP stores blue first, then green, then red.
            p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
        }
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(f);
    return ok;
}

std::string describe_difference(const Shot& a, const Shot& b) {
    // Must come first, as the loops below read both pictures at the same coordinates.
    if (a.width != b.width || a.height != b.height) return "the pictures differ in size";
    int n = 0, x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                ++n;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    char text[200];
    std::snprintf(text, sizeof text,
                  "%d of %d pixels differ, within (%d, %d)-(%d, %d); backgrounds %06lx and %06lx",
                  n, a.width * a.height, x0, y0, x1 + 1, y1 + 1, a.background(), b.background());
    return text;
}

namespace {

RECT to_screen(HWND w, const RECT& r) {
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ClientToScreen(w, &a);
    ClientToScreen(w, &b);
    return {a.x, a.y, b.x, b.y};
}

// The first visible window above `w` in the z-order that overlaps `screen`.
HWND covering(HWND w, const RECT& screen) {
    for (HWND above = GetWindow(w, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        RECT r, common;
        // Hidden windows and windows that vanish during the walk are skipped. The whole window
        // rectangle counts, even where a window is see-through.
        if (!IsWindowVisible(above) || !GetWindowRect(above, &r)) continue;
        if (IntersectRect(&common, &r, &screen)) return above;
    }
    return nullptr;
}

std::string describe(HWND w) {
    std::string text;
    try_window_text(w, text);
    RECT r{};
    GetWindowRect(w, &r);
    char line[400];
    std::snprintf(line, sizeof line, "%s \"%s\" at (%ld, %ld)-(%ld, %ld)", class_of(w).c_str(),
                  text.c_str(), r.left, r.top, r.right, r.bottom);
    return line;
}

} // namespace

Shot copy_screen(const RECT& screen) {
    int width = screen.right - screen.left, height = screen.bottom - screen.top;
    if (width <= 0 || height <= 0) fail("an empty rectangle to read from the screen");
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    Shot out;
    HDC screen_dc = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen_dc);
    HBITMAP bitmap = CreateDIBSection(screen_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap != nullptr;
    if (ok) {
        HGDIOBJ old = SelectObject(mem, bitmap);
        ok = BitBlt(mem, 0, 0, width, height, screen_dc, screen.left, screen.top, SRCCOPY);
        GdiFlush();
        out.width = width;
        out.height = height;
        out.pixels.resize(size_t(width) * height);
        const auto* p = static_cast<const uint8_t*>(bits);
        for (size_t i = 0; i < out.pixels.size(); ++i)
            out.pixels[i] = RGB(p[4 * i + 2], p[4 * i + 1], p[4 * i]);
        SelectObject(mem, old);
        DeleteObject(bitmap);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, screen_dc);
    if (!ok) fail("cannot read the screen");
    return out;
}

bool try_shoot(HWND w, const RECT& client_part, Shot& out, std::string& covered_by) {
    RECT screen = to_screen(w, client_part);
    int width = screen.right - screen.left, height = screen.bottom - screen.top;
    if (width <= 0 || height <= 0) fail("an empty rectangle to read from the screen");
    if (HWND above = covering(w, screen)) {
        covered_by = describe(above);
        return false;
    }
    out = copy_screen(screen);
    // A window that came up during the copy may be in the picture.
    if (HWND above = covering(w, screen)) {
        covered_by = describe(above);
        return false;
    }
    return true;
}

std::string describe_windows_over(HWND w, const RECT& client_part) {
    RECT screen = to_screen(w, client_part);
    std::string out;
    // Walks from the top of the z-order down and, unlike covering(), includes hidden windows and
    // those below `w`.
    for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
        RECT r, common;
        if (!GetWindowRect(top, &r) || !IntersectRect(&common, &r, &screen)) continue;
        DWORD pid = 0;
        GetWindowThreadProcessId(top, &pid);
        char line[40];
        std::snprintf(line, sizeof line, " pid %lu%s%s;", pid,
                      IsWindowVisible(top) ? "" : " hidden", top == w ? " (this)" : "");
        out += " " + describe(top) + line;
    }
    return out;
}

Shot shoot(HWND w, const RECT& client_part) {
    Shot shot;
    std::string covered_by;
    DWORD start = GetTickCount();
    while (!try_shoot(w, client_part, shot, covered_by)) {
        if (GetTickCount() - start > deadline_ms())
            fail("the window's display stays covered by %s", covered_by.c_str());
        Sleep(20);
    }
    return shot;
}

RECT client_rect(HWND w) {
    RECT r{};
    if (!GetClientRect(w, &r)) fail("no client rectangle for window %p", static_cast<void*>(w));
    return r;
}

RECT display_rect(HWND main) {
    RECT r = client_rect(main);
    r.top = kStripHeight;
    return r;
}

RECT view_rect(HWND main, int v, int views) {
    RECT d = display_rect(main);
    LONG w = d.right;
    // The last view takes what the division leaves over: a width of 400 in 3 views gives 0-133,
    // 133-266 and 266-400.
    LONG left = v * (w / views), right = v == views - 1 ? w : (v + 1) * (w / views);
    return {left, d.top, right, d.bottom};
}

namespace {
// Away from the top-left corner, where windows open by default and the tray window sits, and
// from the middle, where dialogs are centred.
constexpr RECT kSlots[] = {
    {620, 440, 1020, 760},
    {620, 0, 1020, 300},
    {0, 440, 400, 760},
};
} // namespace

ScreenSlot::ScreenSlot() {
    DWORD start = GetTickCount();
    for (;;) {
        for (size_t i = 0; i < std::size(kSlots); ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "kobu_e2e_screen_slot_%zu", i);
            // Created without ownership, since another process may already have the mutex of this
            // name. The wait of 0 ms below then takes it or moves on to the next place.
            HANDLE m = CreateMutexA(nullptr, FALSE, name);
            if (!m) continue;
            DWORD got = WaitForSingleObject(m, 0);
            // WAIT_ABANDONED means that the previous owner ended without releasing the mutex;
            // ownership has passed to this thread all the same, so the place can be used.
            if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED) {
                mutex_ = m;
                rect_ = kSlots[i];
                return;
            }
            CloseHandle(m);
        }
        // Longer than other waits, because a place is held for as long as the other run's
        // ScreenSlot exists.
        if (GetTickCount() - start > 6 * deadline_ms()) fail("no free place on the screen");
        Sleep(50);
    }
}

ScreenSlot::~ScreenSlot() {
    // A mutex can be released just by the thread that took it, so the object has to be destroyed
    // on the thread that made it.
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}

void ScreenSlot::place(HWND w) {
    const RECT& r = rect_;
    SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The window belongs to another process, so its actual rectangle is polled until all four
    // edges match; a window that keeps a different size ends in a timeout.
    wait_until(
        [&] {
            RECT now{};
            GetWindowRect(w, &now);
            return EqualRect(&now, &r);
        },
        "the main window to move into its place on the screen");
}

namespace {
struct TitleSearch {
    // Points at the caller's string, which outlives the enumeration.
    const std::string* part;
    std::vector<HWND> found;
};

BOOL CALLBACK match_title(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<TitleSearch*>(lp);
    std::string text;
    // Windows of all processes are asked, hidden ones included. One that does not answer counts as
    // no match, and the enumeration goes on.
    if (try_window_text(w, text) && text.find(*s->part) != std::string::npos) s->found.push_back(w);
    return TRUE;
}
} // namespace

std::vector<HWND> windows_titled_with(const std::string& part) {
    TitleSearch s{&part, {}};
    EnumWindows(match_title, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

} // namespace e2e

// kobu_e2e.exe --screenshots DIR <folder of Kobu.exe>: pictures of Kobu's windows as the screen
// shows them, one BMP file each in DIR (scripts/screenshots.sh converts them).
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "cases_win32.h"
#include "screenshots_win32.h"

namespace e2e {

namespace {

void write_bmp(const std::string& path, const RECT& r) {
    int width = r.right - r.left, height = r.bottom - r.top;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height; // bottom-up, as BMP files keep it
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) fail("cannot make a bitmap of %dx%d", width, height);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    size_t size = size_t(width) * height * 4;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = static_cast<DWORD>(fh.bfOffBits + size);
    Bytes out(fh.bfSize);
    memcpy(out.data(), &fh, sizeof fh);
    memcpy(out.data() + sizeof fh, &bi.bmiHeader, sizeof bi.bmiHeader);
    memcpy(out.data() + fh.bfOffBits, bits, size);
    // GDI leaves the fourth byte 0, which a viewer would take for transparent.
    for (size_t i = fh.bfOffBits + 3; i < out.size(); i += 4)
        out[i] = 0xFF;
    write_file(path, out);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

} // namespace

void save_window_picture(HWND w, const std::string& path) {
    // Let it paint: a picture is wanted, not a test, so a short settle is enough.
    UpdateWindow(w);
    Sleep(400);
    RECT r{};
    GetWindowRect(w, &r);
    write_bmp(path, r);
    std::printf("saved %s (%ldx%ld)\n", path.c_str(), r.right - r.left, r.bottom - r.top);
}

} // namespace e2e

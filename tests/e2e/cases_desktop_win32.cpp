// Cases of Kobu on a modern desktop: the tooltip window across many openings of the dialogs, the
// icons' images at every size the system may ask for; listed in KOBU_E2E_CASES_DESKTOP in tests/e2e/e2e.cmake.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "cases_win32.h"
#include "resources/ids_main_window.h"

using namespace e2e;

namespace {

struct TooltipSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK match_tooltip(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<TooltipSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->pid || lstrcmpiA(class_of(w).c_str(), TOOLTIPS_CLASSA) != 0) return TRUE;
    s->found = w;
    return FALSE;
}

// The tools in Kobu's one tooltip window.
int tool_count(const Kobu& k) {
    TooltipSearch s{k.pid(), nullptr};
    EnumWindows(match_tooltip, reinterpret_cast<LPARAM>(&s));
    check(s.found != nullptr, "Kobu has no tooltip window");
    return static_cast<int>(send(s.found, TTM_GETTOOLCOUNT));
}

void open_and_close(Kobu& k, HWND main, int command, const char* caption, int closing_id) {
    post_command(main, command);
    HWND dialog = k.wait_dialog(caption);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(closing_id, BN_CLICKED), 0);
    k.wait_gone(dialog, caption);
}

// The icon drawn at its own size on white: how many pixels it covers, and whether it came at
// that size.
struct DrawnIcon {
    bool loaded;
    int width, height, covered;
};

DrawnIcon draw_icon(HMODULE module, int id, int size) {
    HICON icon = static_cast<HICON>(
        LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon) return {false, 0, 0, 0};
    DrawnIcon out{true, 0, 0, 0};
    ICONINFO info = {};
    if (GetIconInfo(icon, &info)) {
        BITMAP bm = {};
        GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
        out.width = bm.bmWidth;
        out.height = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size;
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, size, size};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    const auto* px = static_cast<const DWORD*>(bits);
    for (int i = 0; i < size * size; ++i) out.covered += (px[i] & 0xFFFFFF) != 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyIcon(icon);
    return out;
}

} // namespace

// Both icons hold a drawn image for every size from 16 to 256 pixels: the large ones are
// compressed frames, which must load as the size asked and cover a good part of it.
E2E_CASE(icon_images_every_size) {
    std::string exe = k.folder() + "Kobu.exe";
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    check(module != nullptr, "cannot load %s as data", exe.c_str());
    for (int id : {IDI_KOBU, IDI_KOBU_ALT}) {
        for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
            DrawnIcon d = draw_icon(module, id, size);
            check(d.loaded, "icon %d has no image of %d pixels", id, size);
            check(d.width == size && d.height == size, "icon %d at %d pixels came as %d x %d", id,
                  size, d.width, d.height);
            check(d.covered > size * size / 4, "icon %d at %d pixels covers only %d pixels", id,
                  size, d.covered);
        }
    }
    FreeLibrary(module);
}

// Each opening adds the dialog's tools; its closing must take them out again, or the one
// tooltip window grows by a few kilobytes at every opening.
E2E_CASE(tooltips_do_not_pile_up) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    struct Dialog {
        int command;
        const char* caption;
        int closing_id;
    };
    const Dialog dialogs[] = {
        {kChessCommand, "Chess Clock Options", IDCANCEL},
        {kAboutCommand, "About Kobu", IDOK},
    };
    for (const Dialog& d : dialogs) {
        open_and_close(k, main, d.command, d.caption, d.closing_id);
        int after_one = tool_count(k);
        for (int i = 1; i < 20; ++i)
            open_and_close(k, main, d.command, d.caption, d.closing_id);
        int after_twenty = tool_count(k);
        check(after_twenty == after_one, "%s: %d tools after 20 openings, %d after one",
              d.caption, after_twenty, after_one);
    }
    k.close();
}

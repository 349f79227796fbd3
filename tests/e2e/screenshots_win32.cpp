// kobu_e2e.exe --screenshots DIR <folder of Kobu.exe>: pictures of Kobu's windows as the screen
// shows them, one BMP file each in DIR (scripts/screenshots.sh converts them).
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "cases_win32.h"
#include "screen_win32.h"
#include "screenshots_win32.h"

namespace e2e {

void save_window_picture(HWND w, const std::string& path) {
    // Let it paint: a picture is wanted, not a test, so a short settle is enough.
    UpdateWindow(w);
    Sleep(400);
    RECT r{};
    GetWindowRect(w, &r);
    if (!copy_screen(r).save_bmp(path)) fail("cannot write %s", path.c_str());
    std::printf("saved %s (%ldx%ld)\n", path.c_str(), r.right - r.left, r.bottom - r.top);
}

} // namespace e2e

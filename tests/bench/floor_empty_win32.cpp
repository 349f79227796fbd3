// kobu_floor_empty.exe: an empty window that imports what Kobu.exe imports at start-up (the
// common controls with the same manifest, advapi32, gdi32, user32, kernel32) and does nothing
// else: the floor for Kobu's start-up time and memory.
#include <windows.h>
#include <commctrl.h>
#include <wincrypt.h>

namespace {

LRESULT CALLBACK procedure(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, message, wp, lp);
}

}  // namespace

// Kept so that advapi32 is imported as Kobu imports it.
BOOL (WINAPI* volatile g_keep_advapi32)(HCRYPTPROV, DWORD) = CryptReleaseContext;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    InitCommonControls();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "KobuFloorEmpty";
    RegisterClassA(&wc);
    HWND w = CreateWindowA("KobuFloorEmpty", "Empty", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, 155, 120, nullptr, nullptr, instance, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

// kobu_floor_countdown.exe VIEWS SECONDS: the floor the benchmark holds Kobu against. Up to four
// countdowns of SECONDS each (a 2 x 2 grid for four, below a 60-pixel strip like Kobu's), each
// repainted exactly when its shown second changes, and an alarm window (a message box) the
// moment a count ends. Driven as Kobu is: WM_COMMAND 1000 starts or stops the current view, 1001
// starts every view at once, VK_RIGHT moves to the next one, and the button 1000 reads "Start"
// or "Stop" for it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kStrip = 60;
constexpr UINT kAlarmDone = WM_APP + 1;

HWND g_main;
HWND g_button;
HANDLE g_wake;
int g_views = 1;
DWORD g_total = 300000;
// 0 is idle, 1 counting, 2 finished with its alarm still open. The window thread and the timing
// thread both write it, while g_start is written by the window thread alone.
volatile LONG g_running[4];
volatile LONG g_start[4];
volatile LONG g_current;
char g_text[4][16];
// Guards g_text, which the timing thread rewrites while the window thread paints from it.
CRITICAL_SECTION g_text_lock;

RECT view_rect(int v) {
    RECT c;
    GetClientRect(g_main, &c);
    int w = c.right, h = c.bottom - kStrip;
    if (g_views == 1) return {0, kStrip, w, c.bottom};
    // The right and bottom views run to the client edge, so an odd width or height leaves no
    // uncovered pixel between or beside the views.
    int top = kStrip + (v < 2 ? 0 : h / 2), bottom = v < 2 ? kStrip + h / 2 : c.bottom;
    return v % 2 == 0 ? RECT{0, top, w / 2, bottom} : RECT{w / 2, top, w, bottom};
}

// Whole seconds rounded down, as Kobu shows them.
void format(DWORD ms, char* out) {
    // 59999 ms reads "59" and 65000 ms reads "1:05". Minutes are not folded into hours, so an hour
    // reads "60:00".
    DWORD s = ms / 1000;
    if (s >= 60) std::snprintf(out, 16, "%lu:%02lu", s / 60, s % 60);
    else std::snprintf(out, 16, "%lu", s);
}

void set_text(int v, DWORD ms) {
    char text[16];
    format(ms, text);
    EnterCriticalSection(&g_text_lock);
    // Compared and copied under one lock. Only a changed text invalidates its view, so waking
    // without a new second costs no repaint.
    bool changed = lstrcmpA(text, g_text[v]) != 0;
    if (changed) lstrcpyA(g_text[v], text);
    LeaveCriticalSection(&g_text_lock);
    if (changed) {
        RECT r = view_rect(v);
        InvalidateRect(g_main, &r, FALSE);
    }
}

// The message box blocks until it is answered, so it has a thread of its own and the other counts
// go on. The result is posted, which leaves resetting the view to the window thread.
DWORD WINAPI alarm_thread(void* arg) {
    int v = static_cast<int>(reinterpret_cast<INT_PTR>(arg));
    MessageBoxA(g_main, "The count is done", "Floor", MB_OK);
    PostMessageA(g_main, kAlarmDone, v, 0);
    return 0;
}

// Sleeps until the next change of any running view's second, or until a start wakes it.
DWORD WINAPI timing_thread(void*) {
    for (;;) {
        DWORD now = GetTickCount();
        DWORD wait = INFINITE;
        for (int v = 0; v < g_views; ++v) {
            if (g_running[v] != 1) continue;
            // Unsigned subtraction stays right when the tick count wraps past 2^32 during a count.
            DWORD elapsed = now - static_cast<DWORD>(g_start[v]);
            // The count ends as soon as less than a second is left, when the rounded-down text
            // becomes 0: with 300000 ms in all, at 299001 elapsed.
            if (elapsed > g_total - 1000) {
                // Set before the alarm thread starts, so that later rounds pass this view over and
                // open no second box.
                g_running[v] = 2;
                set_text(v, 0);
                CloseHandle(CreateThread(nullptr, 0, alarm_thread,
                                         reinterpret_cast<void*>(INT_PTR(v)), 0, nullptr));
                continue;
            }
            DWORD shown = g_total - elapsed;
            set_text(v, shown);
            // One ms past the whole second, where the rounded-down figure drops: 299500 left waits
            // 501 ms and comes to 298999, shown as 298. The shortest wait among the views wins.
            DWORD next = shown % 1000 + 1;
            if (next < wait) wait = next;
        }
        // The event keeps its signal until a wait takes it, so a start that falls between the scan
        // above and this wait is not lost. With no view counting the wait has no limit.
        WaitForSingleObject(g_wake, wait);
    }
}

void update_caption() {
    // State 2 is non-zero as well, so the button keeps reading "Stop" while the alarm is open.
    SetWindowTextA(g_button, g_running[g_current] ? "Stop" : "Start");
}

HFONT g_font;

void make_font() {
    if (g_font) DeleteObject(g_font);
    RECT r = view_rect(0);
    // A negative height asks for the character height without internal leading, here six tenths of
    // the view: 200 pixels give 120.
    g_font = CreateFontA(-(r.bottom - r.top) * 6 / 10, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0,
                         0, NONANTIALIASED_QUALITY, 0, "Arial");
}

// Only the views the update region touches, each drawn off screen and copied once.
void paint(HWND w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT c;
    GetClientRect(w, &c);
    RECT strip = {0, 0, c.right, kStrip}, hit;
    if (IntersectRect(&hit, &strip, &ps.rcPaint))
        FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
    for (int v = 0; v < g_views; ++v) {
        RECT r = view_rect(v);
        if (!IntersectRect(&hit, &r, &ps.rcPaint)) continue;
        int width = r.right - r.left, height = r.bottom - r.top;
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, width, height);
        HGDIOBJ old_bmp = SelectObject(mem, bmp);
        RECT local = {0, 0, width, height};
        FillRect(mem, &local, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        HGDIOBJ old_font = SelectObject(mem, g_font);
        SetBkMode(mem, TRANSPARENT);
        SetTextColor(mem, RGB(0, 255, 0));
        char text[16];
        EnterCriticalSection(&g_text_lock);
        lstrcpyA(text, g_text[v]);
        LeaveCriticalSection(&g_text_lock);
        DrawTextA(mem, text, -1, &local, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The stock objects are put back before the clean-up: make_font can delete the font only
        // when no DC holds it, and the same goes for the bitmap below.
        SelectObject(mem, old_font);
        BitBlt(dc, r.left, r.top, width, height, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old_bmp);
        DeleteObject(bmp);
        DeleteDC(mem);
    }
    EndPaint(w, &ps);
}

LRESULT CALLBACK procedure(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wp) == 1000) {
            int v = g_current;
            if (g_running[v]) {
                g_running[v] = 0;
            } else {
                // The start is stored before the state, because the timing thread reads g_start
                // once it sees 1 and would otherwise count from an old moment.
                g_start[v] = static_cast<LONG>(GetTickCount());
                g_running[v] = 1;
            }
            update_caption();
            SetEvent(g_wake);
        } else if (LOWORD(wp) == 1001) {
            // One reading for all the views, so that their seconds change together. Views already
            // counting or in alarm keep their own start.
            LONG now = static_cast<LONG>(GetTickCount());
            for (int v = 0; v < g_views; ++v) {
                if (g_running[v]) continue;
                g_start[v] = now;
                g_running[v] = 1;
            }
            update_caption();
            SetEvent(g_wake);
        }
        return 0;
    case WM_KEYDOWN:
        if (wp == VK_RIGHT) {
            g_current = (g_current + 1) % g_views;
            update_caption();
        }
        return 0;
    case kAlarmDone:
        // The answered alarm makes the view idle again and shows the full time, ready for the next
        // start.
        g_running[wp] = 0;
        set_text(static_cast<int>(wp), g_total);
        update_caption();
        return 0;
    case WM_SIZE:
        MoveWindow(g_button, 4, 4, 60, 24, TRUE);
        make_font();
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Reported as erased, because paint covers the strip and the views itself and a background
        // fill would only flicker.
        return 1;
    case WM_PAINT:
        paint(w);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, message, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Only 4 gives the grid. Another number or no argument gives a single view.
    if (__argc >= 2) g_views = std::atoi(__argv[1]) == 4 ? 4 : 1;
    if (__argc >= 3) g_total = static_cast<DWORD>(std::atoi(__argv[2])) * 1000;
    InitializeCriticalSection(&g_text_lock);
    // Filled before the timing thread exists, so no lock is needed yet.
    for (int v = 0; v < 4; ++v) format(g_total, g_text[v]);
    g_wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "KobuFloor";
    RegisterClassA(&wc);
    g_main = CreateWindowA("KobuFloor", "Floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           155, 120, nullptr, nullptr, instance, nullptr);
    g_button = CreateWindowA("BUTTON", "Start", WS_CHILD | WS_VISIBLE, 4, 4, 60, 24, g_main,
                             reinterpret_cast<HMENU>(1000), instance, nullptr);
    // Shown after the button exists, since the handling of WM_SIZE moves the button and makes the
    // font for the first paint.
    ShowWindow(g_main, SW_SHOWNORMAL);
    // Started last, as the thread uses g_main and g_wake. Closing the handle does not stop it; it
    // runs until the process ends.
    CloseHandle(CreateThread(nullptr, 0, timing_thread, nullptr, 0, nullptr));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

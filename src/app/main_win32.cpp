// The entry: start-up on the main thread, then the message loop with the keyboard table.
#include <windows.h>
#include <commctrl.h>

#include "about/describe_os.h"
#include "app/single_instance_win32.h"
#include "app/start_up.h"
#include "core/app_state.h"
#include "core/states.h"
#include "engine/chess.h"
#include "engine/views.h"
#include "platform/system_functions_win32.h"
#include "resources/ids_commands.h"
#include "resources/ids_main_window.h"
#include "ui/commands.h"
#include "ui/main_window_win32.h"
#include "ui/tray_win32.h"

namespace {

constexpr char kWindowClass[] = "VuzOviv";

bool register_window_class() {
    // The system's icon sizes: 16 and 32 at 96 DPI, larger images of the same icon above it.
    int small = GetSystemMetrics(SM_CXSMICON), large = GetSystemMetrics(SM_CXICON);
    g_small_icon = static_cast<HICON>(
        LoadImageA(g_instance, MAKEINTRESOURCEA(IDI_KOBU), IMAGE_ICON, small, small, 0));
    g_large_icon = static_cast<HICON>(
        LoadImageA(g_instance, MAKEINTRESOURCEA(IDI_KOBU), IMAGE_ICON, large, large, 0));
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = main_window_procedure;
    wc.hInstance = g_instance;
    wc.hIcon = g_large_icon;
    wc.hIconSm = g_small_icon;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWindowClass;
    return RegisterClassExA(&wc) != 0;
}

// Kobu's taskbar button and its jump list's tasks belong together under one id; Windows 7's.
void set_application_id() {
    using SetId = HRESULT(WINAPI*)(const wchar_t*);
    if (auto set = system_function<SetId>("shell32.dll", "SetCurrentProcessExplicitAppUserModelID"))
        set(L"Kobu.Timer");
}

void post(UINT message, WPARAM wparam) { PostMessageA(g_main_window, message, wparam, 0); }

// The keyboard table: true when the key was acted on.
bool handle_key(WPARAM key) {
    bool views_movable = shown_extra_views() > 0 && g_app.chess_mode.load() == chess_phase::kOff;
    switch (key) {
    case VK_F1: post(WM_COMMAND, CMD_HELP); return true;
    case 'S':
    case VK_ESCAPE: post(WM_COMMAND, CMD_START_STOP); return true;
    case 'R': post(WM_COMMAND, CMD_RESET); return true;
    case 'O': post(WM_COMMAND, CMD_OPTIONS); return true;
    case 'V': post(WM_COMMAND, CMD_REVERSE); return true;
    case 'M':
    case VK_APPS: post(WM_RBUTTONUP, 0); return true;
    case 'Q': post(WM_LBUTTONUP, 0); return true;
    case VK_LEFT:
    case VK_RIGHT:
        if (!views_movable) return false;
        step_current_view(key == VK_LEFT ? -1 : 1);
        return true;
    case VK_SPACE:
        if (g_app.chess_mode.load() != chess_phase::kRunning) return false;
        chess_move();
        return true;
    default: return false;
    }
}

int run_main_loop() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_KEYDOWN) {
            if (!handle_key(msg.wParam)) IsDialogMessageA(g_main_window, &msg);
            continue;
        }
        // Shift+F10 opens the context menu as the Menu key does; F10 alone is a system key.
        if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
            handle_key(VK_APPS);
            continue;
        }
        if (!IsDialogMessageA(g_main_window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    release_display_bitmaps();
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    g_instance = instance;
    start_up_choose_folder();
    if (hand_over_to_running_kobu()) return 0;
    start_up_load_settings();
    set_application_id();
    InitCommonControls();
    char os_text[kOsTextSize];
    g_app.transparency_supported =
        os_code_supports_transparency(describe_os(os_text, sizeof os_text));
    if (!register_window_class()) return 1;
    HWND window = CreateWindowExA(0, kWindowClass, "Kobu",
                                  WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 155, 120, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return 1;
    if (ld(g_settings.transparent) == 1 && g_app.transparency_supported.load() == 1)
        make_transparent(window, ld(g_settings.transparency_alpha));
    ShowWindow(window, SW_SHOWNORMAL);
    apply_on_top(window, ld(g_settings.on_top));
    start_up_read_command_line();
    publish_main_window(window);
    add_system_menu_items();
    return run_main_loop();
}

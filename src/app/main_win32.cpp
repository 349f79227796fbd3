// The entry: start-up on the main thread, then the message loop with the keyboard table.
#include <windows.h>
#include <commctrl.h>

#include <new>

#include "about/describe_os.h"
#include "app/single_instance_win32.h"
#include "app/start_up.h"
#include "core/app_state.h"
#include "core/message_box.h"
#include "core/settings_file.h"
#include "core/states.h"
#include "engine/chess.h"
#include "engine/views.h"
#include "platform/system_functions_win32.h"
#include "resources/ids_commands.h"
#include "resources/ids_main_window.h"
#include "platform/messages_win32.h"
#include "ui/commands.h"
#include "ui/main_window_win32.h"
#include "ui/tray_win32.h"

namespace {

// Registration and creation must name the same class, so both take it from here.
constexpr char kWindowClass[] = "VuzOviv";

// Work that could not be skipped ran out of memory: what the user set is kept, and told.
void end_out_of_memory(HWND window) {
    save_settings();
    MessageRequest box;
    box.msg_line1 = "Kobu ran out of memory and ends now.";
    box.msg_line2 = "Your settings are saved.";
    show_message(false, box);
    PostMessageA(window, WM_CLOSE, 0, 0);
}

// Without its window Kobu can show nothing of its own: the system's box says why, with the
// system's words for the error.
int tell_no_window() {
    DWORD error = GetLastError();
    char text[512] = "Kobu could not open its window.";
    char reason[400] = "";
    if (error != 0 &&
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, reason, sizeof reason, nullptr) != 0) {
        lstrcatA(text, "\n\n");
        lstrcatA(text, reason);
    }
    MessageBoxA(nullptr, text, "Kobu", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return 1;
}

// No exception may cross the system's frames that call a window procedure: a message whose
// work runs out of memory is dropped, and the window and its counts go on.
LRESULT CALLBACK guarded_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        if (message == WM_KOBU_OUT_OF_MEMORY) {
            end_out_of_memory(window);
            return 0;
        }
        if (message == WM_KOBU_NO_TRAY_ICON) {
            MessageRequest box;
            box.msg_line1 = "Kobu could not put its icon in the notification area.";
            box.msg_line2 = "It stays on the taskbar while minimised.";
            show_message(false, box);
            return 0;
        }
        return main_window_procedure(window, message, wparam, lparam);
    } catch (const std::bad_alloc&) {
        return message == WM_CREATE ? -1 : 0;
    }
}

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
    wc.lpfnWndProc = guarded_procedure;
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

// Posting only queues the message, so the action runs after the key handler has returned, when the
// loop dispatches it to the window procedure.
void post(UINT message, WPARAM wparam) { PostMessageA(g_main_window, message, wparam, 0); }

// The keyboard table: true when the key was acted on.
bool handle_key(WPARAM key) {
    bool views_movable = shown_extra_views() > 0 && g_app.chess_mode.load() == chess_phase::kOff;
    switch (key) {
    case VK_F1: post(WM_COMMAND, CMD_HELP); return true;
    case 'S':
    case VK_ESCAPE: post(WM_COMMAND, CMD_START_STOP); return true;
    case 'R': post(WM_COMMAND, CMD_RESET); return true;
    case 'A': post(WM_COMMAND, CMD_ADD_MINUTE); return true;
    case 'O': post(WM_COMMAND, CMD_OPTIONS); return true;
    case 'V': post(WM_COMMAND, CMD_REVERSE); return true;
    case 'T': post(WM_COMMAND, CMD_SET_TIME); return true;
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
            bool handled = false;
            try {
                handled = handle_key(msg.wParam);
            } catch (const std::bad_alloc&) {
                handled = true;  // the key's work is dropped, the loop goes on
            }
            if (!handled) IsDialogMessageA(g_main_window, &msg);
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
    if (!register_window_class()) return tell_no_window();
    uint32_t told = messages_shown();
    HWND window = CreateWindowExA(0, kWindowClass, "Kobu",
                                  WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 155, 120, nullptr, nullptr,
                                  instance, nullptr);
    // A creation that ended after telling why (no counting thread) is not told twice.
    if (!window) return messages_shown() == told ? tell_no_window() : 1;
    if (ld(g_settings.transparent) == 1 && g_app.transparency_supported.load() == 1)
        make_transparent(window, ld(g_settings.transparency_alpha));
    ShowWindow(window, SW_SHOWNORMAL);
    apply_on_top(window, ld(g_settings.on_top));
    start_up_read_command_line();
    publish_main_window(window);
    add_system_menu_items();
    return run_main_loop();
}

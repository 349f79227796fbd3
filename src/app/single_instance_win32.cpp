#include "app/single_instance_win32.h"

#include "core/text_util.h"

#include <cstring>

#include "core/hand_over.h"
#include "platform/system_functions_win32.h"
#include "ui/hot_keys_win32.h"

namespace {

constexpr DWORD kWindowWaitMs = 2000;
constexpr DWORD kPollMs = 20;
constexpr UINT kSendTimeoutMs = 1500;

// Held for the life of the process: the name exists while a Kobu of the folder runs.
HANDLE g_folder_mutex = nullptr;
HANDLE g_window_mapping = nullptr;
volatile LONG* g_published = nullptr;

// A mutex and a file mapping cannot share one name, so the window's name has a suffix.
void window_name(const char* folder_name, char* out, size_t cap) {
    copy_text(out, cap - 7, folder_name);
    append_text(out, cap, "-window");
}

void publish_slot(const char* folder_name) {
    char name[kInstanceNameSize + 8];
    window_name(folder_name, name, sizeof name);
    g_window_mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), name);
    if (!g_window_mapping) return;
    g_published = static_cast<volatile LONG*>(
        MapViewOfFile(g_window_mapping, FILE_MAP_WRITE, 0, 0, sizeof(LONG)));
}

bool is_kobu_window(HWND window) {
    char cls[16];
    return window && IsWindow(window) && GetClassNameA(window, cls, sizeof cls) &&
           std::strcmp(cls, "VuzOviv") == 0;
}

// The first Kobu may still be starting (its first-run question, say): wait a little for it.
HWND wait_for_window(const char* folder_name) {
    char name[kInstanceNameSize + 8];
    window_name(folder_name, name, sizeof name);
    DWORD start = GetTickCount();
    do {
        if (HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name)) {
            HWND window = nullptr;
            if (void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(LONG))) {
                // A read-only view: an interlocked read would write. The first writes the whole
                // word at once, so the read sees all of it or none.
                LONG value = *static_cast<const volatile LONG*>(view);
                window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(value));
                UnmapViewOfFile(view);
            }
            CloseHandle(mapping);
            if (is_kobu_window(window)) return window;
        }
        Sleep(kPollMs);
    } while (GetTickCount() - start < kWindowWaitMs);
    return nullptr;
}

void hand_over(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    using AllowForeground = BOOL(WINAPI*)(DWORD);
    if (auto allow = system_function<AllowForeground>("user32.dll", "AllowSetForegroundWindow"))
        allow(process);
    auto* arguments = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(
        arguments_after_program(reinterpret_cast<const char16_t*>(GetCommandLineW()))));
    // A longer line is cut: the process's own copy of it, which nothing reads afterwards.
    int units = lstrlenW(arguments);
    if (units >= static_cast<int>(kHandOverMaxUnits)) {
        units = kHandOverMaxUnits - 1;
        arguments[units] = 0;
    }
    COPYDATASTRUCT data = {};
    data.dwData = kHandOverKind;
    data.cbData = static_cast<DWORD>(units + 1) * static_cast<DWORD>(sizeof(wchar_t));
    data.lpData = arguments;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                        SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendTimeoutMs, &result);
}

} // namespace

bool hand_over_to_running_kobu() {
    char name[kInstanceNameSize];
    data_folder_instance_name(name);
    bool several = several_copies_allowed();
    g_folder_mutex = CreateMutexA(nullptr, FALSE, name);
    bool running = g_folder_mutex && GetLastError() == ERROR_ALREADY_EXISTS;
    if (several) {
        // A later copy does not report the hot keys that an earlier one holds.
        set_hot_keys_held_by_earlier_copy(running);
        if (!running) publish_slot(name);
        return false;
    }
    if (!running) {
        publish_slot(name);
        return false;
    }
    if (HWND window = wait_for_window(name)) hand_over(window);
    return true;
}

void publish_main_window(HWND window) {
    if (g_published)
        InterlockedExchange(g_published, static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)));
}

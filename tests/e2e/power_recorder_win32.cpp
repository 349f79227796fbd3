// kobu_power_recorder.dll: loaded into Kobu by a hook the driver sets on Kobu's main thread, it
// takes the place of the power calls this Wine performs without effect and logs each one, one
// line at a time, to the file the environment's KOBU_POWER_LOG names:
//   ready                      the calls below are recorded from now on
//   timer <due> <resume>       SetWaitableTimer: the due time as given (100 ns units), fResume
//   cancel                     CancelWaitableTimer
//   awake <flags in hex>       SetThreadExecutionState
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

char g_log[MAX_PATH];
EXECUTION_STATE g_state = ES_CONTINUOUS;

void log_line(const char* line) {
    HANDLE file = CreateFileA(g_log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
    WriteFile(file, "\n", 1, &written, nullptr);
    CloseHandle(file);
}

BOOL WINAPI set_timer(HANDLE, const LARGE_INTEGER* due, LONG, PTIMERAPCROUTINE, LPVOID,
                      BOOL resume) {
    char line[64];
    std::snprintf(line, sizeof line, "timer %lld %d",
                  due ? static_cast<long long>(due->QuadPart) : 0LL, resume ? 1 : 0);
    log_line(line);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WINAPI cancel_timer(HANDLE) {
    log_line("cancel");
    return TRUE;
}

EXECUTION_STATE WINAPI set_state(EXECUTION_STATE flags) {
    char line[32];
    std::snprintf(line, sizeof line, "awake %08lX", static_cast<unsigned long>(flags));
    log_line(line);
    EXECUTION_STATE old = g_state;
    if (flags & ES_CONTINUOUS) g_state = flags;
    return old;
}

// Every caller in this process that looks the function up reaches the recorder instead: its
// first bytes become a jump.
bool divert(const char* name, const void* to) {
    auto* from = reinterpret_cast<unsigned char*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
    if (!from) return false;
    DWORD old = 0;
    if (!VirtualProtect(from, 5, PAGE_EXECUTE_READWRITE, &old)) return false;
    auto distance = static_cast<LONG>(reinterpret_cast<const unsigned char*>(to) - (from + 5));
    from[0] = 0xE9;
    std::memcpy(from + 1, &distance, 4);
    VirtualProtect(from, 5, old, &old);
    FlushInstructionCache(GetCurrentProcess(), from, 5);
    return true;
}

bool in_kobu() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return n >= 8 && _stricmp(path + n - 8, "Kobu.exe") == 0;
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    power_recorder_hook(int code, WPARAM wparam, LPARAM lparam) {
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH || !in_kobu()) return TRUE;
    // The jumps lead here: the library stays when the driver's hook goes.
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&log_line), &self);
    DWORD n = GetEnvironmentVariableA("KOBU_POWER_LOG", g_log, sizeof g_log);
    if (n == 0 || n >= sizeof g_log) return TRUE;
    bool diverted = divert("SetWaitableTimer", reinterpret_cast<const void*>(set_timer)) &&
                    divert("CancelWaitableTimer", reinterpret_cast<const void*>(cancel_timer)) &&
                    divert("SetThreadExecutionState", reinterpret_cast<const void*>(set_state));
    log_line(diverted ? "ready" : "failed");
    return TRUE;
}

// Tests of the Win32 half of the platform seam, run under Wine (or on Windows): what only the
// system's own functions show. A system function a case must make fail, or count, is replaced
// through its import slot, which this program defines before the import library can.
//
//   kobu_platform_test.exe CASE [FOLDER]   prints "PASS CASE" or "FAIL CASE: why", exits 0 or 1
#include <windows.h>
#include <objbase.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

// The system side links on its own: this program has nothing of the window side.
#include "core/local_clock.h"
#include "platform/system.h"


namespace {

BOOL g_gen_random_result = TRUE;
BOOL WINAPI counted_gen_random(HCRYPTPROV, DWORD length, BYTE* out) {
    if (!g_gen_random_result) return FALSE;
    for (DWORD i = 0; i < length; ++i) out[i] = static_cast<BYTE>(0xA0 + i);
    return TRUE;
}

LONG g_find_closes = 0;
BOOL WINAPI counted_find_close(HANDLE search) {
    InterlockedIncrement(&g_find_closes);
    using Fn = BOOL(WINAPI*)(HANDLE);
    static Fn real = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "FindClose")));
    return real(search);
}

}  // namespace

// The import slots that platform_win32.cpp and actions_win32.cpp call through.
extern "C" {
BOOL(WINAPI* kobu_gen_random_slot)(HCRYPTPROV, DWORD, BYTE*) __asm__("__imp__CryptGenRandom@12") =
    counted_gen_random;
BOOL(WINAPI* kobu_find_close_slot)(HANDLE) __asm__("__imp__FindClose@4") = counted_find_close;
}

namespace {

std::string g_failure;

bool expect(bool ok, const char* what) {
    if (!ok && g_failure.empty()) g_failure = what;
    return ok;
}

// A draw the provider refuses is a failed draw, so that the caller takes its fallback.
void failed_draw_is_reported() {
    uint32_t value = 1234;
    g_gen_random_result = TRUE;
    expect(plat_random_bytes(&value), "a draw the provider grants fails");
    expect(value == 0xA3A2A1A0u, "the granted bytes are not the value");
    value = 1234;
    g_gen_random_result = FALSE;
    expect(!plat_random_bytes(&value), "a refused draw counts as a success");
    expect(value == 1234, "a refused draw changed the value");
}

bool throw_at_first(const char*, void*) { throw std::bad_alloc(); }
bool stop_at_first(const char*, void*) { return false; }
bool take_all(const char*, void* count) {
    ++*static_cast<int*>(count);
    return true;
}

// The listing's handle is closed however the listing ends.
void find_handle_closed_on_every_path(const std::string& folder) {
    std::string pattern = folder + "\\*.*";
    LONG before = g_find_closes;
    int count = 0;
    plat_list_folder(pattern.c_str(), take_all, &count);
    expect(count > 0, "the folder lists nothing");
    plat_list_folder(pattern.c_str(), stop_at_first, nullptr);
    bool thrown = false;
    try {
        plat_list_folder(pattern.c_str(), throw_at_first, nullptr);
    } catch (const std::bad_alloc&) {
        thrown = true;
    }
    expect(thrown, "the callback's exception did not come through");
    expect(g_find_closes - before == 3, "a listing left its find handle open");
}

// After the shell has opened something on a thread, COM is initialised there apartment-threaded,
// so initialising it the same way again only counts up (S_FALSE).
template <typename Open>
HRESULT com_after_shell_open(Open open, const char* what) {
    open(what);
    HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (SUCCEEDED(again)) CoUninitialize();
    return again;
}

struct ThreadCheck {
    const char* what;
    HRESULT result;
    HANDLE done;
};

void alarm_like_thread(void* param) {
    auto* check = static_cast<ThreadCheck*>(param);
    check->result = com_after_shell_open(plat_shell_open, check->what);
    SetEvent(check->done);
}

void com_ready_on_every_thread_that_opens(const std::string& folder) {
    // A batch file that ends at once: the shell really runs it, and leaves nothing open.
    std::string batch = folder + "\\quiet.bat";
    FILE* f = std::fopen(batch.c_str(), "wb");
    if (!expect(f != nullptr, "cannot write the batch file")) return;
    std::fputs("@exit\r\n", f);
    std::fclose(f);

    ThreadCheck check{batch.c_str(), E_FAIL, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    if (!expect(plat_start_thread(alarm_like_thread, &check), "no thread")) return;
    expect(WaitForSingleObject(check.done, 20000) == WAIT_OBJECT_0, "the thread did not end");
    CloseHandle(check.done);
    expect(check.result == S_FALSE, "an alarm thread opened a file without COM");

    expect(com_after_shell_open(plat_shell_open_path, batch.c_str()) == S_FALSE,
           "the main thread opened a file of Kobu's own without COM");
    // The console that runs it may still hold it for a moment.
    for (int i = 0; i < 100 && !DeleteFileA(batch.c_str()); ++i) Sleep(50);
}

uint64_t ms_of(const SYSTEMTIME& t) {
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    return ((uint64_t{f.dwHighDateTime} << 32) | f.dwLowDateTime) / 10000;
}

SYSTEMTIME system_time_of(uint64_t ms) {
    uint64_t ticks = ms * 10000;
    FILETIME f{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME t{};
    FileTimeToSystemTime(&f, &t);
    return t;
}

// The zone the seam reports, read by Kobu's rules, gives the local time the system gives: now,
// and every half hour of two years, across each change of daylight-saving time.
void local_clock_follows_the_system() {
    ClockZone zone;
    plat_clock_zone(&zone);
    uint64_t utc = plat_utc_now();
    SYSTEMTIME now;
    GetLocalTime(&now);
    int64_t off = static_cast<int64_t>(local_of(zone, utc)) - static_cast<int64_t>(ms_of(now));
    expect(off > -2000 && off < 2000, "the local time now differs from the system's");
    std::printf("zone bias %ld, standard %ld, daylight %ld, daylight from month %lu\n",
                static_cast<long>(zone.bias), static_cast<long>(zone.standard_bias),
                static_cast<long>(zone.daylight_bias),
                static_cast<unsigned long>(zone.daylight_begins.month));
    constexpr uint64_t kHalfHour = 1800000;
    uint64_t from = utc / kHalfHour * kHalfHour;
    for (uint64_t t = from; t < from + 2 * 366 * 48 * kHalfHour; t += kHalfHour) {
        SYSTEMTIME u = system_time_of(t), local{};
        if (!SystemTimeToTzSpecificLocalTime(nullptr, &u, &local)) continue;
        if (!expect(local_of(zone, t) == ms_of(local), "a local time differs from the system's")) {
            std::printf("at %04u-%02u-%02u %02u:%02u UTC\n", u.wYear, u.wMonth, u.wDay, u.wHour,
                        u.wMinute);
            return;
        }
    }
}

// The long and the short spelling of one folder resolve to one path, which names one Kobu.
void final_path_names_one_folder(const std::string& folder) {
    std::string long_form = folder + "\\A Folder With A Long Name";
    CreateDirectoryA(long_form.c_str(), nullptr);
    char short_form[MAX_PATH] = {};
    DWORD n = GetShortPathNameA(long_form.c_str(), short_form, MAX_PATH);
    if (!expect(n > 0 && n < MAX_PATH, "the folder has no short name")) return;
    expect(lstrcmpiA(short_form, long_form.c_str()) != 0, "the short name is the long one");
    char from_long[1100] = {}, from_short[1100] = {};
    expect(plat_final_folder_path((long_form + "\\").c_str(), from_long, sizeof from_long),
           "the long form does not resolve");
    expect(plat_final_folder_path(short_form, from_short, sizeof from_short),
           "the short form does not resolve");
    expect(from_long[0] != 0 && lstrcmpiA(from_long, from_short) == 0,
           "the two forms resolve to two paths");
    char small[4];
    expect(!plat_final_folder_path(short_form, small, sizeof small), "a short buffer was filled");
    RemoveDirectoryA(long_form.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: kobu_platform_test CASE [FOLDER]\n");
        return 2;
    }
    std::string name = argv[1];
    char here[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, here, MAX_PATH);
    std::string folder = argc > 2 ? argv[2] : std::string(here, std::strrchr(here, '\\'));
    if (name == "failed_draw_is_reported") failed_draw_is_reported();
    else if (name == "find_handle_closed_on_every_path") find_handle_closed_on_every_path(folder);
    else if (name == "com_ready_on_every_thread_that_opens")
        com_ready_on_every_thread_that_opens(folder);
    else if (name == "local_clock_follows_the_system") local_clock_follows_the_system();
    else if (name == "final_path_names_one_folder") final_path_names_one_folder(folder);
    else g_failure = "no such case";
    if (g_failure.empty()) std::printf("PASS %s\n", name.c_str());
    else std::printf("FAIL %s: %s\n", name.c_str(), g_failure.c_str());
    std::fflush(stdout);
    return g_failure.empty() ? 0 : 1;
}

// The system half of the seam: time, threads, files, sound and random bytes.
#include <windows.h>
#include <wincrypt.h>
#include <vfw.h>

#include <cstring>

#include "platform/handles_win32.h"
#include "platform/platform.h"

HINSTANCE g_instance;
HWND g_main_window;

uint32_t plat_tick() { return GetTickCount(); }
void plat_sleep(uint32_t ms) { Sleep(ms); }
void plat_yield() { Sleep(0); }

namespace {
struct ThreadStart {
    void (*body)(void*);
    void* arg;
};

DWORD WINAPI thread_entry(LPVOID param) {
    ThreadStart start = *static_cast<ThreadStart*>(param);
    delete static_cast<ThreadStart*>(param);
    start.body(start.arg);
    return 0;
}
}  // namespace

bool plat_start_thread(void (*body)(void*), void* arg) {
    auto* start = new ThreadStart{body, arg};
    DWORD id;
    HANDLE thread = CreateThread(nullptr, 0, thread_entry, start, 0, &id);
    if (!thread) {
        delete start;
        return false;
    }
    CloseHandle(thread);
    return true;
}

namespace {
// A semaphore released once per waiter: a waiter that timed out meanwhile leaves a count
// that only wakes the next waiter early, to test its turn again.
HANDLE g_alarm_turn = CreateSemaphoreA(nullptr, 0, 64, nullptr);
volatile LONG g_alarm_waiters = 0;
volatile LONG g_alarm_wakes = 0;
}  // namespace

uint32_t plat_alarm_turn_ticket() {
    return static_cast<uint32_t>(InterlockedCompareExchange(&g_alarm_wakes, 0, 0));
}

void plat_wait_alarm_turn(uint32_t ticket, uint32_t ms) {
    InterlockedIncrement(&g_alarm_waiters);
    // Either the waker saw this waiter, or this waiter sees the wake.
    if (static_cast<uint32_t>(InterlockedCompareExchange(&g_alarm_wakes, 0, 0)) == ticket) {
        if (g_alarm_turn) WaitForSingleObject(g_alarm_turn, ms);
        else Sleep(ms);
    }
    InterlockedDecrement(&g_alarm_waiters);
}

void plat_wake_alarm_waiters() {
    InterlockedIncrement(&g_alarm_wakes);
    LONG waiters = InterlockedCompareExchange(&g_alarm_waiters, 0, 0);
    if (waiters > 0 && g_alarm_turn) ReleaseSemaphore(g_alarm_turn, waiters, nullptr);
}

namespace {
// Auto-reset: a wake sets it once, the wait it ends clears it.
HANDLE g_counting_wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}  // namespace

// kWaitForever is INFINITE.
void plat_wait_wake(uint32_t ms) {
    if (g_counting_wake) WaitForSingleObject(g_counting_wake, ms);
    else Sleep(ms == kWaitForever ? 500 : ms);  // nothing could wake it: look again now and then
}

void plat_wake_counting() {
    if (g_counting_wake) SetEvent(g_counting_wake);
}

PlatFile plat_open_read(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    return file == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<PlatFile>(file);
}

uint32_t plat_read(PlatFile file, void* buffer, uint32_t size) {
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(file), buffer, size, &got, nullptr)) return 0;
    return got;
}

void plat_close(PlatFile file) { CloseHandle(reinterpret_cast<HANDLE>(file)); }

bool plat_path_exists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool plat_write_new_file(const char* path, const void* data, uint32_t size) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = WriteFile(file, data, size, &written, nullptr) && written == size;
    whole = FlushFileBuffers(file) && whole;
    CloseHandle(file);
    if (!whole) DeleteFileA(path);
    return whole;
}

bool plat_replace_file(const char* from, const char* to) {
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    // Windows 9x has no MoveFileEx; a plain delete and rename keeps the new copy whole.
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
    DeleteFileA(to);
    return MoveFileA(from, to) != FALSE;
}

void plat_delete_file(const char* path) { DeleteFileA(path); }

void plat_beep() { MessageBeep(0); }

namespace {
// The provider is acquired at the first draw and kept for the run: this Wine leaves a registry
// key open for every acquisition of a named container, that is one for every random pick.
// 0 none yet, 1 being acquired, 2 held.
volatile LONG g_provider_state = 0;
HCRYPTPROV g_provider = 0;

HCRYPTPROV random_provider() {
    for (;;) {
        LONG state = InterlockedCompareExchange(&g_provider_state, 1, 0);
        if (state == 2) return g_provider;
        if (state == 1) {
            Sleep(0);
            continue;
        }
        HCRYPTPROV provider = 0;
        if (CryptAcquireContextA(&provider, "KOBU", nullptr, PROV_RSA_FULL, 0) ||
            CryptAcquireContextA(&provider, "KOBU", nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET)) {
            g_provider = provider;
            InterlockedExchange(&g_provider_state, 2);
            return provider;
        }
        // None to be had now: the next draw asks again.
        InterlockedExchange(&g_provider_state, 0);
        return 0;
    }
}
}  // namespace

bool plat_random_bytes(uint32_t* out) {
    HCRYPTPROV provider = random_provider();
    if (!provider) return false;
    // A failed draw leaves *out as the caller set it.
    CryptGenRandom(provider, sizeof *out, reinterpret_cast<BYTE*>(out));
    return true;
}

uint32_t plat_sound_position(uint32_t window) {
    if (!window) return 0;
    HWND media = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
    return static_cast<uint32_t>(SendMessageA(media, MCIWNDM_GETPOSITIONA, 0, 0));
}

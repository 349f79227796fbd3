// The system half of the seam: time, threads, files, sound and random bytes.
#include <windows.h>
#include <wincrypt.h>
#include <vfw.h>

#include <cstring>
#include <cwchar>
#include <new>

#include "platform/handles_win32.h"
#include "platform/messages_win32.h"
#include "platform/paths_win32.h"
#include "platform/shell_win32.h"
#include "platform/system.h"
#include "platform/system_functions_win32.h"

HINSTANCE g_instance;
HWND g_main_window;

uint32_t plat_tick() { return GetTickCount(); }
void plat_sleep(uint32_t ms) { Sleep(ms); }

static_assert(sizeof(CRITICAL_SECTION) <= PlatLock::kStorageSize);
static_assert(alignof(CRITICAL_SECTION) <= 8);

namespace {
CRITICAL_SECTION* section(unsigned char* storage) {
    return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage));
}
}  // namespace

PlatLock::PlatLock() { InitializeCriticalSection(new (storage_) CRITICAL_SECTION); }
PlatLock::~PlatLock() { DeleteCriticalSection(section(storage_)); }
void PlatLock::lock() { EnterCriticalSection(section(storage_)); }
void PlatLock::unlock() { LeaveCriticalSection(section(storage_)); }

namespace {
// How a new thread learns its work: from a fixed table, so that starting a thread needs no
// memory of the heap (a thread is often started just when memory runs out: an alarm).
struct ThreadStart {
    volatile LONG used;
    void (*body)(void*);
    void* arg;
};
ThreadStart g_starts[32];

DWORD WINAPI thread_entry(LPVOID param) {
    auto* slot = static_cast<ThreadStart*>(param);
    void (*body)(void*) = slot->body;
    void* arg = slot->arg;
    InterlockedExchange(&slot->used, 0);
    // An exception cannot cross the system's frames below: a thread whose work ran out of
    // memory, where the work itself could not skip it, ends Kobu as the user can follow.
    try {
        body(arg);
    } catch (const std::bad_alloc&) {
        PostMessageA(g_main_window, WM_KOBU_OUT_OF_MEMORY, 0, 0);
    }
    release_thread_com();
    return 0;
}
}  // namespace

namespace {
const DWORD g_thread_word_slot = TlsAlloc();
}  // namespace

uint32_t plat_thread_word() {
    if (g_thread_word_slot == TLS_OUT_OF_INDEXES) return 0;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(TlsGetValue(g_thread_word_slot)));
}

void plat_set_thread_word(uint32_t word) {
    if (g_thread_word_slot != TLS_OUT_OF_INDEXES)
        TlsSetValue(g_thread_word_slot, reinterpret_cast<void*>(static_cast<uintptr_t>(word)));
}

bool plat_start_thread(void (*body)(void*), void* arg) {
    ThreadStart* start = nullptr;
    for (ThreadStart& s : g_starts)
        if (InterlockedCompareExchange(&s.used, 1, 0) == 0) {
            start = &s;
            break;
        }
    if (!start) return false;  // 32 threads still starting: far more than Kobu ever has
    start->body = body;
    start->arg = arg;
    DWORD id;
    HANDLE thread = CreateThread(nullptr, 0, thread_entry, start, 0, &id);
    if (!thread) {
        InterlockedExchange(&start->used, 0);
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

namespace {

HANDLE create_file(const SystemPath& path, DWORD access, DWORD disposition, DWORD flags) {
    if (!path.ok()) return INVALID_HANDLE_VALUE;
    if (wide_files())
        return CreateFileW(path.wide(), access, 0, nullptr, disposition, flags, nullptr);
    return CreateFileA(path.ansi(), access, 0, nullptr, disposition, flags, nullptr);
}

DWORD attributes_of(const SystemPath& path) {
    if (!path.ok()) return INVALID_FILE_ATTRIBUTES;
    return wide_files() ? GetFileAttributesW(path.wide()) : GetFileAttributesA(path.ansi());
}

void delete_file(const SystemPath& path) {
    if (!path.ok()) return;
    if (wide_files()) DeleteFileW(path.wide());
    else DeleteFileA(path.ansi());
}

// The entry's own final path: a link's target for a link this system does not show as one
// (Wine shows a Linux link as the file it points to, and deleting it deletes the target).
using FinalPathOf = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
FinalPathOf final_path_of() {
    static const FinalPathOf function =
        system_function<FinalPathOf>("kernel32.dll", "GetFinalPathNameByHandleW");
    return function;
}

bool final_path(const wchar_t* path, wchar_t* out, DWORD cap) {
    HANDLE entry = CreateFileW(path, FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (entry == INVALID_HANDLE_VALUE) return false;
    DWORD length = final_path_of()(entry, out, cap, 0);
    CloseHandle(entry);
    return length > 0 && length < cap;
}

// A file that is where its name says, not a link to a file elsewhere. Systems that cannot tell
// (before Vista) have no links to files.
bool plain_file_here(const SystemPath& path) {
    if (!final_path_of()) return true;
    wchar_t full[1100], folder[1100], at[1100], folder_at[1100];
    DWORD length = GetFullPathNameW(path.wide(), 1100, full, nullptr);
    if (length == 0 || length >= 1100) return false;
    wchar_t* name = wcsrchr(full, L'\\');
    if (!name) return false;
    lstrcpynW(folder, full, static_cast<int>(name - full) + 2);  // with its backslash
    if (!final_path(full, at, 1100) || !final_path(folder, folder_at, 1100)) return false;
    size_t n = wcslen(folder_at);
    if (n == 0 || n + wcslen(name) + 1 >= 1100) return false;
    if (folder_at[n - 1] == L'\\') folder_at[--n] = 0;
    lstrcatW(folder_at, name);
    return lstrcmpiW(at, folder_at) == 0;
}

// Removes a file of a name Kobu owns. A link the system shows as one is removed as a link; a
// folder, or a link that looks like a file and points elsewhere, stays.
void remove_entry(const SystemPath& path) {
    DWORD attributes = attributes_of(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    if (!wide_files() || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || plain_file_here(path))
        delete_file(path);
}

}  // namespace

PlatFile plat_open_read(const char* path) {
    HANDLE file = create_file(SystemPath(path), GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    return file == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<PlatFile>(file);
}

uint32_t plat_read(PlatFile file, void* buffer, uint32_t size) {
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(file), buffer, size, &got, nullptr)) return 0;
    return got;
}

void plat_close(PlatFile file) { CloseHandle(reinterpret_cast<HANDLE>(file)); }

bool plat_path_exists(const char* path) {
    return attributes_of(SystemPath(path)) != INVALID_FILE_ATTRIBUTES;
}

bool plat_write_new_file(const char* path, const void* data, uint32_t size) {
    SystemPath name(path);
    // Removing the entry first and then making the file new never writes through a link or
    // into a file someone else put there: a link that stays, a folder or a file another
    // program holds all make CREATE_NEW fail, and the caller tries its next name.
    remove_entry(name);
    HANDLE file = create_file(name, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = WriteFile(file, data, size, &written, nullptr) && written == size;
    whole = FlushFileBuffers(file) && whole;
    CloseHandle(file);
    if (!whole) delete_file(name);
    return whole;
}

NewFileProbe plat_probe_new_file(const char* path) {
    SystemPath name(path);
    HANDLE file = create_file(name, GENERIC_WRITE, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return NewFileProbe::made;
    }
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return NewFileProbe::exists;
    return NewFileProbe::refused;
}

bool plat_replace_file(const char* from, const char* to) {
    SystemPath source(from), target(to);
    if (!source.ok() || !target.ok()) return false;
    if (!wide_files()) {
        // Windows 9x has no MoveFileEx; a plain delete and rename keeps the new copy whole.
        DeleteFileA(target.ansi());
        return MoveFileA(source.ansi(), target.ansi()) != FALSE;
    }
    return MoveFileExW(source.wide(), target.wide(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

void plat_delete_file(const char* path) { remove_entry(SystemPath(path)); }

void plat_beep() { MessageBeep(0); }
void plat_warning_beep() { MessageBeep(MB_ICONEXCLAMATION); }

void plat_notice_beep() { MessageBeep(MB_ICONASTERISK); }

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
    uint32_t drawn = 0;
    if (!CryptGenRandom(provider, sizeof drawn, reinterpret_cast<BYTE*>(&drawn))) return false;
    *out = drawn;
    return true;
}

uint32_t plat_sound_position(uint32_t window) {
    if (!window) return 0;
    HWND media = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
    return static_cast<uint32_t>(SendMessageA(media, MCIWNDM_GETPOSITIONA, 0, 0));
}

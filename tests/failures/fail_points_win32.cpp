// Linked into a test build of Kobu.exe only: makes the N-th call of one system function fail, as
// a system short of memory or handles would, to show that Kobu survives it. KOBU_FAIL names it:
// "CreateThread:2" fails the second call only, "malloc:5+" the fifth and every later one.
// Each failure is logged, a line per call, to the file KOBU_FAIL_LOG names.
//
// The calls go through the import slots (__imp_ pointers) of the program, the delay-loaded ones
// too; the slot is rewritten as WinMain begins (the build wraps it), so that every call from
// there on is counted. The runtime's own start-up before WinMain is out of reach: a failure
// there ends any program before it has begun.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The number of the first call to fail, counted from 1. These four are filled in before the slot
// is rewritten and only read afterwards, so the wrappers need no lock for them.
LONG g_fail_at = 0;
bool g_lasting = false;
// Index into g_points, or -1 while no function is chosen.
int g_chosen = -1;
char g_log[MAX_PATH] = "";

// One function that can be made to fail: the import pointer the program calls through, the wrapper
// to put there, and the DLL and name under which the real function is looked up. The real address
// is filled in for the chosen point alone.
struct Point {
    const char* name;
    void** slot;
    void* wrapper;
    const char* dll;
    void* real;
    LONG calls;
};

// Declared ahead because the wrappers read the table while the table holds the wrappers'
// addresses.
Point* points();

// Uses only calls that are not fail points themselves, so logging a failure cannot lead back into
// a wrapper. An empty log name, or a file that cannot be opened, loses the line but the failure
// still happens.
void log_failure(const char* name, LONG call, void* from) {
    if (!g_log[0]) return;
    // Append access puts each write at the file's end, and the file is made if it is not there
    // yet.
    HANDLE f = CreateFileA(g_log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    char line[96];
    // The longest name in the table has 22 characters; with ten digits of count and a 32-bit
    // address the line stays near 50 of the 96 bytes.
    wsprintfA(line, "%s %ld from %p\r\n", name, call, from);
    DWORD wrote;
    WriteFile(f, line, lstrlenA(line), &wrote, nullptr);
    CloseHandle(f);
}

// True when this call of point i is to fail; counts the call.
#define failing(i) failing_from(i, __builtin_return_address(0))
// The interlocked count gives each call its own number, even with several threads calling at once.
// With 5 in g_fail_at, call 5 fails, and calls 6, 7 and on fail too if g_lasting is set. The macro
// above reads the return address inside the wrapper, so the log shows the place in the program
// that made the call.
bool failing_from(int i, void* from) {
    LONG call = InterlockedIncrement(&points()[i].calls);
    bool fail = i == g_chosen && (call == g_fail_at || (g_lasting && call > g_fail_at));
    if (fail) log_failure(points()[i].name, call, from);
    return fail;
}

// F must match the real function's parameters and calling convention exactly: a stdcall function
// takes its own arguments off the stack, and a mismatch would leave the stack wrong.
template <class F> F real(int i) { return reinterpret_cast<F>(points()[i].real); }

// Indexes into g_points, so the order here and the order of the table's rows must be the same.
enum : int {
    kMalloc, kCalloc, kCreateThread, kCreateEventA, kCreateEventW, kCreateFontIndirectA,
    kCreateFontIndirectW, kCreateCompatibleBitmap, kCreateCompatibleDC, kGetDC,
    kCoCreateInstance, kShellNotifyIconA, kShellNotifyIconW, kLoadImageA, kLoadImageW,
    kHeapAlloc, kRegisterClassExA, kCreateWindowExA, kCount
};

void* __cdecl w_malloc(size_t n) {
    // The error is set after failing() returns, because the file calls that log the failure may
    // change it.
    if (failing(kMalloc)) { errno = ENOMEM; return nullptr; }
    return real<void*(__cdecl*)(size_t)>(kMalloc)(n);
}
void* __cdecl w_calloc(size_t n, size_t size) {
    if (failing(kCalloc)) { errno = ENOMEM; return nullptr; }
    return real<void*(__cdecl*)(size_t, size_t)>(kCalloc)(n, size);
}
HANDLE WINAPI w_CreateThread(LPSECURITY_ATTRIBUTES a, SIZE_T s, LPTHREAD_START_ROUTINE f, LPVOID p,
                             DWORD flags, LPDWORD id) {
    // Here too the last error is set after the logging, whose own system calls could overwrite it.
    if (failing(kCreateThread)) { SetLastError(ERROR_NOT_ENOUGH_MEMORY); return nullptr; }
    return real<decltype(&CreateThread)>(kCreateThread)(a, s, f, p, flags, id);
}
HANDLE WINAPI w_CreateEventA(LPSECURITY_ATTRIBUTES a, BOOL m, BOOL i, LPCSTR n) {
    if (failing(kCreateEventA)) { SetLastError(ERROR_NOT_ENOUGH_MEMORY); return nullptr; }
    return real<decltype(&CreateEventA)>(kCreateEventA)(a, m, i, n);
}
HANDLE WINAPI w_CreateEventW(LPSECURITY_ATTRIBUTES a, BOOL m, BOOL i, LPCWSTR n) {
    if (failing(kCreateEventW)) { SetLastError(ERROR_NOT_ENOUGH_MEMORY); return nullptr; }
    return real<decltype(&CreateEventW)>(kCreateEventW)(a, m, i, n);
}
HFONT WINAPI w_CreateFontIndirectA(const LOGFONTA* f) {
    // The drawing calls report failure by a null handle alone; the last error is left as it is.
    if (failing(kCreateFontIndirectA)) return nullptr;
    return real<decltype(&CreateFontIndirectA)>(kCreateFontIndirectA)(f);
}
HFONT WINAPI w_CreateFontIndirectW(const LOGFONTW* f) {
    if (failing(kCreateFontIndirectW)) return nullptr;
    return real<decltype(&CreateFontIndirectW)>(kCreateFontIndirectW)(f);
}
HBITMAP WINAPI w_CreateCompatibleBitmap(HDC dc, int w, int h) {
    if (failing(kCreateCompatibleBitmap)) return nullptr;
    return real<decltype(&CreateCompatibleBitmap)>(kCreateCompatibleBitmap)(dc, w, h);
}
HDC WINAPI w_CreateCompatibleDC(HDC dc) {
    if (failing(kCreateCompatibleDC)) return nullptr;
    return real<decltype(&CreateCompatibleDC)>(kCreateCompatibleDC)(dc);
}
HDC WINAPI w_GetDC(HWND w) {
    if (failing(kGetDC)) return nullptr;
    return real<decltype(&GetDC)>(kGetDC)(w);
}
HRESULT WINAPI w_CoCreateInstance(REFCLSID c, LPUNKNOWN o, DWORD x, REFIID i, LPVOID* out) {
    if (failing(kCoCreateInstance)) {
        // A failed creation must leave the caller's pointer null, as COM callers may rely on it.
        if (out) *out = nullptr;
        return E_OUTOFMEMORY;
    }
    return real<decltype(&CoCreateInstance)>(kCoCreateInstance)(c, o, x, i, out);
}
BOOL WINAPI w_Shell_NotifyIconA(DWORD m, PNOTIFYICONDATAA d) {
    // Adding, changing and removing an icon are all calls of this one function, so each of them
    // moves the count.
    if (failing(kShellNotifyIconA)) return FALSE;
    return real<decltype(&Shell_NotifyIconA)>(kShellNotifyIconA)(m, d);
}
BOOL WINAPI w_Shell_NotifyIconW(DWORD m, PNOTIFYICONDATAW d) {
    if (failing(kShellNotifyIconW)) return FALSE;
    return real<decltype(&Shell_NotifyIconW)>(kShellNotifyIconW)(m, d);
}
HANDLE WINAPI w_LoadImageA(HINSTANCE h, LPCSTR n, UINT t, int cx, int cy, UINT f) {
    if (failing(kLoadImageA)) return nullptr;
    return real<decltype(&LoadImageA)>(kLoadImageA)(h, n, t, cx, cy, f);
}
HANDLE WINAPI w_LoadImageW(HINSTANCE h, LPCWSTR n, UINT t, int cx, int cy, UINT f) {
    if (failing(kLoadImageW)) return nullptr;
    return real<decltype(&LoadImageW)>(kLoadImageW)(h, n, t, cx, cy, f);
}
LPVOID WINAPI w_HeapAlloc(HANDLE heap, DWORD flags, SIZE_T n) {
    // Returns null even if the flags ask for an exception on failure.
    if (failing(kHeapAlloc)) return nullptr;
    return real<decltype(&HeapAlloc)>(kHeapAlloc)(heap, flags, n);
}
ATOM WINAPI w_RegisterClassExA(const WNDCLASSEXA* c) {
    if (failing(kRegisterClassExA)) { SetLastError(ERROR_NOT_ENOUGH_MEMORY); return 0; }
    return real<decltype(&RegisterClassExA)>(kRegisterClassExA)(c);
}
HWND WINAPI w_CreateWindowExA(DWORD ex, LPCSTR c, LPCSTR t, DWORD s, int x, int y, int w, int h,
                              HWND p, HMENU m, HINSTANCE i, LPVOID a) {
    if (failing(kCreateWindowExA)) { SetLastError(ERROR_NOT_ENOUGH_MEMORY); return nullptr; }
    return real<decltype(&CreateWindowExA)>(kCreateWindowExA)(ex, c, t, s, x, y, w, h, p, m, i, a);
}

} // namespace

// The program's import slots, by their linker names.
extern "C" {
// The 32-bit linker names: a stdcall function has "@" and the bytes of its arguments, so
// CreateThread with six of four bytes is "@24", while the cdecl malloc has no ending. Each
// variable is the import pointer itself, and its address is the slot.
extern void* imp_malloc asm("__imp__malloc");
extern void* imp_calloc asm("__imp__calloc");
extern void* imp_CreateThread asm("__imp__CreateThread@24");
extern void* imp_CreateEventA asm("__imp__CreateEventA@16");
extern void* imp_CreateEventW asm("__imp__CreateEventW@16");
extern void* imp_CreateFontIndirectA asm("__imp__CreateFontIndirectA@4");
extern void* imp_CreateFontIndirectW asm("__imp__CreateFontIndirectW@4");
extern void* imp_CreateCompatibleBitmap asm("__imp__CreateCompatibleBitmap@12");
extern void* imp_CreateCompatibleDC asm("__imp__CreateCompatibleDC@4");
extern void* imp_GetDC asm("__imp__GetDC@4");
extern void* imp_CoCreateInstance asm("__imp__CoCreateInstance@20");
extern void* imp_Shell_NotifyIconA asm("__imp__Shell_NotifyIconA@8");
extern void* imp_Shell_NotifyIconW asm("__imp__Shell_NotifyIconW@8");
extern void* imp_LoadImageA asm("__imp__LoadImageA@24");
extern void* imp_LoadImageW asm("__imp__LoadImageW@24");
extern void* imp_HeapAlloc asm("__imp__HeapAlloc@12");
extern void* imp_RegisterClassExA asm("__imp__RegisterClassExA@4");
extern void* imp_CreateWindowExA asm("__imp__CreateWindowExA@48");
}

namespace {

// One name yields the text KOBU_FAIL is compared with, the slot and the wrapper: GetDC gives
// "GetDC", &imp_GetDC and w_GetDC.
#define KOBU_POINT(name, dll) {#name, &imp_##name, reinterpret_cast<void*>(&w_##name), dll, nullptr, 0}
// Rows in the order of the enum above: GetDC is the tenth row and kGetDC is 9. A row out of place
// would make a wrapper count and call another function.
Point g_points[kCount] = {
    KOBU_POINT(malloc, "msvcrt.dll"),
    KOBU_POINT(calloc, "msvcrt.dll"),
    KOBU_POINT(CreateThread, "kernel32.dll"),
    KOBU_POINT(CreateEventA, "kernel32.dll"),
    KOBU_POINT(CreateEventW, "kernel32.dll"),
    KOBU_POINT(CreateFontIndirectA, "gdi32.dll"),
    KOBU_POINT(CreateFontIndirectW, "gdi32.dll"),
    KOBU_POINT(CreateCompatibleBitmap, "gdi32.dll"),
    KOBU_POINT(CreateCompatibleDC, "gdi32.dll"),
    KOBU_POINT(GetDC, "user32.dll"),
    KOBU_POINT(CoCreateInstance, "ole32.dll"),
    KOBU_POINT(Shell_NotifyIconA, "shell32.dll"),
    KOBU_POINT(Shell_NotifyIconW, "shell32.dll"),
    KOBU_POINT(LoadImageA, "user32.dll"),
    KOBU_POINT(LoadImageW, "user32.dll"),
    KOBU_POINT(HeapAlloc, "kernel32.dll"),
    KOBU_POINT(RegisterClassExA, "user32.dll"),
    KOBU_POINT(CreateWindowExA, "user32.dll"),
};
#undef KOBU_POINT

Point* points() { return g_points; }

// For "malloc:5+" the colon splits off "malloc", the number is 5 and the plus makes the failure
// lasting. A setting that cannot be used returns early, before the slot is touched, and the
// program runs as usual.
void install_fail_points() {
    char failure[96];
    // 0 means unset or empty; a result as large as the buffer or larger means the value did not
    // fit.
    DWORD n = GetEnvironmentVariableA("KOBU_FAIL", failure, sizeof failure);
    if (n == 0 || n >= sizeof failure) return;
    GetEnvironmentVariableA("KOBU_FAIL_LOG", g_log, sizeof g_log);
    char* colon = std::strchr(failure, ':');
    if (!colon) return;
    *colon = 0;
    // atol stops at the first character that is no digit, so "5+" gives 5; text with no number
    // gives 0, which is turned down below.
    g_fail_at = std::atol(colon + 1);
    g_lasting = std::strchr(colon + 1, '+') != nullptr;
    // The name must match in full and in case; an unknown one leaves g_chosen at -1.
    for (int i = 0; i < kCount; ++i)
        if (lstrcmpA(g_points[i].name, failure) == 0) g_chosen = i;
    if (g_chosen < 0 || g_fail_at <= 0) return;
    // Only the chosen function is rerouted: the others keep their slots as the loader left them.
    Point& p = g_points[g_chosen];
    // The address is taken from the DLL and not from the slot, because a delay-loaded function's
    // slot first holds a stub that, once called, would write the real address over the wrapper.
    // The library is not freed, so p.real stays valid.
    HMODULE dll = LoadLibraryA(p.dll);
    p.real = dll ? reinterpret_cast<void*>(GetProcAddress(dll, p.name)) : nullptr;
    if (!p.real) return;
    DWORD old;
    // Import slots may lie in read-only memory, so the page is opened for the write and its former
    // protection put back. p.real is already filled in by now, as the next call through the slot
    // lands in the wrapper.
    if (!VirtualProtect(p.slot, sizeof(void*), PAGE_READWRITE, &old)) return;
    *p.slot = p.wrapper;
    VirtualProtect(p.slot, sizeof(void*), old, &old);
}

} // namespace

// The names of the linker's wrap option: a reference to WinMain is led to the __wrap_ symbol, and
// __real_ reaches the program's own. Both need the 32-bit decoration, four arguments of four
// bytes.
extern "C" int WINAPI real_WinMain(HINSTANCE, HINSTANCE, LPSTR, int) asm("___real_WinMain@16");
extern "C" int WINAPI wrapped_WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line,
                                      int show) asm("___wrap_WinMain@16");
extern "C" int WINAPI wrapped_WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line,
                                      int show) {
    // Must come before the program's WinMain, or its first calls would go uncounted.
    install_fail_points();
    return real_WinMain(instance, previous, line, show);
}

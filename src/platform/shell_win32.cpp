#include "platform/shell_win32.h"

#include <objbase.h>
#include <shellapi.h>

#include "platform/paths_win32.h"
#include "platform/platform.h"
#include "platform/system_functions_win32.h"

namespace {

// Per thread: 1 once its COM is initialised (and so owes an uninitialise), 2 when it could not
// be, which ShellExecute survives. A system slot: the runtime's emulated thread-local
// storage allocates at a thread's first use and aborts when it cannot.
const DWORD g_com_slot = TlsAlloc();

int thread_com() {
    return g_com_slot == TLS_OUT_OF_INDEXES
               ? 0
               : static_cast<int>(reinterpret_cast<uintptr_t>(TlsGetValue(g_com_slot)));
}

void set_thread_com(int state) {
    if (g_com_slot != TLS_OUT_OF_INDEXES)
        TlsSetValue(g_com_slot, reinterpret_cast<void*>(static_cast<uintptr_t>(state)));
}

void prepare_com() {
    if (thread_com()) return;
    // Looked up at run time: Windows 95 without DCOM has only CoInitialize.
    using InitEx = HRESULT(WINAPI*)(LPVOID, DWORD);
    static const InitEx init_ex = system_function<InitEx>("ole32.dll", "CoInitializeEx");
    HRESULT result = init_ex ? init_ex(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)
                             : CoInitialize(nullptr);
    set_thread_com(SUCCEEDED(result) ? 1 : 2);
}

}  // namespace

void shell_open_text(HWND owner, const char* text) {
    prepare_com();
    ShellExecuteA(owner, nullptr, text, nullptr, nullptr, SW_SHOWNORMAL);
}

bool shell_open_path(HWND owner, const char* path) {
    prepare_com();
    SystemPath name(path, false);
    if (!name.ok()) return false;
    HINSTANCE result =
        wide_files() ? ShellExecuteW(owner, nullptr, name.wide(), nullptr, nullptr, SW_SHOWNORMAL)
                     : ShellExecuteA(owner, nullptr, name.ansi(), nullptr, nullptr, SW_SHOWNORMAL);
    // Anything up to 32 is an error code.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void release_thread_com() {
    if (thread_com() == 1) CoUninitialize();
    set_thread_com(0);
}

bool plat_shell_open_path(const char* path) { return shell_open_path(nullptr, path); }

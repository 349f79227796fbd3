#include "platform/shell_win32.h"

#include <objbase.h>
#include <shellapi.h>

#include "platform/paths_win32.h"
#include "platform/platform.h"
#include "platform/system_functions_win32.h"

namespace {

// 1 once this thread's COM is initialised (and so owes an uninitialise), 2 when it could not
// be, which ShellExecute survives.
thread_local int t_com = 0;

void prepare_com() {
    if (t_com) return;
    // Looked up at run time: Windows 95 without DCOM has only CoInitialize.
    using InitEx = HRESULT(WINAPI*)(LPVOID, DWORD);
    static const InitEx init_ex = system_function<InitEx>("ole32.dll", "CoInitializeEx");
    HRESULT result = init_ex ? init_ex(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)
                             : CoInitialize(nullptr);
    t_com = SUCCEEDED(result) ? 1 : 2;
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
    if (t_com == 1) CoUninitialize();
    t_com = 0;
}

bool plat_shell_open_path(const char* path) { return shell_open_path(nullptr, path); }

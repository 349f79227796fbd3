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

void shell_open_path(HWND owner, const char* path) {
    prepare_com();
    SystemPath name(path, false);
    if (!name.ok()) return;
    if (wide_files()) ShellExecuteW(owner, nullptr, name.wide(), nullptr, nullptr, SW_SHOWNORMAL);
    else ShellExecuteA(owner, nullptr, name.ansi(), nullptr, nullptr, SW_SHOWNORMAL);
}

void release_thread_com() {
    if (t_com == 1) CoUninitialize();
    t_com = 0;
}

void plat_shell_open_path(const char* path) { shell_open_path(nullptr, path); }

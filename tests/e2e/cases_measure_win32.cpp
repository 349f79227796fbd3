// Figures, not checks: how fast Kobu.exe starts and how much memory it holds, idle and with four
// views counting. The case fails only when it cannot measure.
#include <windows.h>
#include <psapi.h>

#include "cases_win32.h"

namespace e2e {
namespace {

struct Memory {
    double working_set_mb, peak_working_set_mb, private_mb;
};

Memory memory_of(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    check(process != nullptr, "cannot open Kobu's process to measure it");
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    BOOL ok = GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                   sizeof counters);
    CloseHandle(process);
    check(ok, "GetProcessMemoryInfo failed");
    const double mb = 1024.0 * 1024.0;
    return {counters.WorkingSetSize / mb, counters.PeakWorkingSetSize / mb,
            counters.PrivateUsage / mb};
}

void report(const char* when, const Memory& m) {
    note("memory %s: working set %.1f MB (peak %.1f MB), private %.1f MB", when, m.working_set_mb,
         m.peak_working_set_mb, m.private_mb);
}

} // namespace

E2E_CASE(measure_start_and_memory) {
    SettingsImage settings = SettingsImage::defaults();
    settings.set_u32(kExtraViews, 3);
    k.put_file(kSettings, settings.bytes());
    DWORD started = GetTickCount();
    k.start();
    HWND main = k.wait_main_window();
    note("start to a visible main window: %lu ms", GetTickCount() - started);
    report("idle", memory_of(k.pid()));
    post_command(main, kStartAll);
    wait_start_caption(main, "Stop");
    Sleep(3000); // six counting passes over four views, for the figure only
    report("with four views counting", memory_of(k.pid()));
    k.close();
}

} // namespace e2e

// The wall clock, the running record's writer and what Kobu asks of power management.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/system_functions_win32.h"

namespace {

constexpr int64_t kFileTimePerMs = 10000;

int64_t ms_of(const FILETIME& t) {
    ULARGE_INTEGER u;
    u.LowPart = t.dwLowDateTime;
    u.HighPart = t.dwHighDateTime;
    return static_cast<int64_t>(u.QuadPart / kFileTimePerMs);
}

FILETIME file_time_of(int64_t ms) {
    ULARGE_INTEGER u;
    u.QuadPart = static_cast<ULONGLONG>(ms < 0 ? 0 : ms) * kFileTimePerMs;
    FILETIME t;
    t.dwLowDateTime = u.LowPart;
    t.dwHighDateTime = u.HighPart;
    return t;
}

HANDLE g_writer_wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);

// Windows 95 has neither waitable timers nor execution states: looked up, not imported.
using CreateTimerFn = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR);
using SetTimerFn = BOOL(WINAPI*)(HANDLE, const LARGE_INTEGER*, LONG, PTIMERAPCROUTINE, LPVOID,
                                 BOOL);
using CancelTimerFn = BOOL(WINAPI*)(HANDLE);
using ExecutionStateFn = EXECUTION_STATE(WINAPI*)(EXECUTION_STATE);

HANDLE g_wake_timer = nullptr;

HANDLE wake_timer() {
    if (!g_wake_timer) {
        auto create = system_function<CreateTimerFn>("kernel32.dll", "CreateWaitableTimerA");
        // Manual reset: once the moment has come the timer stays signalled, so a resume can
        // still tell that it was this timer's moment.
        if (create) g_wake_timer = create(nullptr, TRUE, nullptr);
    }
    return g_wake_timer;
}

} // namespace

int64_t plat_utc_now_ms() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return ms_of(now);
}

bool plat_local_time(int64_t utc_ms, LocalTime* out) {
    using ToLocalFn = BOOL(WINAPI*)(const TIME_ZONE_INFORMATION*, const SYSTEMTIME*, SYSTEMTIME*);
    FILETIME utc = file_time_of(utc_ms), local;
    SYSTEMTIME u, t;
    // The zone's rules at that moment, so that an end before a change to summer time reads as
    // the clock then read; Windows 9x has only today's offset.
    auto to_local = system_function<ToLocalFn>("kernel32.dll", "SystemTimeToTzSpecificLocalTime");
    bool done = to_local && FileTimeToSystemTime(&utc, &u) && to_local(nullptr, &u, &t);
    if (!done && (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)))
        return false;
    *out = LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
    return true;
}

void plat_format_time_of_day(const LocalTime& time, char* out, uint32_t cap) {
    if (cap == 0) return;
    SYSTEMTIME t = {};
    t.wYear = static_cast<WORD>(time.year);
    t.wMonth = static_cast<WORD>(time.month);
    t.wDay = static_cast<WORD>(time.day);
    t.wHour = static_cast<WORD>(time.hour);
    t.wMinute = static_cast<WORD>(time.minute);
    if (GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &t, nullptr, out,
                       static_cast<int>(cap)) > 0)
        return;
    out[0] = 0;
    if (cap < 6) return;
    out[0] = static_cast<char>('0' + time.hour / 10 % 10);
    out[1] = static_cast<char>('0' + time.hour % 10);
    out[2] = ':';
    out[3] = static_cast<char>('0' + time.minute / 10 % 10);
    out[4] = static_cast<char>('0' + time.minute % 10);
    out[5] = 0;
}

void plat_wait_record_writer() {
    if (g_writer_wake)
        WaitForSingleObject(g_writer_wake, INFINITE);
    else
        Sleep(500);
}

void plat_wake_record_writer() {
    if (g_writer_wake) SetEvent(g_writer_wake);
}

bool plat_arm_wake_timer(int64_t utc_ms) {
    HANDLE timer = wake_timer();
    auto set = system_function<SetTimerFn>("kernel32.dll", "SetWaitableTimer");
    if (!timer || !set) return false;
    FILETIME due = file_time_of(utc_ms);
    LARGE_INTEGER when;
    when.LowPart = due.dwLowDateTime;
    when.HighPart = static_cast<LONG>(due.dwHighDateTime);
    SetLastError(ERROR_SUCCESS);
    // Positive: an absolute UTC moment, which a change of the clock or a sleep does not move.
    if (!set(timer, &when, 0, nullptr, nullptr, TRUE)) return false;
    // The timer is set, but the system will not wake for it.
    return GetLastError() != ERROR_NOT_SUPPORTED;
}

void plat_cancel_wake_timer() {
    auto cancel = system_function<CancelTimerFn>("kernel32.dll", "CancelWaitableTimer");
    if (g_wake_timer && cancel) cancel(g_wake_timer);
}

bool plat_wake_timer_fired() {
    return g_wake_timer && WaitForSingleObject(g_wake_timer, 0) == WAIT_OBJECT_0;
}

void plat_keep_awake(bool awake) {
    auto state = system_function<ExecutionStateFn>("kernel32.dll", "SetThreadExecutionState");
    if (!state) return;
    EXECUTION_STATE flags = ES_CONTINUOUS;
    if (awake) flags |= ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;
    state(flags);
}

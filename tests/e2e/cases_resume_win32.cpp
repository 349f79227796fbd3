// Counts that outlive Kobu: killed (TerminateProcess) and started again, a view counts on or
// is named in a message; and what Kobu asks of power management, seen through a recorder that
// takes the place of those calls inside Kobu. Listed in KOBU_E2E_CASES_RESUME in
// tests/e2e/e2e.cmake.
#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cases_win32.h"
#include "resources/ids_message_box.h"

using namespace e2e;

namespace {

// The cases drive a running Kobu from outside: they put settings or a record in its folder, start
// it, act on its window and read back what a view shows. The three kill cases end the process
// without its exit code, so what the next start shows can come only from files left in the folder.
// Waits on dKobu.run come before a kill in the cases that need the record, and tick counts taken
// around the kill give the ranges for the time left. The power case instead loads a recorder into
// Kobu with a window hook and reads its log while a count is started and stopped.
const char kRunFile[] = "dKobu.run";

// What a screen reader reads of view 1: its shown time and its state.
struct ViewRead {
    // Either text stays empty when its accessibility call fails, so a wait for a non-empty value
    // can tell a failed read from a shown time.
    std::string value, state;
};

// Takes ownership of the string and frees it, so the caller must not use or free it afterwards;
// null gives an empty result. The size passed is one short of the buffer, which keeps the last
// byte zero and the text terminated.
std::string narrow(BSTR text) {
    std::string out;
    if (!text) return out;
    char buffer[256] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer - 1, nullptr, nullptr);
    SysFreeString(text);
    return buffer;
}

// Asks for the accessible object of the window's client area and reads child 1 of it. A new object
// is fetched and released at each call, so nothing is held across a kill and restart.
ViewRead read_view(HWND main) {
    using ObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    // The static initialiser runs once, so COM is set up and the library loaded at the first
    // reading only.
    static ObjectFromWindowFn from_window = [] {
        CoInitialize(nullptr);
        return reinterpret_cast<ObjectFromWindowFn>(reinterpret_cast<void*>(
            GetProcAddress(LoadLibraryA("oleacc.dll"), "AccessibleObjectFromWindow")));
    }();
    check(from_window != nullptr, "no AccessibleObjectFromWindow");
    IAccessible* object = nullptr;
    HRESULT hr = from_window(main, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(&object));
    check(SUCCEEDED(hr) && object, "AccessibleObjectFromWindow failed (0x%lX)", hr);
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = 1;
    ViewRead r;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accValue(id, &text))) r.value = narrow(text);
    // narrow has already freed the first string; clearing the pointer keeps the second call from
    // starting with a dangling one.
    text = nullptr;
    if (SUCCEEDED(object->get_accDescription(id, &text))) r.state = narrow(text);
    object->Release();
    return r;
}

// "09:55" as 595; -1 for anything else.
int seconds_of(const std::string& shown) {
    int minutes = 0, seconds = 0;
    char extra = 0;
    // The trailing %c catches leftovers: "1:02:03" converts three items and "12" only one, so both
    // give -1. A view that shows seconds alone must therefore be compared as text.
    if (std::sscanf(shown.c_str(), "%d:%d%c", &minutes, &seconds, &extra) != 2) return -1;
    return minutes * 60 + seconds;
}

void wait_record(Kobu& k, const char* what) {
    // A record of 20 bytes or fewer counts as not yet written, so a kill does not follow a file
    // that is still short.
    wait_until([&] { return k.file(kRunFile).size() > 20; }, what);
}

// Lets `ms` pass from `since`: the time Kobu is not running in the story of a case.
void closed_for(DWORD since, DWORD ms) {
    // The unsigned difference stays right when GetTickCount wraps to zero between the two
    // readings.
    while (GetTickCount() - since < ms)
        Sleep(20);
}

HWND wait_box(Kobu& k) {
    HWND box = nullptr;
    wait_until([&] { return (box = k.find_dialog(kMessageCaption)) != nullptr; }, "a message box");
    return box;
}

SettingsImage with_word(size_t offset, uint32_t value) {
    SettingsImage image = SettingsImage::defaults();
    image.set_u32(offset, value);
    return image;
}

} // namespace

E2E_CASE(resume_after_kill) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start("/m=10 g");
    HWND main = k.wait_main_window();
    wait_start_caption(main, "Stop");
    // Read once here too, so that the reading after the restart is not slowed by its first use.
    int first = seconds_of(read_view(main).value);
    check(first >= 598 && first <= 600, "the count of 10 minutes shows %d s", first);
    wait_record(k, "dKobu.run as the count starts");
    k.kill();
    DWORD killed = GetTickCount();
    closed_for(killed, 5000);
    // No arguments this time: a running count can come only from the record, not from the command
    // line.
    k.start();
    main = k.wait_main_window();
    DWORD shown = GetTickCount();
    ViewRead r;
    // Within a second of the window, the time left of a count started some 5 s before.
    wait_until(
        [&] {
            // Value and state are kept from the same reading, so the time checked below belongs to
            // the poll that first saw the count running.
            r = read_view(main);
            return r.state == "running";
        },
        "the count to run on");
    check(GetTickCount() - shown < 1000, "the resumed count showed %lu ms after the window",
          GetTickCount() - shown);
    int left = seconds_of(r.value);
    // 600 s less the 5 s closed leaves about 595; the range allows one second above and three
    // below for starting and reading. A count that had stood still while closed would show nearly
    // 600 and fail.
    check(left >= 592 && left <= 596, "the resumed count shows \"%s\"", r.value.c_str());
    note("after 5 s closed the count shows %s", r.value.c_str());
    check(!k.find_dialog(kMessageCaption), "a message box came with a count still ahead");

    // A count of 12 s, killed at once and started again 4 s later, ends on time.
    press_start(main);
    wait_start_caption(main, "Start");
    type_time(main, 0, 0, 0, 12);
    press_reset(main);
    wait_until([&] { return read_view(main).value == "12"; }, "12 s in the view");
    // The file may still hold something from the earlier count, so its size alone would not show
    // that the new one was recorded. The wait below also asks for bytes that differ from these.
    Bytes before = k.file(kRunFile);
    press_start(main);
    DWORD started = GetTickCount();
    wait_until(
        [&] {
            Bytes now = k.file(kRunFile);
            return now.size() > 20 && now != before;
        },
        "dKobu.run as the count of 12 s starts");
    k.kill();
    // Measured from the start of the count, not from the kill, so the time spent waiting for the
    // record is part of the 4 s.
    closed_for(started, 4000);
    k.start();
    main = k.wait_main_window();
    HWND box = k.wait_window("#32770", kMessageCaption, 12000);
    DWORD late = GetTickCount() - started;
    check_text(item_text(box, IDC_MSG_LINE2), "The Kobu is Done", "the alarm window's text");
    // Its last second shows "0" and brings the alarm: 11 s after the start.
    check(late >= 10500 && late <= 12500, "the alarm came %lu ms after the start", late);
    note("the alarm of a count of 12 s came %lu ms after its start", late);
    press(box, IDOK);
    k.close();
}

E2E_CASE(resume_missed_end_message) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start("/s=3 g");
    k.wait_main_window();
    wait_record(k, "dKobu.run as the count starts");
    k.kill();
    DWORD killed = GetTickCount();
    closed_for(killed, 6000);
    k.start();
    HWND main = k.wait_main_window();
    HWND box = wait_box(k);
    check_text(item_text(box, IDC_MSG_LINE1), "While Kobu was closed:", "the message's first line");
    std::string line = item_text(box, IDC_MSG_LINE2);
    // The end came about 4 s before this start, in this minute or the one before.
    bool matched = false;
    // The message names the minute of the end, which may differ from the minute now. If the count
    // ended at 09:59:58 and the clock reads 10:00:02, only the pass that goes back 60 s gives
    // 09:59.
    for (int back : {0, 60}) {
        SYSTEMTIME t;
        GetLocalTime(&t);
        FILETIME f;
        SystemTimeToFileTime(&t, &f);
        ULARGE_INTEGER u;
        u.LowPart = f.dwLowDateTime;
        u.HighPart = f.dwHighDateTime;
        // FILETIME counts in steps of 100 ns, so 60 s is 600,000,000 steps. Subtracting there
        // carries over hours and midnight, which changing the minute field would not.
        u.QuadPart -= static_cast<ULONGLONG>(back) * 10000000;
        f.dwLowDateTime = u.LowPart;
        f.dwHighDateTime = u.HighPart;
        FileTimeToSystemTime(&f, &t);
        char time[32] = {};
        GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &t, nullptr, time, sizeof time);
        matched |= line == std::string("Timer 1 ended at ") + time + ", less than a minute ago.";
    }
    check(matched, "the message's line \"%s\"", line.c_str());
    ViewRead r = read_view(main);
    check_text(r.value, "0", "the ended view");
    check_text(r.state, "stopped", "the ended view's state: no alarm");
    press(box, IDOK);
    k.wait_gone(box, "the message");
    check(!k.find_dialog(kMessageCaption), "another box followed the message");
    check_text(read_view(main).state, "stopped", "the ended view's state after the message");
    k.close();
    check(!file_exists(k.folder() + kRunFile), "dKobu.run kept with nothing counting");
}

E2E_CASE(resume_off_comes_back_stopped) {
    k.put_file(kSettings, with_word(settings_offset::no_resume, 1).bytes());
    k.start("/m=10 g");
    HWND main = k.wait_main_window();
    wait_start_caption(main, "Stop");
    k.kill();
    // Checked after a kill, not a close, so no exit code of Kobu's could have removed the file
    // first.
    check(!file_exists(k.folder() + kRunFile), "dKobu.run written with Resume off");
    k.start();
    main = k.wait_main_window();
    ViewRead r;
    wait_until([&] { return !(r = read_view(main)).value.empty(); }, "the view's time");
    check_text(r.state, "stopped", "the view after a start with Resume off");
    // The 10 minutes came from the command line and were lost with the kill; the view falls back
    // to the 5 minutes of the settings file.
    check_text(r.value, "05:00", "the stored time");
    check_text(start_caption(main), "Start", "the Start button");
    check(!k.find_dialog(kMessageCaption), "a message box came with Resume off");
    k.close();
}

E2E_CASE(resume_damaged_record_starts_normally) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    std::string damaged = "KOBURUN";
    // 7 letters and 45 bytes make 52, the length checked at the end of this case, so neither the
    // opening letters nor the size gives the damage away.
    damaged += std::string(45, '\x7F');
    k.put_text(kRunFile, damaged);
    k.start();
    HWND main = k.wait_main_window();
    wait_start_caption(main, "Start");
    check_text(read_view(main).state, "stopped", "the view beside a damaged dKobu.run");
    check(!k.find_dialog(kMessageCaption), "a message box came for a damaged dKobu.run");
    press_start(main);
    wait_until(
        [&] {
            Bytes now = k.file(kRunFile);
            return now.size() == 52 && std::string(now.begin(), now.begin() + 7) == "KOBURUN";
        },
        "dKobu.run written anew");
    k.close();
    Bytes kept = k.file(kRunFile);
    check(kept.size() == 52, "dKobu.run after the close holds %zu bytes", kept.size());
}

E2E_CASE(power_calls_recorded) {
    SettingsImage image = with_word(settings_offset::wake_for_alarms, 1);
    image.set_u32(settings_offset::keep_awake, 1);
    k.put_file(kSettings, image.bytes());
    std::string log = k.folder() + "power.log";
    // A new process normally receives a copy of its parent's environment, so the variable must be
    // set before the start. It is cleared straight after, so processes started later do not
    // inherit it.
    SetEnvironmentVariableA("KOBU_POWER_LOG", log.c_str());
    k.start();
    SetEnvironmentVariableA("KOBU_POWER_LOG", nullptr);
    HWND main = k.wait_main_window();

    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dll = std::string(path, n);
    // The recorder is looked for beside the test program; the + 1 keeps the backslash in the
    // folder part.
    dll = dll.substr(0, dll.rfind('\\') + 1) + "kobu_power_recorder.dll";
    HMODULE recorder = LoadLibraryA(dll.c_str());
    check(recorder != nullptr, "cannot load %s", dll.c_str());
    auto proc = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(recorder, "power_recorder_hook")));
    check(proc != nullptr, "the recorder has no hook");
    // A hook on a thread of another process makes Windows load the library there, but only when a
    // message reaches that thread. The library must also be loaded here, to supply the procedure's
    // address and the module handle.
    HHOOK hook =
        SetWindowsHookExA(WH_CALLWNDPROC, proc, recorder, GetWindowThreadProcessId(main, nullptr));
    check(hook != nullptr, "cannot hook Kobu's main thread (error %lu)", GetLastError());
    // Reads the log again at each call, so the waits below see lines added since the last poll.
    auto lines = [&] { return read_lines(log); };
    auto has = [&](const std::string& prefix) {
        for (const std::string& l : lines())
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    };
    wait_until(
        [&] {
            // WM_NULL asks nothing of the window, but sending it makes the hook run and so brings
            // the recorder into Kobu.
            send(main, WM_NULL);
            // A reported failure ends the wait too, so the check below can name the cause instead
            // of the wait running out.
            return has("ready") || has("failed");
        },
        "the recorder in Kobu");
    check(has("ready"), "the recorder could not take the power calls' place");

    type_time(main, 0, 0, 10, 0);
    press_reset(main);
    FILETIME now;
    // Taken before the press, so the time to the due moment includes the short delay until Kobu
    // arms the timer.
    GetSystemTimeAsFileTime(&now);
    press_start(main);
    wait_until([&] { return has("timer ") && has("awake 80000003"); },
               "the wake timer armed and the computer kept awake");
    long long due = 0;
    int resume = 0;
    // Each matching line overwrites the last, so the values left are those of the latest timer
    // armed.
    for (const std::string& l : lines())
        if (l.rfind("timer ", 0) == 0) std::sscanf(l.c_str(), "timer %lld %d", &due, &resume);
    ULARGE_INTEGER at;
    at.LowPart = now.dwLowDateTime;
    at.HighPart = now.dwHighDateTime;
    // Both times are in steps of 100 ns since the same epoch, and 10,000 steps make a millisecond:
    // 6,000,000,000 steps ahead give 600,000 ms, the 10 minutes typed. A relative due time, which
    // Windows takes as a negative number, would come out far below the range.
    long long ahead_ms = (due - static_cast<long long>(at.QuadPart)) / 10000;
    check(ahead_ms > 595000 && ahead_ms < 605000,
          "the timer is due %lld ms after the start, not at the count's end", ahead_ms);
    check(resume == 1, "the timer does not wake the computer");

    // The same button stops the running count, which must undo both requests: the timer and the
    // hold on sleep.
    press_start(main);
    wait_until([&] { return has("cancel") && has("awake 80000000"); },
               "the timer cancelled and the computer left to sleep");
    for (const std::string& l : lines())
        note("recorded: %s", l.c_str());
    // Kobu closes with the recorder still in place. The hook is then removed before the library
    // that holds its procedure is released.
    k.close();
    UnhookWindowsHookEx(hook);
    FreeLibrary(recorder);
}

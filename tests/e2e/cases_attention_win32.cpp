// Cases of what Kobu tells the desktop while the user looks elsewhere: the taskbar button's
// progress (seen through a recorder registered for the taskbar list's class), its flash (seen
// from the X side as Wine asks the display for attention) and the tray's notification (the
// balloon's text in explorer). Listed in KOBU_E2E_ATTENTION_CASES in tests/e2e/e2e.cmake.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

namespace at {
enum : size_t {
    kMinimiseToTray = 24,
};
} // namespace at

// A log that another program appends to, one line at a time.
class Log {
  public:
    explicit Log(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    std::vector<std::string> lines() const { return read_lines(path_); }
    int count(const std::string& line) const {
        auto all = lines();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
    void wait_count(const std::string& line, int n, const char* what) const {
        wait_until([&] { return count(line) >= n; }, what);
    }
    void wait(const std::string& line, const char* what) const { wait_count(line, 1, what); }

  private:
    std::string path_;
};

const char kTaskbarListServer[] =
    "CLSID\\{56FDF344-FD6D-11D0-958A-006097C9A090}\\InprocServer32";

std::string driver_dir() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.substr(0, dir.rfind('\\') + 1);
}

// The recorder takes the taskbar list's place in this prefix while the case runs; its log is
// taskbar.log in the run's folder.
class TaskbarRecorder {
  public:
    explicit TaskbarRecorder(Kobu& k) : log_(k.folder() + "taskbar.log") {
        std::string dll = k.folder() + "kobu_taskbar_recorder.dll";
        if (!CopyFileA((driver_dir() + "kobu_taskbar_recorder.dll").c_str(), dll.c_str(), FALSE))
            fail("cannot copy the taskbar recorder beside Kobu.exe");
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kTaskbarListServer, 0, KEY_READ | KEY_WRITE,
                          &key_) != ERROR_SUCCESS)
            fail("the prefix has no taskbar list to stand in for");
        char old[MAX_PATH] = {};
        DWORD size = sizeof old - 1;
        if (RegQueryValueExA(key_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(old),
                             &size) == ERROR_SUCCESS)
            old_ = old;
        set(dll);
    }
    ~TaskbarRecorder() {
        if (!old_.empty()) set(old_);
        RegCloseKey(key_);
    }
    TaskbarRecorder(const TaskbarRecorder&) = delete;
    TaskbarRecorder& operator=(const TaskbarRecorder&) = delete;
    const Log& log() const { return log_; }

  private:
    void set(const std::string& path) {
        RegSetValueExA(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>(path.size() + 1));
    }
    Log log_;
    HKEY key_ = nullptr;
    std::string old_;
};

std::string window_id(HWND w) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(w));
    return text;
}

// The X log of x_state_watch, which run_e2e_x_watch.sh starts beside the case.
Log x_log() {
    const char* path = std::getenv("KOBU_E2E_X_LOG");
    if (!path || !*path) fail("KOBU_E2E_X_LOG is not set: run the case through run_e2e_x_watch.sh");
    return Log(path);
}

std::string attention_line(HWND main, const char* action) {
    auto x_window = reinterpret_cast<uintptr_t>(GetPropA(main, "__wine_x11_whole_window"));
    if (x_window == 0) fail("the main window has no X window");
    char text[64];
    std::snprintf(text, sizeof text, "window 0x%lx %s _NET_WM_STATE_DEMANDS_ATTENTION -",
                  static_cast<unsigned long>(x_window), action);
    return text;
}

// A window of the driver in front of Kobu, on a thread of its own that answers its messages.
class FrontWindow {
  public:
    FrontWindow() {
        ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, run, this, 0, &thread_id_);
        WaitForSingleObject(ready_, 10000);
        if (!window_) fail("the driver's own window could not be made");
        bring_to_front();
    }
    ~FrontWindow() {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
        CloseHandle(ready_);
    }
    FrontWindow(const FrontWindow&) = delete;
    FrontWindow& operator=(const FrontWindow&) = delete;
    void bring_to_front() {
        PostMessageA(window_, kToFront, 0, 0);
        wait_until([&] { return GetForegroundWindow() == window_; },
                   "the driver's window to come to the front");
    }

  private:
    static constexpr UINT kToFront = WM_APP + 1;
    static LRESULT CALLBACK procedure(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == kToFront) {
            SetForegroundWindow(w);
            return 0;
        }
        if (message == WM_DESTROY) {
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcA(w, message, wparam, lparam);
    }
    static DWORD WINAPI run(LPVOID param) {
        auto* self = static_cast<FrontWindow*>(param);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KobuE2eFront";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassA(&wc);
        // Away from the corner where Kobu's window opens.
        self->window_ = CreateWindowExA(0, wc.lpszClassName, "in front", WS_POPUP | WS_VISIBLE,
                                        600, 400, 200, 150, nullptr, nullptr, wc.hInstance,
                                        nullptr);
        SetEvent(self->ready_);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        return 0;
    }
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD thread_id_ = 0;
    HWND window_ = nullptr;
};

void start_count(HWND main, unsigned seconds) {
    type_time(main, 0, 0, 0, seconds);
    press_reset(main);
    press_start(main);
}

// The taskbar list is made once the window shows and again when Explorer's taskbar comes back;
// it hears of a start, a stop, the alarm and its end, each once, and is released at exit.
E2E_CASE(taskbar_progress_told) {
    TaskbarRecorder recorder(k);
    const Log& log = recorder.log();
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    log.wait("HrInit", "the taskbar list to be made and initialised");
    check(log.count("create visible=1") == 1 && log.count("create visible=0") == 0,
          "the taskbar list was made before the window showed");
    const std::string w = window_id(main);
    const std::string normal = "SetProgressState " + w + " 2", paused = "SetProgressState " + w + " 8",
                      error = "SetProgressState " + w + " 4", none = "SetProgressState " + w + " 0";
    auto values_above = [&](unsigned least) {
        int n = 0;
        for (const std::string& line : log.lines()) {
            unsigned value = 0, total = 0;
            char id[32];
            if (std::sscanf(line.c_str(), "SetProgressValue %31s %u %u", id, &value, &total) == 3 &&
                w == id && total == 100 && value > least)
                ++n;
        }
        return n;
    };

    start_count(main, 6);
    log.wait(normal, "the taskbar to be told of the start");
    log.wait("SetProgressValue " + w + " 0 100", "the taskbar to start from nothing");
    wait_until([&] { return values_above(0) > 0; }, "the progress to grow");
    press_start(main);
    log.wait(paused, "the taskbar to show the stop as a pause");

    // Explorer's taskbar restarts: a new list, told the pause again.
    PostMessageA(main, RegisterWindowMessageA("TaskbarButtonCreated"), 0, 0);
    log.wait_count("HrInit", 2, "a new taskbar list after TaskbarButtonCreated");
    check(log.count("Release") == 1, "the first taskbar list was not released");
    log.wait_count(paused, 2, "the new taskbar list to be told of the pause");

    press_start(main);
    log.wait_count(normal, 2, "the taskbar to be told that the count goes on");
    HWND alarm = wait_message_box(k, {{"", "The Kobu is Done", "", ""}}, false);
    log.wait(error, "the taskbar to turn red for the alarm");
    log.wait("SetProgressValue " + w + " 100 100", "the bar to be full at the end");
    press(alarm, IDOK);
    k.wait_gone(alarm, "the alarm window to close");
    log.wait(none, "the progress to go once the alarm ended the count");
    k.close();
    log.wait_count("Release", 2, "the taskbar list to be released at exit");

    // Told only on a change: never the same call twice in a row.
    std::vector<std::string> lines = log.lines();
    for (size_t i = 1; i < lines.size(); ++i)
        check(lines[i] != lines[i - 1] || lines[i] == "Release", "told twice in a row: %s",
              lines[i].c_str());
    note("%zu calls to the taskbar list", lines.size());
}

// An alarm flashes the taskbar button when another window is in front, until its window
// closes; with Kobu in front nothing flashes.
E2E_CASE(flash_while_another_window_in_front) {
    Log x = x_log();
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    const std::string add = attention_line(main, "add"), remove = attention_line(main, "remove");

    SetForegroundWindow(main);
    wait_until([&] { return GetForegroundWindow() == main; }, "Kobu to come to the front");
    start_count(main, 2);
    HWND alarm = wait_message_box(k, {{"", "The Kobu is Done", "", ""}}, false);
    press(alarm, IDOK);
    k.wait_gone(alarm, "the alarm window to close");
    wait_start_caption(main, "Start");
    check(x.count(add) == 0, "the button flashed while Kobu was in front");

    FrontWindow front;
    start_count(main, 2);
    alarm = wait_message_box(k, {{"", "The Kobu is Done", "", ""}}, false);
    x.wait(add, "the taskbar button to flash");
    check(x.count(remove) == 0, "the flash stopped while the alarm window was open");
    press(alarm, IDOK);
    x.wait(remove, "the flash to stop as the alarm window closes");
    k.close();
}

// Without an alarm window the flash goes on until Kobu is brought to the front.
E2E_CASE(flash_without_window_until_activated) {
    Log x = x_log();
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kShowWindow, 0);
    HWND main = start_with_settings(k, file.bytes());
    const std::string add = attention_line(main, "add"), remove = attention_line(main, "remove");
    FrontWindow front;
    start_count(main, 2);
    x.wait(add, "the taskbar button to flash as the count ends");
    wait_start_caption(main, "Start");
    check(x.count(remove) == 0, "the flash stopped before Kobu came to the front");
    SetForegroundWindow(main);
    x.wait(remove, "the flash to stop as Kobu comes to the front");
    k.close();
}

// A warning a minute before the end of a 1:05 count flashes the taskbar button while another
// window is in front, long before any alarm, until Kobu comes to the front.
E2E_CASE(warning_flash_behind_another_window) {
    Log x = x_log();
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(settings_offset::warn_minutes, 1);
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
    const std::string add = attention_line(main, "add"), remove = attention_line(main, "remove");
    FrontWindow front;
    type_time(main, 0, 0, 1, 5);
    press_reset(main);
    press_start(main);
    x.wait(add, "the taskbar button to flash for the minute left");
    check_text(start_caption(main), "Stop", "the Start button as the warning came");
    check(x.count(remove) == 0, "the flash stopped before Kobu came to the front");
    SetForegroundWindow(main);
    x.wait(remove, "the flash to stop as Kobu comes to the front");
    k.close();
}

struct BalloonSearch {
    DWORD kobu;
    std::vector<std::string> texts;
};

BOOL CALLBACK collect_balloon(HWND w, LPARAM param) {
    auto* s = reinterpret_cast<BalloonSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    std::string text;
    if (pid != s->kobu && class_of(w) == TOOLTIPS_CLASSA && IsWindowVisible(w) &&
        (GetWindowLongA(w, GWL_STYLE) & TTS_BALLOON) && try_window_text(w, text))
        s->texts.push_back(text);
    return TRUE;
}

// The texts of the balloons the tray shows.
std::vector<std::string> balloons(Kobu& k) {
    BalloonSearch s{k.pid(), {}};
    EnumWindows(collect_balloon, reinterpret_cast<LPARAM>(&s));
    return s.texts;
}

// Hidden in the tray, an alarm's text comes as the tray's notification; a click on it brings
// the window back as a double click on the icon does.
E2E_CASE(tray_notification_on_alarm) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(at::kMinimiseToTray, 1);
    file.set_text(kTimeUpText, kTextSize, "Tea is ready");
    HWND main = start_with_settings(k, file.bytes());
    check(balloons(k).empty(), "a balloon was shown before the case began");
    start_count(main, 4);
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    wait_until([&] { return !IsWindowVisible(main); }, "the window to hide in the tray");
    HWND alarm = wait_message_box(k, {{"", "Tea is ready", "", ""}}, false);
    wait_until([&] { return balloons(k) == std::vector<std::string>{"Tea is ready"}; },
               "the tray to show the alarm's text");

    constexpr UINT kTrayMessage = WM_USER + 5;  // Kobu's tray icon's callback
    PostMessageA(main, kTrayMessage, 0, NIN_BALLOONUSERCLICK);
    wait_until([&] { return IsWindowVisible(main) && !IsIconic(main); },
               "the click on the notification to restore the window");
    press(alarm, IDOK);
    k.wait_gone(alarm, "the alarm window to close");
    k.close();
}

} // namespace

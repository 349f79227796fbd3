// Cases of Kobu reached from outside its window: a second start on the same folder, the
// taskbar preview's buttons and the jump list (seen through a stand-in registered in the prefix
// for each class) and the global hot keys (pressed as real keys). Listed in
// KOBU_E2E_CASES_SECOND_START, KOBU_E2E_REACH_CASES and KOBU_E2E_HOT_KEY_CASES in
// tests/e2e/e2e.cmake.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

namespace at {
// These are byte offsets into dKobu.dat. The last three each start a run of 32-bit values, so
// entry i lies at the offset plus 4 * i; the fourth hot key, for instance, is at kHotKeys + 12.
enum : size_t {
    kMinimiseToTray = settings_offset::minimise_to_tray,
    kSeveralCopies = settings_offset::allow_several_copies,
    kHotKeys = settings_offset::hot_keys,
    kQuickSetValue = settings_offset::quick_set_value,
    kQuickSetPeriod = settings_offset::quick_set_period,
};
} // namespace at

// Travels in the high word of WM_COMMAND's wParam, with the button's id in the low word.
constexpr UINT kThumbClicked = 0x1800;
constexpr int kQuickSetFirstValue = 1061;
// The hot key fields of the Desktop page have consecutive ids in the order of the file's hot keys,
// so this plus 2 is the field of the third.
constexpr int kDesktopHotKeyFirst = 1821;

// Packs a combination as the settings file and HKM_SETHOTKEY hold it: key code in the low byte,
// HOTKEYF_ flags in the next. 'K' is 0x4B and Ctrl with Alt is 6, giving 0x64B. Pass a capital
// letter, since only capitals equal their virtual-key codes. RegisterHotKey numbers its modifiers
// differently, so this value must not be passed to held().
uint32_t ctrl_alt(char key) {
    return static_cast<uint32_t>(key) | (HOTKEYF_CONTROL | HOTKEYF_ALT) << 8;
}

struct Found {
    DWORD pid;
    HWND window;
};

// Returning TRUE goes on to the next top-level window and FALSE stops at the first match. Dialogs
// (#32770) count as well as the main window, so a message box is also noticed. Visibility is not
// tested here, so hidden windows match too.
BOOL CALLBACK match_kobu_window(HWND w, LPARAM param) {
    auto* f = reinterpret_cast<Found*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != f->pid) return TRUE;
    std::string cls = class_of(w);
    if (cls != "VuzOviv" && cls != "#32770") return TRUE;
    f->window = w;
    return FALSE;
}

// Gives null when the process has no such window. EnumWindows itself returns FALSE when the
// callback stops it early, so its result says nothing about success and only f.window is used.
HWND window_of(DWORD pid) {
    Found f{pid, nullptr};
    EnumWindows(match_kobu_window, reinterpret_cast<LPARAM>(&f));
    return f.window;
}

// Another Kobu.exe started from `folder`, beside the case's own run.
class Start {
  public:
    // `folder` must end in a backslash, because the program's name is appended directly. The path
    // is quoted so that spaces in it do not split it, and `cmd` is a separate string because
    // CreateProcessW needs a buffer it may write to.
    Start(const std::string& folder, const std::string& args) {
        std::string exe = folder + "Kobu.exe";
        std::wstring cmd = utf8_to_wide("\"" + exe + "\"" + (args.empty() ? "" : " " + args));
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (!CreateProcessW(utf8_to_wide(exe).c_str(), cmd.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, utf8_to_wide(folder).c_str(), &si, &pi_))
            fail("cannot start Kobu.exe again (error %lu)", GetLastError());
        start_ = GetTickCount();
        note("started again: %s", args.c_str());
    }
    // After a normal case the process has already ended and only the handles are closed; one still
    // running is terminated here so that it does not outlive the scope.
    ~Start() {
        if (running()) TerminateProcess(pi_.hProcess, 1);
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;
    // A zero timeout makes this a poll: the process handle is signalled once the process ends, so
    // WAIT_TIMEOUT means it is still running.
    bool running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
    DWORD pid() const { return pi_.dwProcessId; }
    // Waits for it to end by itself, watching that it never shows a window of its own.
    DWORD wait_end_without_window() {
        // The window is looked for on each poll before the test for the end. GetExitCodeProcess
        // comes after the wait, so that it yields the final code and not STILL_ACTIVE.
        wait_until(
            [&] {
                check(!window_of(pid()), "the second start made a window of its own");
                return !running();
            },
            "the second start to end");
        note("the second start ended after %lu ms", GetTickCount() - start_);
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }
    // window_of also returns dialogs and hidden windows, so class and visibility are tested here,
    // and the search is repeated on each poll until the main window is the one found.
    HWND wait_main_window() {
        HWND w = nullptr;
        wait_until(
            [&] {
                w = window_of(pid());
                return w && class_of(w) == "VuzOviv" && IsWindowVisible(w);
            },
            "the second start's own main window");
        return w;
    }
    // The message is posted, so the driver does not block inside the other process while it
    // closes; the wait that follows notices the end.
    void close(HWND main) {
        PostMessageA(main, WM_CLOSE, 0, 0);
        wait_until([&] { return !running(); }, "the second Kobu to end");
    }

  private:
    PROCESS_INFORMATION pi_{};
    DWORD start_ = 0;
};

// The second start hands its arguments to the running Kobu and ends with 0, having made no
// window and written nothing; the first counts the time it was given.
E2E_CASE(second_start_hands_over_arguments) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    wait_start_caption(main, "Start");
    // Taken once the first Kobu is up, so that anything it writes while starting is not blamed on
    // the second start.
    Bytes before = k.file(kSettings);
    {
        Start again(k.folder(), "/m=3 g");
        DWORD code = again.wait_end_without_window();
        check(code == 0, "the second start ended with %lu", code);
    }
    wait_start_caption(main, "Stop");
    check_text(time_boxes(main), "0 0 3 0", "the first Kobu's time boxes");
    // Compared while the first Kobu is still running; the next look at the file, after close(),
    // expects the new duration in it.
    check(k.file(kSettings) == before, "the second start changed dKobu.dat");
    k.close();
    SettingsImage saved(k.file(kSettings));
    // The file keeps durations in milliseconds: 3 * 60 * 1000 = 180000.
    check(saved.u32(kViewDuration) == 180000, "view 0 counted %u ms, not 3 minutes",
          saved.u32(kViewDuration));
}

// Returns the window's own answer, so a refusal (FALSE) stays distinct from no answer within 3
// seconds, which fails the case. The size is in bytes: "/m=3 g" has 6 characters, so it is 14
// bytes with its NUL and 12 without.
LRESULT send_copy_data(HWND main, ULONG_PTR kind, const std::wstring& text, bool with_nul) {
    COPYDATASTRUCT data{};
    data.dwData = kind;
    data.cbData = static_cast<DWORD>((text.size() + (with_nul ? 1 : 0)) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.c_str());
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK,
                             3000, &result))
        fail("the main window did not answer WM_COPYDATA");
    return static_cast<LRESULT>(result);
}

// The main window takes a WM_COPYDATA only of the hand-over's kind and shape.
E2E_CASE(copy_data_of_another_kind_refused) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    // Must equal the number the main window expects, or the hand-over at the end of the case would
    // be refused too. Adding 1 gives a kind it does not know.
    const ULONG_PTR kHandOver = 0x4B4F4255;
    check(send_copy_data(main, kHandOver + 1, L"/m=3 g", true) == FALSE, "another kind was taken");
    check(send_copy_data(main, kHandOver, L"/m=3 g", false) == FALSE,
          "a text without NUL was taken");
    // With its NUL this is 32769 characters, one past the limit. Kind and NUL are right, so only
    // the length can cause the refusal.
    check(send_copy_data(main, kHandOver, std::wstring(32768, L'g'), true) == FALSE,
          "a text of more than 32768 characters was taken");
    check_text(start_caption(main), "Start", "the Start button after the refused messages");
    check_text(time_boxes(main), "0 0 5 0", "the time boxes after the refused messages");
    // The same text as in the first two refusals, now with the right kind and its NUL, which shows
    // that those were refused for their form and not for their content.
    check(send_copy_data(main, kHandOver, L"/m=3 g", true) == TRUE, "the hand-over was refused");
    wait_start_caption(main, "Stop");
    check_text(time_boxes(main), "0 0 3 0", "the time boxes after the hand-over");
    k.close();
}

// While a modal window of Kobu's is open, what a second start hands over waits for it to close.
E2E_CASE(second_start_waits_for_options_sheet) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    {
        Start again(k.folder(), "/m=3 g");
        DWORD code = again.wait_end_without_window();
        check(code == 0, "the second start ended with %lu", code);
    }
    // Looked at only after the second start has ended with 0, so its arguments have been handed
    // over by now, and unchanged boxes mean they are waiting.
    check_text(start_caption(main), "Start", "the Start button while the sheet is open");
    check_text(time_boxes(main), "0 0 5 0", "the time boxes while the sheet is open");
    // Cancel closes the sheet without storing anything, so the change that follows can come only
    // from the waiting arguments.
    press(sheet, IDCANCEL);
    k.wait_gone(sheet, "the options sheet");
    wait_start_caption(main, "Stop");
    check_text(time_boxes(main), "0 0 3 0", "the time boxes after the sheet");
    k.close();
}

// A second start with nothing brings back a Kobu minimised to the taskbar or to the tray.
E2E_CASE(second_start_restores_minimised) {
    // Each round runs a Kobu in a folder of its own, so the settings and state of one do not reach
    // the next; `k` only supplies the program's directory and is not started.
    for (uint32_t tray : {0u, 1u}) {
        Kobu run(tray ? "second_start_restores_tray" : "second_start_restores_taskbar",
                 k.program_dir());
        SettingsImage file = SettingsImage::defaults();
        file.set_u32(at::kMinimiseToTray, tray);
        run.put_file(kSettings, file.bytes());
        run.start();
        HWND main = run.wait_main_window();
        PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // The two ways of minimising look different: to the tray the window is hidden, to the
        // taskbar it stays visible but iconic.
        wait_until([&] { return tray ? !IsWindowVisible(main) : IsIconic(main) != 0; },
                   "Kobu to be minimised");
        {
            Start again(run.folder(), "");
            DWORD code = again.wait_end_without_window();
            check(code == 0, "the second start ended with %lu", code);
        }
        // Both conditions are needed, as a window in the tray fails the first and one on the
        // taskbar fails the second.
        wait_until([&] { return IsWindowVisible(main) && !IsIconic(main); },
                   tray ? "Kobu back from the tray" : "Kobu back from the taskbar");
        run.close();
    }
}

// "Allow Several Copies": the second start is a Kobu of its own, as is a start from another
// folder whatever the setting.
E2E_CASE(several_copies_and_other_folders_run_apart) {
    SettingsImage several = SettingsImage::defaults();
    several.set_u32(at::kSeveralCopies, 1);
    k.put_file(kSettings, several.bytes());
    k.start();
    HWND main = k.wait_main_window();
    {
        Start again(k.folder(), "");
        // The search goes by process id, so it cannot pick up the first Kobu's window, which is
        // still open.
        HWND second = again.wait_main_window();
        check(second != main && IsWindowVisible(main), "the first window went");
        again.close(second);
    }
    Kobu other("second_start_other_folder", k.program_dir());
    // Plain defaults, under which a second start in the same folder hands over, so here only the
    // different folder can keep the two apart.
    other.put_file(kSettings, SettingsImage::defaults().bytes());
    other.start();
    HWND other_main = other.wait_main_window();
    check(other_main != main, "the other folder's Kobu has no window of its own");
    other.close();
    k.close();
}

// A log that another program appends to, one line at a time.
class Log {
  public:
    explicit Log(std::string path) : path_(std::move(path)) {}
    // Reads the file afresh on each call, so lines added since the last call are seen.
    std::vector<std::string> lines() const { return read_lines(path_); }
    // Matches whole lines only, wherever they stand in the log. A line from earlier in the run
    // satisfies it at once, so waiting for a repeat needs count().
    bool has(const std::string& line) const {
        auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    void wait(const std::string& line, const char* what) const {
        wait_until([&] { return has(line); }, what);
    }
    int count(const std::string& line) const {
        auto all = lines();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }

  private:
    std::string path_;
};

// Keeps the trailing backslash so that a file name can be appended: "C:\t\driver.exe" gives
// "C:\t\".
std::string driver_dir() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.substr(0, dir.rfind('\\') + 1);
}

// The recorder takes a class's place in this prefix while the case runs, and the old
// registration (or none) comes back afterwards; its log is taskbar.log in the run's folder.
class StandIn {
  public:
    // Construct this before starting Kobu, so that the class is already replaced when Kobu asks
    // for it. The recorder is copied into the run's folder unless it is there already.
    StandIn(Kobu& k, const char* clsid) : key_path_(std::string("CLSID\\") + clsid) {
        std::string dll = k.folder() + "kobu_taskbar_recorder.dll";
        if (!file_exists(dll) &&
            !CopyFileA((driver_dir() + "kobu_taskbar_recorder.dll").c_str(), dll.c_str(), FALSE))
            fail("cannot copy the recorder beside Kobu.exe");
        std::string server = key_path_ + "\\InprocServer32";
        DWORD made = 0;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, server.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                            nullptr, &key_, &made) != ERROR_SUCCESS)
            fail("cannot register the stand-in for %s", clsid);
        // Tells a key made here from one that existed, which decides whether the destructor
        // deletes the key or writes the old value back.
        created_ = made == REG_CREATED_NEW_KEY;
        char old[MAX_PATH] = {};
        // One byte less than the buffer, so that the zero-filled last byte still ends the string
        // if the stored value lacks its NUL.
        DWORD size = sizeof old - 1;
        if (!created_ && RegQueryValueExA(key_, nullptr, nullptr, nullptr,
                                          reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS)
            old_ = old;
        set(nullptr, dll);
        set("ThreadingModel", "Apartment");
    }
    ~StandIn() {
        RegCloseKey(key_);
        if (created_) {
            // The inner key goes first, because RegDeleteKeyA does not delete a key that still has
            // subkeys.
            RegDeleteKeyA(HKEY_CLASSES_ROOT, (key_path_ + "\\InprocServer32").c_str());
            RegDeleteKeyA(HKEY_CLASSES_ROOT, key_path_.c_str());
        } else if (!old_.empty() &&
                   RegOpenKeyExA(HKEY_CLASSES_ROOT, (key_path_ + "\\InprocServer32").c_str(), 0,
                                 KEY_WRITE, &key_) == ERROR_SUCCESS) {
            set(nullptr, old_);
            RegCloseKey(key_);
        }
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

  private:
    // A null name sets the key's default value, which for InprocServer32 is the DLL's path. The
    // size includes the NUL, as REG_SZ requires.
    void set(const char* name, const std::string& value) {
        RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    }
    std::string key_path_;
    HKEY key_ = nullptr;
    bool created_ = false;
    std::string old_;
};

const char kTaskbarListClass[] = "{56FDF344-FD6D-11D0-958A-006097C9A090}";
const char kDestinationListClass[] = "{77F10CF0-3DB5-4966-B520-B7C54FD35ED6}";

// The log names windows in this form, so the format must match the recorder's for the whole-line
// comparisons to succeed.
std::string window_id(HWND w) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(w));
    return text;
}

// The buttons come once Explorer has made the window's button, follow the current view, and a
// click on Reset resets it as the Reset button does.
E2E_CASE(thumb_buttons_follow_and_reset) {
    StandIn recorder(k, kTaskbarListClass);
    Log log(k.folder() + "taskbar.log");
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    log.wait("HrInit", "the taskbar list to be made");
    const std::string w = window_id(main);
    // The driver posts the message itself, so the case does not depend on a shell doing so.
    PostMessageA(main, RegisterWindowMessageA("TaskbarButtonCreated"), 0, 0);
    // Reset and +1 Minute stay the same throughout the case; only the first button's text changes
    // between Start and Stop, so the lines differ there alone.
    const std::string rest = " 1004:Reset:1:1 2051:+1 Minute:1:1";
    log.wait("ThumbBarAddButtons " + w + " 3 1000:Start:1:1" + rest, "the three buttons added");

    type_time(main, 0, 0, 1, 0);
    press_reset(main);
    press_start(main);
    log.wait("ThumbBarUpdateButtons " + w + " 3 1000:Stop:1:1" + rest, "Start to become Stop");
    wait_until(
        [&] {
            for (const std::string& line : log.lines()) {
                unsigned value = 0;
                char id[32];
                // Lines of other kinds fail on the literal prefix and give fewer than 2 fields.
                // The width 31 leaves room for the NUL in `id`. A value of 0 is not enough, as it
                // would not show that the count has moved.
                if (std::sscanf(line.c_str(), "SetProgressValue %31s %u", id, &value) == 2 &&
                    value >= 1)
                    return true;
            }
            return false;
        },
        "some progress of the count");
    post_command(main, kStartButton);
    log.wait("ThumbBarUpdateButtons " + w + " 3 1000:Start:1:1" + rest, "Stop to become Start");
    log.wait("SetProgressState " + w + " 8", "the count stopped part-way");
    // Imitates a click on the preview's button, which arrives as WM_COMMAND with kThumbClicked in
    // the high word, unlike a press of the window's own button.
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(kResetButton, kThumbClicked), 0);
    log.wait("SetProgressState " + w + " 0", "the preview's Reset to reset the view");
    k.close();
}

// `from` is an index into the log's lines: passing the number of lines seen so far leaves out the
// tasks of an earlier list. The rfind at position 0 is a test for the prefix.
std::vector<std::string> task_lines(const Log& log, size_t from) {
    std::vector<std::string> tasks;
    auto all = log.lines();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].rfind("task ", 0) == 0) tasks.push_back(all[i]);
    return tasks;
}

// "task <title>|<arguments>|<description>|<file>": this Wine's links keep no title, so a title
// that is there must be the task's, and the description carries it too.
void check_task(const std::string& line, const std::string& title, const std::string& args) {
    // For "Start 5m" with "/t=5m g" the tail is "|/t=5m g|Start 5m|Kobu.exe", accepted after "task
    // Start 5m" or after "task " alone.
    std::string tail = "|" + args + "|" + title + "|Kobu.exe";
    check(line == "task " + title + tail || line == "task " + tail, "task line \"%s\", not %s",
          line.c_str(), title.c_str());
}

// A task per preset that has an amount, and "Set Time..."; built again as the Quick Set page is
// stored.
E2E_CASE(jump_list_tasks) {
    StandIn recorder(k, kDestinationListClass);
    Log log(k.folder() + "taskbar.log");
    SettingsImage file = SettingsImage::defaults();
    // Clears all twelve amounts first, so that only the presets set below can become tasks.
    for (size_t i = 0; i < 12; ++i)
        file.set_u32(at::kQuickSetValue + 4 * i, 0);
    // Each row is preset index, amount and period. Periods 1, 2 and 3 come out as m, h and d, so
    // the rows give 5m, 6h and 2d. The gaps between the indexes show that empty presets are
    // skipped while the order is kept.
    const uint32_t presets[][3] = {{0, 5, 1}, {4, 6, 2}, {11, 2, 3}};
    for (const auto& p : presets) {
        file.set_u32(at::kQuickSetValue + 4 * p[0], p[1]);
        file.set_u32(at::kQuickSetPeriod + 4 * p[0], p[2]);
    }
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
    log.wait("CommitList", "the jump list to be committed");
    auto lines = log.lines();
    // The size is tested first so that the indexing is valid. Four tasks are the three presets and
    // "Set Time...".
    check(lines.size() >= 3 && lines[0] == "SetAppID Kobu.Timer" && lines[1] == "BeginList" &&
              lines[2] == "AddUserTasks 4",
          "the list began as \"%s\"", lines.empty() ? "" : lines[0].c_str());
    auto tasks = task_lines(log, 0);
    check(tasks.size() == 4, "%zu tasks", tasks.size());
    check_task(tasks[0], "Start 5m", "/t=5m g");
    check_task(tasks[1], "Start 6h", "/t=6h g");
    check_task(tasks[2], "Start 2d", "/t=2d g");
    check_task(tasks[3], "Set Time...", "/settime");

    // Taken before the options open, so that task lines from here on belong to the rebuilt list.
    size_t seen = log.lines().size();
    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    HWND page = show_sheet_page(sheet, 1, "the Quick Set page");
    // Only the amount of preset 0 changes; its period stays minutes, so 5m becomes 7m.
    set_item_text(page, kQuickSetFirstValue, "7");
    press(sheet, IDOK);
    k.wait_gone(sheet, "the options sheet");
    // Counts the lines because the first CommitList is still in the log and would satisfy wait()
    // at once.
    wait_until([&] { return log.count("CommitList") == 2; }, "the jump list built again");
    tasks = task_lines(log, seen);
    check(tasks.size() == 4, "%zu tasks the second time", tasks.size());
    check_task(tasks[0], "Start 7m", "/t=7m g");
    k.close();
}

// True while someone holds the combination: the driver cannot register it then.
bool held(uint32_t modifiers, UINT key) {
    // Tries to take the combination and gives it straight back, so a free one is not left
    // registered to the driver, which would keep Kobu from getting it.
    if (RegisterHotKey(nullptr, 0x7000, modifiers, key)) {
        UnregisterHotKey(nullptr, 0x7000);
        return false;
    }
    // Only this error counts as held. Any other failure reads as not held, so wait_held keeps
    // waiting and does not pass by mistake.
    return GetLastError() == 1409;
}

void wait_held(char key, const char* what) {
    wait_until([&] { return held(MOD_CONTROL | MOD_ALT, static_cast<UINT>(key)); }, what);
}

void press_ctrl_alt(char key) {
    WORD keys[] = {VK_CONTROL, VK_MENU, static_cast<WORD>(key)};
    std::vector<INPUT> input;
    for (WORD k : keys) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        input.push_back(i);
    }
    // Releases the keys in reverse order, the letter first, so Ctrl and Alt are down for the whole
    // stroke. The six events go in one SendInput call, which keeps other input from falling
    // between them.
    for (int n = 2; n >= 0; --n) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = keys[n];
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        input.push_back(i);
    }
    check(SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT)) == input.size(),
          "SendInput failed");
}

// Tests before it looks at the clock, so a condition that already holds succeeds even with 0 ms.
// The unsigned subtraction stays right when GetTickCount wraps. It reports a timeout as false,
// which lets press_until try again.
template <class Pred> bool holds_within(uint32_t ms, Pred pred) {
    DWORD start = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - start > ms) return false;
        Sleep(20);
    }
    return true;
}

// Presses the combination until `effect` holds: this Wine now and then loses a key that
// SendInput typed, so a press that shows nothing is typed again.
template <class Effect> void press_until(char key, Effect effect, const char* what) {
    // Four tries of a quarter of the deadline each keep the total near one deadline. The hot keys
    // toggle, so a new press is sent only after the effect has failed to show for the whole
    // quarter; pressing sooner could undo a press that worked.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        press_ctrl_alt(key);
        if (holds_within(deadline_ms() / 4, effect)) return;
        note("%s: attempt %d: no effect", what, attempt);
    }
    fail("%s: no effect after pressing the keys four times", what);
}

// Hot keys pressed in any program run their commands: Start/Stop, and Show or hide.
E2E_CASE(hot_keys_run_their_commands) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(at::kHotKeys + 0, ctrl_alt('K'));
    file.set_u32(at::kHotKeys + 12, ctrl_alt('H'));
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
    // The keys are pressed only once Kobu has registered them; before that they would go to
    // whichever window has the focus.
    wait_held('K', "Kobu to hold Ctrl+Alt+K");
    wait_held('H', "Kobu to hold Ctrl+Alt+H");
    press_until(
        'K', [&] { return start_caption(main) == "Stop"; }, "Ctrl+Alt+K to start");
    press_until(
        'K', [&] { return start_caption(main) == "Start"; }, "Ctrl+Alt+K to stop");

    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    wait_until([&] { return IsIconic(main) != 0; }, "Kobu to be minimised");
    press_until(
        'H', [&] { return !IsIconic(main) && GetForegroundWindow() == main; },
        "Ctrl+Alt+H to bring Kobu back to the front");
    press_until(
        'H', [&] { return IsIconic(main) != 0; }, "Ctrl+Alt+H to put Kobu away again");
    k.close();
    // Checked after close(), when the process has ended and Windows should have released its
    // registrations.
    check(!held(MOD_CONTROL | MOD_ALT, 'K'), "Kobu's hot key outlived it");
}

// While the alarm window is open, the Start/Stop hot key presses its OK.
E2E_CASE(hot_key_closes_alarm_window) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(at::kHotKeys + 0, ctrl_alt('K'));
    k.put_file(kSettings, file.bytes());
    k.start("/s=1 g");
    HWND main = k.wait_main_window();
    // Waits for the registration before looking for the alarm, so the key works by the time the
    // window is up.
    wait_held('K', "Kobu to hold Ctrl+Alt+K");
    HWND alarm = k.wait_dialog(kMessageCaption, 3000);
    press_until(
        'K', [&] { return !IsWindow(alarm); }, "Ctrl+Alt+K to close the alarm window");
    wait_start_caption(main, "Start");
    k.close();
}

// A combination another program holds is told once; the other keys still work, the Desktop
// page stores a new one without telling again, and it refuses two equal combinations.
E2E_CASE(hot_key_taken_is_told_once) {
    // Registered before Kobu starts, so that Kobu's own attempt fails, and kept until it has
    // closed, so that storing the page meets the same conflict again.
    check(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_ALT, 'J') != 0,
          "the driver cannot hold Ctrl+Alt+J");
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(at::kHotKeys + 0, ctrl_alt('K'));
    file.set_u32(at::kHotKeys + 4, ctrl_alt('J'));
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
    HWND box = wait_message_box(k,
                                {{"Ctrl+Alt+J is taken by another program.",
                                  "Choose another on the Desktop page.", "", ""}},
                                false);
    press(box, IDOK);
    k.wait_gone(box, "the message box");
    // The first key is registered although the second failed, so one conflict does not stop the
    // rest.
    wait_held('K', "Kobu to hold Ctrl+Alt+K");
    press_until(
        'K', [&] { return start_caption(main) == "Stop"; }, "Ctrl+Alt+K to start");

    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    HWND page = show_sheet_page(sheet, kDesktopPageIndex, "the Desktop page");
    // Fills the third hot key, which was empty. The field takes the same packed form as the file,
    // so ctrl_alt serves for both.
    send(item(page, kDesktopHotKeyFirst + 2), HKM_SETHOTKEY, ctrl_alt('L'));
    press(sheet, IDOK);
    // A message while the page stores would hold the sheet open.
    k.wait_gone(sheet, "the options sheet");
    check(!k.find_dialog(kMessageCaption), "Ctrl+Alt+J was told again");
    wait_held('L', "Kobu to hold Ctrl+Alt+L");

    post_command(main, kOptionsCommand);
    sheet = wait_options_sheet(k);
    page = show_sheet_page(sheet, kDesktopPageIndex, "the Desktop page");
    // Gives the fourth hot key the combination that the first already has, which the page must
    // refuse.
    send(item(page, kDesktopHotKeyFirst + 3), HKM_SETHOTKEY, ctrl_alt('K'));
    press(sheet, IDOK);
    box = wait_message_box(k,
                           {{"Ctrl+Alt+K is given to two actions.",
                             "Give each hot key a combination of its own.", "", ""}},
                           false);
    press(box, IDOK);
    k.wait_gone(box, "the message box");
    check(IsWindow(sheet) != 0, "the sheet closed with two equal hot keys");
    // Cancel drops the duplicate, which is why the fourth hot key is expected to be 0 in the file
    // below.
    press(sheet, IDCANCEL);
    k.wait_gone(sheet, "the options sheet");
    k.close();
    UnregisterHotKey(nullptr, 7);
    SettingsImage saved(k.file(kSettings));
    // K and J come from the starting file, and J stays stored although Kobu could not register it.
    // L was stored by the first OK. The last two were never stored.
    const uint32_t want[] = {ctrl_alt('K'), ctrl_alt('J'), ctrl_alt('L'), 0, 0};
    for (size_t i = 0; i < 5; ++i)
        check(saved.u32(at::kHotKeys + 4 * i) == want[i], "hot key %zu stored as 0x%X", i + 1,
              saved.u32(at::kHotKeys + 4 * i));
}

} // namespace

/*
 * Runs a copy of Kobu.exe in a work folder of its own and drives it from outside through files,
 * window searches and messages. A Kobu object prepares the folder when constructed, start()
 * launches the process, the wait functions poll for windows, and the destructor kills what still
 * runs and removes the folder unless something went wrong. The process handles in pi_ count as
 * valid once started_ is set, and main_ is remembered for close(). Paths and command lines are
 * held as UTF-8 and widened for the system calls. Failures are thrown as CaseFailed, and messages
 * that need an answer carry a timeout, so a hung Kobu fails the case instead of blocking it.
 */
#include "kobu_driver_win32.h"

#include <shlobj.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace e2e {

namespace {

// Text beyond 2047 characters is cut off, which a long list of windows in a message can reach.
std::string vformat(const char* fmt, va_list ap) {
    char buf[2048];
    vsnprintf(buf, sizeof buf, fmt, ap);
    return buf;
}

std::string driver_folder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    // Keeps the trailing backslash, so that names can be appended directly: "C:\t\kobu_e2e.exe"
    // gives "C:\t\".
    return s.substr(0, s.find_last_of('\\') + 1);
}

// `folder` must end in a backslash, since "*" and the names are appended to it. Errors are passed
// over here; callers notice a leftover when make_folder or file_exists tells them.
void remove_tree(const std::string& folder) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(wide_path(folder + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = utf8_of(fd.cFileName);
            if (name == "." || name == "..") continue;
            // A link to a folder is removed as a link, never followed.
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                remove_tree(folder + name + "\\");
            else
                DeleteFileW(wide_path(folder + name).c_str());
        } while (FindNextFileW(h, &fd));
        // An open search keeps the folder in use, so it has to be closed before the folder can be
        // removed.
        FindClose(h);
    }
    RemoveDirectoryW(wide_path(folder).c_str());
}

// A missing source is no error, but a failed copy is. An existing target is overwritten.
void copy_if_present(const std::string& from_dir, const std::string& to_dir, const char* name) {
    std::string src = from_dir + name;
    if (file_exists(src) &&
        !CopyFileW(wide_path(src).c_str(), wide_path(to_dir + name).c_str(), FALSE))
        fail("cannot copy %s", src.c_str());
}

// The strings are borrowed and must outlive the enumeration. A null title matches any title.
struct Search {
    DWORD pid;
    const char* cls;
    const char* title;
    HWND found;
};

// Enumeration callbacks run inside user32: nothing thrown may cross them.
BOOL CALLBACK match_window(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->pid || class_of(w) != s->cls) return TRUE;
    std::string text; // a window may go away meanwhile: it is then no match
    if (s->title && !(try_window_text(w, text) && text == s->title)) return TRUE;
    // Hidden windows match too; wait_window tests the visibility itself.
    s->found = w;
    return FALSE;
}

BOOL CALLBACK list_window(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<std::pair<DWORD, std::string>*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->first) return TRUE;
    std::string text;
    // The result is ignored on purpose of listing: a window that does not answer still appears,
    // with an empty text.
    try_window_text(w, text);
    char line[400];
    std::snprintf(line, sizeof line, "\n    %s \"%s\"%s", class_of(w).c_str(), text.c_str(),
                  IsWindowVisible(w) ? "" : " (hidden)");
    s->second += line;
    return TRUE;
}

} // namespace

const char kMessageCaption[] = "Kobu 1.5";

void fail(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string m = vformat(fmt, ap);
    va_end(ap);
    throw CaseFailed{m};
}

void note(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::printf("  %s\n", vformat(fmt, ap).c_str());
    va_end(ap);
    std::fflush(stdout);
}

// Arguments are evaluated even when `ok` holds, so a call such as describe_windows() in them costs
// its time on success too.
void check(bool ok, const char* fmt, ...) {
    if (ok) return;
    va_list ap;
    va_start(ap, fmt);
    std::string m = vformat(fmt, ap);
    va_end(ap);
    throw CaseFailed{m};
}

void check_text(const std::string& got, const std::string& want, const char* what) {
    check(got == want, "%s: expected \"%s\", got \"%s\"", what, want.c_str(), got.c_str());
}

// The variable is read once, at the first call. Unset or empty gives 10000 ms; text that does not
// start with a number gives 0.
uint32_t deadline_ms() {
    static uint32_t ms = [] {
        const char* e = std::getenv("KOBU_E2E_TIMEOUT_MS");
        return e && *e ? static_cast<uint32_t>(std::strtoul(e, nullptr, 10)) : 10000u;
    }();
    return ms;
}

std::wstring utf8_to_wide(const std::string& utf8) {
    // The length -1 makes the count include the terminator: "abc" gives n = 4 and a string of 3,
    // whose own terminator the second call overwrites with another null. A failed conversion gives
    // n = 0 and an empty result.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), n);
    return wide;
}

// The switch comes at 260 - 12 = 248 characters, the limit for creating a folder. The long form is
// taken literally by Windows, so such a path must be absolute and use backslashes.
std::wstring wide_path(const std::string& utf8) {
    std::wstring wide = utf8_to_wide(utf8);
    // Near MAX_PATH the long form, which the wide file functions take further.
    if (wide.size() >= MAX_PATH - 12 && wide.size() > 2 && wide[1] == L':') wide = L"\\\\?\\" + wide;
    return wide;
}

std::string utf8_of(const wchar_t* wide) {
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// Wine maps drive Z: to the Linux root, so dropping the drive and turning the slashes is enough:
// "Z:\tmp\a.png" becomes "/tmp/a.png".
std::string linux_path(const std::string& path) {
    if (path.size() < 2 || (path[0] != 'Z' && path[0] != 'z') || path[1] != ':')
        fail("%s is not on drive Z:", path.c_str());
    std::string out = path.substr(2);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// Arguments are quoted but not escaped, so they must not contain quotes. Returns when the program
// ends or the deadline passes, whichever comes first.
void run_unix(const std::string& program, const std::vector<std::string>& args) {
    std::string cmd = program;
    for (const std::string& a : args) cmd += " \"" + a + "\"";
    // CreateProcessW may write into its command line, so it needs a modifiable buffer of its own.
    std::wstring wcmd = utf8_to_wide(cmd);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Wine runs a Linux program that a Windows one starts.
    if (!CreateProcessW(utf8_to_wide("Z:" + program).c_str(), wcmd.data(), nullptr, nullptr, FALSE,
                        0, nullptr, nullptr, &si, &pi))
        fail("cannot run %s (error %lu)", cmd.c_str(), GetLastError());
    WaitForSingleObject(pi.hProcess, deadline_ms());
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

// A file that is missing or cannot be opened gives the same empty result as an empty one;
// file_exists tells a missing file apart.
Bytes read_file(const std::string& path) {
    Bytes out;
    HANDLE f = CreateFileW(wide_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return out;
    uint8_t buf[4096];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0)
        out.insert(out.end(), buf, buf + n);
    CloseHandle(f);
    return out;
}

// A line counts once its '\n' has been read, so "a\r\nb" gives just "a". Carriage returns are
// dropped wherever they stand.
std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t c : read_file(path)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += static_cast<char>(c);
        }
    }
    return lines;
}

// True for folders as well, which clean_user_data_folder relies on.
bool file_exists(const std::string& path) {
    return GetFileAttributesW(wide_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void write_file(const std::string& path, const Bytes& bytes) {
    HANDLE f = CreateFileW(wide_path(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) fail("cannot create %s", path.c_str());
    DWORD written = 0;
    bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    // The close comes first in the expression so that it runs even after a failed write, and its
    // own failure counts too.
    ok = CloseHandle(f) && ok;
    if (!ok) fail("cannot write %s", path.c_str());
}

void write_text_file(const std::string& path, const std::string& text) {
    write_file(path, Bytes(text.begin(), text.end()));
}

// An existing folder also gives false. The constructor ignores that for the shared root but not
// for the case's folder, which it has just removed.
bool make_folder(const std::string& path) {
    return CreateDirectoryW(wide_path(path).c_str(), nullptr) != FALSE;
}

// The result ends in a backslash, as remove_tree requires. Nothing is created here.
std::string user_data_folder() {
    wchar_t path[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE))
        fail("no application-data folder");
    return utf8_of(path) + "\\Valtor\\Kobu\\";
}

void clean_user_data_folder() {
    std::string kobu = user_data_folder();
    remove_tree(kobu);
    // The five characters cut off are "Kobu\". RemoveDirectoryW refuses a folder with content, so
    // anything else in there stays.
    RemoveDirectoryW(wide_path(kobu.substr(0, kobu.size() - 5)).c_str()); // ...\Valtor, when empty
    check(!file_exists(kobu), "cannot remove %s", kobu.c_str());
}

// Sends WM_GETTEXT itself because GetWindowText does not fetch the text of controls in another
// process. Gives at most 4095 characters and leaves `out` alone on failure. It does not throw, so
// enumeration callbacks may use it.
bool try_window_text(HWND w, std::string& out) {
    char buf[4096] = {};
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf),
                             SMTO_ABORTIFHUNG, 3000, &got))
        return false;
    out = buf;
    return true;
}

std::string window_text(HWND w) {
    std::string text;
    if (!try_window_text(w, text))
        fail("window %p does not answer WM_GETTEXT", static_cast<void*>(w));
    return text;
}

// A window that has gone gives an empty name, which matches no class, instead of an exception.
std::string class_of(HWND w) {
    char buf[256] = {};
    GetClassNameA(w, buf, sizeof buf);
    return buf;
}

Kobu::Kobu(const char* case_name, const std::string& program_dir, const std::string& leaf) {
    std::string root = driver_folder() + "e2e-work\\";
    make_folder(root);
    // The prefixes at other DPIs have process ids of their own, which may equal this one's.
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    std::string at = dpi == 96 ? "" : "-dpi" + std::to_string(dpi);
    // Case "alarm" at 144 DPI in process 52 gets the folder "alarm-dpi144-52". Process ids are
    // reused, so a folder left by an earlier run is removed first.
    base_ = root + case_name + at + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    remove_tree(base_);
    if (!make_folder(base_)) fail("cannot create %s", base_.c_str());
    folder_ = base_;
    // CreateDirectoryW makes one level at a time, so a leaf of "a\b" creates "a\" and then "a\b\".
    // With an empty leaf folder_ stays equal to base_.
    for (size_t from = 0; from < leaf.size();) {
        size_t end = leaf.find('\\', from);
        if (end == std::string::npos) end = leaf.size();
        folder_ += leaf.substr(from, end - from) + "\\";
        if (!make_folder(folder_)) fail("cannot create %s", folder_.c_str());
        from = end + 1;
    }
    program_dir_ = program_dir;
    std::string from = program_dir;
    if (!from.empty() && from.back() != '\\' && from.back() != '/') from += '\\';
    // Tested separately because copy_if_present would silently pass over a missing program.
    if (!file_exists(from + "Kobu.exe")) fail("no Kobu.exe in %s", from.c_str());
    copy_if_present(from, folder_, "Kobu.exe");
    copy_if_present(from, folder_, "dWords.txt");
    copy_if_present(from, folder_, "ReadMe.htm");
}

Kobu::~Kobu() {
    // An exception in flight means that the object is being destroyed because its case failed.
    bool failing = std::uncaught_exceptions() > 0;
    // The process has to end before the folder is removed, as Windows does not delete the file of
    // a running program.
    if (running()) {
        note("Kobu was still running; killed");
        kill();
        failing = true;
    }
    if (started_) {
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    if (failing)
        note("files left in %s", folder_.c_str());
    else
        remove_tree(base_);
}

void Kobu::put_file(const char* name, const Bytes& bytes) {
    write_file(folder_ + name, bytes);
}

void Kobu::put_text(const char* name, const std::string& text) {
    write_text_file(folder_ + name, text);
}

// The program's path is quoted, as it may hold spaces, while `args` goes in unchanged, so a caller
// quotes its own arguments. The copy's folder becomes the current directory.
void Kobu::start(const std::string& args) {
    std::string exe = folder_ + "Kobu.exe";
    std::string cmd = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
    std::wstring wide_cmd = utf8_to_wide(cmd);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (!CreateProcessW(utf8_to_wide(exe).c_str(), wide_cmd.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, utf8_to_wide(folder_).c_str(), &si, &pi_))
        fail("cannot start %s (error %lu)", cmd.c_str(), GetLastError());
    // Set after CreateProcessW has succeeded; running(), wait_exit() and the destructor take it as
    // proof that pi_ holds real handles.
    started_ = true;
    note("started %s", cmd.c_str());
}

// Gives 259 (STILL_ACTIVE) while the process runs, and 99 after kill() has ended it.
DWORD Kobu::exit_code() const {
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

bool Kobu::running() const {
    // A wait of 0 ms returns at once, and a timeout means that the process has not ended. The
    // order matters: before start() there is no handle to wait on.
    return started_ && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

HWND Kobu::find_window(const char* cls, const char* title) const {
    Search s{pi_.dwProcessId, cls, title, nullptr};
    EnumWindows(match_window, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

std::string Kobu::describe_windows() const {
    std::pair<DWORD, std::string> s{pi_.dwProcessId, ""};
    EnumWindows(list_window, reinterpret_cast<LPARAM>(&s));
    return s.second.empty() ? " none" : s.second;
}

HWND Kobu::wait_window(const char* cls, const char* title, uint32_t extra_ms) {
    std::string what =
        std::string("a window of class ") + cls + (title ? " titled " : "") + (title ? title : "");
    DWORD start = GetTickCount();
    for (;;) {
        // Tested on each round, so that a crash is reported at once with its exit code and not as
        // a timeout.
        if (!running())
            fail("Kobu ended (exit code 0x%lX) while waiting for %s", exit_code(), what.c_str());
        HWND w = find_window(cls, title);
        if (w && IsWindowVisible(w)) return w;
        if (GetTickCount() - start > deadline_ms() + extra_ms)
            fail("timed out waiting for %s; Kobu's windows:%s", what.c_str(),
                 describe_windows().c_str());
        Sleep(20);
    }
}

HWND Kobu::wait_main_window() {
    main_ = wait_window("VuzOviv");
    return main_;
}

// "#32770" is the system's class for dialogs. A null caption accepts any dialog of Kobu.
HWND Kobu::wait_dialog(const char* caption, uint32_t extra_ms) {
    return wait_window("#32770", caption, extra_ms);
}

// A hidden window counts as gone, even if it still exists.
void Kobu::wait_gone(HWND w, const char* what) {
    wait_until([&] { return !IsWindow(w) || !IsWindowVisible(w); }, what);
}

// WM_CLOSE is posted, so the call does not hang in Kobu's handler; wait_exit() limits the time
// instead. Without an earlier wait_main_window() the window is searched for here.
void Kobu::close() {
    HWND w = main_ ? main_ : find_window("VuzOviv");
    if (!w) fail("no main window to close");
    PostMessageA(w, WM_CLOSE, 0, 0);
    wait_exit();
}

void Kobu::wait_exit() {
    if (!started_) fail("Kobu was never started");
    if (WaitForSingleObject(pi_.hProcess, deadline_ms()) != WAIT_OBJECT_0) {
        // Killed before the throw, so the destructor finds no running process and removes or keeps
        // files by the exception alone.
        kill();
        fail("Kobu did not end within %u ms; killed", deadline_ms());
    }
}

void Kobu::kill() {
    TerminateProcess(pi_.hProcess, 99);
    // TerminateProcess returns before the process is gone, and its files stay locked until then.
    WaitForSingleObject(pi_.hProcess, 5000);
}

// Windows carries the data behind a pointer to another process for system messages such as
// WM_SETTEXT, but not for those from WM_USER up, so pass plain values there.
LRESULT send(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(w, message, wparam, lparam, SMTO_ABORTIFHUNG, 3000, &result))
        fail("window %p does not answer message 0x%X", static_cast<void*>(w), message);
    return static_cast<LRESULT>(result);
}

HWND item(HWND parent, int id) {
    HWND w = GetDlgItem(parent, id);
    if (!w) fail("window %p has no control %d", static_cast<void*>(parent), id);
    return w;
}

std::string item_text(HWND parent, int id) {
    return window_text(item(parent, id));
}

std::string without_access_key(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the mark and takes the next character as it is: "&Start" gives "Start", "A && B"
        // gives "A & B", and a lone mark at the end is dropped.
        if (text[i] == '&' && ++i == text.size()) break;
        shown += text[i];
    }
    return shown;
}

std::string label_text(HWND parent, int id) {
    return without_access_key(item_text(parent, id));
}

void set_item_text(HWND parent, int id, const std::string& text) {
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(item(parent, id), WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 3000, &got))
        fail("control %d does not answer WM_SETTEXT", id);
}

bool item_visible(HWND parent, int id) {
    return IsWindowVisible(item(parent, id)) != 0;
}

// Sends the dialog the notice that a clicked button would send, without touching the button, so a
// check box does not change its tick. Posting keeps a handler that opens a modal box from blocking
// the case.
void press(HWND dialog, int id) {
    HWND button = item(dialog, id);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// A high word and LPARAM of 0 mark the command as coming from a menu, not from a control.
void post_command(HWND w, int id) {
    PostMessageA(w, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void post_key(HWND w, int vk) {
    PostMessageA(w, WM_KEYDOWN, vk, 1);
    // Bits 30 and 31 say that the key was down and is being released; the low 1 is the repeat
    // count. Posted keys do not change the keyboard state, so held modifiers cannot be imitated
    // this way.
    PostMessageA(w, WM_KEYUP, vk, 0xC0000001);
}

LONG style_of(HWND w) {
    return GetWindowLongA(w, GWL_STYLE);
}
LONG ex_style_of(HWND w) {
    return GetWindowLongA(w, GWL_EXSTYLE);
}

WINDOWPLACEMENT placement_of(HWND w) {
    WINDOWPLACEMENT wp{};
    // GetWindowPlacement needs the length filled in beforehand.
    wp.length = sizeof wp;
    if (!GetWindowPlacement(w, &wp)) fail("no placement for window %p", static_cast<void*>(w));
    return wp;
}

void type_time(HWND main, unsigned days, unsigned hours, unsigned minutes, unsigned seconds) {
    set_item_text(main, kDaysBox, std::to_string(days));
    set_item_text(main, kHoursBox, std::to_string(hours));
    set_item_text(main, kMinutesBox, std::to_string(minutes));
    set_item_text(main, kSecondsBox, std::to_string(seconds));
}

// Joins the boxes in the order type_time takes them, so an hour and a half reads "0 1 30 0".
std::string time_boxes(HWND main) {
    return item_text(main, kDaysBox) + " " + item_text(main, kHoursBox) + " " +
           item_text(main, kMinutesBox) + " " + item_text(main, kSecondsBox);
}

// Through the button, as a click sends it: the button must exist.
void press_reset(HWND main) {
    press(main, kResetButton);
}
void press_start(HWND main) {
    press(main, kStartButton);
}

std::string start_caption(HWND main) {
    return item_text(main, kStartButton);
}

void wait_start_caption(HWND main, const char* want) {
    std::string what = std::string("the Start button to read \"") + want + "\"";
    wait_until([&] { return start_caption(main) == want; }, what.c_str());
}

// Reads the screen and not the window, so whatever covers the point is what counts. A point off
// the screen gives CLR_INVALID.
COLORREF client_pixel(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return c;
}

// dy counts from kStripHeight downwards, so (0, 0) is the first pixel below that height.
COLORREF display_pixel(HWND main, int dx, int dy) {
    return client_pixel(main, dx, kStripHeight + dy);
}

// The four lines are controls 850 to 853. Their texts are compared raw, with any '&' marks still
// in them.
void check_message_lines(HWND box, const MessageLines& want) {
    for (int i = 0; i < 4; ++i) {
        char what[32];
        std::snprintf(what, sizeof what, "message line %d", 850 + i);
        check_text(item_text(box, 850 + i), want.line[i], what);
    }
}

} // namespace e2e

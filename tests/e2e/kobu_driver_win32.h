// Plays the user of a real Kobu.exe from a second process: a fresh folder per case, the program
// started in it, its windows found by process id (so cases can run side by side), texts read with
// WM_GETTEXT, buttons pressed and commands posted, and its files read back after it has closed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

using Bytes = std::vector<uint8_t>;

// Thrown by fail(); the case runner reports it and exits 1.
struct CaseFailed {
    std::string message;
};

[[noreturn]] void fail(const char* fmt, ...);
void note(const char* fmt, ...);
// Fails with the message when the condition is false.
void check(bool ok, const char* fmt, ...);
void check_text(const std::string& got, const std::string& want, const char* what);

// Every wait polls until this many milliseconds have passed (KOBU_E2E_TIMEOUT_MS overrides it).
uint32_t deadline_ms();

// Polls pred every 20 ms until it holds or the deadline (lengthened by extra_ms) passes; fails
// naming `what` then.
template <class Pred> void wait_until(Pred pred, const char* what, uint32_t extra_ms = 0) {
    DWORD start = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - start > deadline_ms() + extra_ms)
            fail("timed out waiting for %s", what);
        Sleep(20);
    }
}

// The driver's paths are UTF-8, so that a case can name a folder outside the ANSI code page;
// the files are reached through the wide functions.
std::wstring utf8_to_wide(const std::string& utf8);
std::wstring wide_path(const std::string& utf8); // the \\?\ form near MAX_PATH
std::string utf8_of(const wchar_t* wide);
// The Linux path of a path on drive Z:, which maps the Linux root.
std::string linux_path(const std::string& path);
// Runs a Linux program (its Linux path) with the arguments and waits for it to end.
void run_unix(const std::string& program, const std::vector<std::string>& args);
bool make_folder(const std::string& path);

Bytes read_file(const std::string& path); // empty when missing
// The file's complete lines, without their line ends; a last line without one is left out.
std::vector<std::string> read_lines(const std::string& path);
bool file_exists(const std::string& path);
void write_file(const std::string& path, const Bytes& bytes);
void write_text_file(const std::string& path, const std::string& text);
// The per-user data folder, C:\users\<user>\AppData\Roaming\Valtor\Kobu\ .
std::string user_data_folder();
// Removes the per-user data folder's files and the folders themselves.
void clean_user_data_folder();

// WM_GETTEXT with a timeout: works across processes. try_ gives false for a window that is gone
// or does not answer; window_text fails the case then.
bool try_window_text(HWND w, std::string& out);
std::string window_text(HWND w);
std::string class_of(HWND w);

// One run of Kobu.exe in its own folder.
class Kobu {
  public:
    // Makes a new folder under the driver's own build folder and copies Kobu.exe from
    // `program_dir` into it, with dWords.txt and ReadMe.htm when they are there. With a `leaf`
    // (folders below the new one, separated by backslashes), Kobu.exe goes there.
    Kobu(const char* case_name, const std::string& program_dir, const std::string& leaf = "");
    ~Kobu(); // kills a Kobu still running; removes the folder of a run that closed cleanly
    Kobu(const Kobu&) = delete;
    Kobu& operator=(const Kobu&) = delete;

    const std::string& folder() const { return folder_; } // ends with a backslash
    const std::string& program_dir() const { return program_dir_; } // where Kobu.exe came from
    void put_file(const char* name, const Bytes& bytes);
    void put_text(const char* name, const std::string& text);
    Bytes file(const char* name) const { return read_file(folder_ + name); }

    // Starts Kobu.exe with the given argument text (after the quoted program path).
    void start(const std::string& args = "");
    bool running() const;
    DWORD exit_code() const;
    DWORD pid() const { return pi_.dwProcessId; }

    // Top-level windows of this process.
    HWND find_window(const char* cls, const char* title = nullptr) const;
    // Waits for the window to be visible; `extra_ms` lengthens the deadline, for a window that
    // comes only after a count of some seconds.
    HWND wait_window(const char* cls, const char* title = nullptr, uint32_t extra_ms = 0);
    HWND wait_main_window(); // class "VuzOviv", visible
    HWND main_window() const { return main_; }
    HWND find_dialog(const char* caption) const { return find_window("#32770", caption); }
    HWND wait_dialog(const char* caption, uint32_t extra_ms = 0);
    void wait_gone(HWND w, const char* what);
    std::string describe_windows() const; // class, title and visibility of each

    // Closes the main window (WM_CLOSE) and waits for the process to end.
    void close();
    // Waits for the process to end by itself; kills it and fails at the deadline.
    void wait_exit();
    void kill();

  private:
    std::string base_; // the case's own folder, removed as a whole
    std::string program_dir_;
    std::string folder_;
    PROCESS_INFORMATION pi_{};
    HWND main_ = nullptr;
    bool started_ = false;
};

// Sends a message and fails the case when the window does not answer within 3 s.
LRESULT send(HWND w, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);

// Commands of the main window.
enum : int {
    kOptionsCommand = 1006,
    kAboutCommand = 1008,
    kSmallCommand = 1009, // the system menu's "Small"
    kTerminateSound = 2010,
    kStartAll = 2015,
    kStopAll = 2016,
    kChessCommand = 2018,
    kSingleCommand = 2030, // Double, Triple and Quad follow
    kSmallSizeCommand = 2040, // Medium and Large follow
};

// Controls of a window of Kobu.
HWND item(HWND parent, int id); // fails when missing
std::string item_text(HWND parent, int id);
// A label's or button's text as it shows: without the "&" that marks its access key ("&&"
// shows one "&").
std::string without_access_key(const std::string& text);
std::string label_text(HWND parent, int id);
void set_item_text(HWND parent, int id, const std::string& text);
bool item_visible(HWND parent, int id);
// Presses a button the way a click does, without waiting for what it opens.
void press(HWND dialog, int id);
void post_command(HWND w, int id);
void post_key(HWND w, int vk);
LONG style_of(HWND w);
LONG ex_style_of(HWND w);
WINDOWPLACEMENT placement_of(HWND w);

// The main window.
enum : int {
    kStartButton = 1000,
    kResetButton = 1004,
    kHoursBox = 1001,
    kMinutesBox = 1002,
    kSecondsBox = 1003,
    kDaysBox = 1005,
};
void type_time(HWND main, unsigned days, unsigned hours, unsigned minutes, unsigned seconds);
// The four boxes as "d h m s".
std::string time_boxes(HWND main);
void press_reset(HWND main);
void press_start(HWND main);
std::string start_caption(HWND main);
void wait_start_caption(HWND main, const char* want);
// The colour on screen at client coordinates of the window.
COLORREF client_pixel(HWND w, int x, int y);
// The display area starts below the strip of buttons and time boxes.
constexpr int kStripHeight = 60;
COLORREF display_pixel(HWND main, int dx, int dy);

// The message box, dialog 1005 "Kobu 1.5".
extern const char kMessageCaption[];
struct MessageLines {
    const char* line[4];
};
void check_message_lines(HWND box, const MessageLines& want);

} // namespace e2e

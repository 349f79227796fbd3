// kobu_bench.exe [--quick | --start] KOBU_DIR FLOOR_DIR: how late Kobu.exe shows its seconds and
// its alarm window, how much CPU it takes, how fast it starts and how much memory it holds, each
// beside a floor measured the same way in the same run (a countdown that repaints exactly at
// each change, and an empty window importing the same DLLs). It prints figures and ratios; it
// fails only when it cannot measure.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "settings_image.h"

namespace {

using e2e::SettingsImage;

// Thrown by fail and caught in main, which prints the message and returns 1. The unwinding
// destroys a live Run on the way, which ends its program and removes its folder.
struct Failed {
    std::string message;
};

[[noreturn]] void fail(const char* fmt, ...) {
    // A longer message is cut to 511 characters; vsnprintf still ends it with a zero.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    throw Failed{text};
}

// Knobs: the full run follows the figures' definitions; --quick only shows that it measures.
struct Plan {
    DWORD timing_ms = 62000;  // 60 changes of each view after the first two seconds
    DWORD idle_ms = 60000;
    int alarm_ends = 60;
    int start_runs = 10;
};

// The Start button's control id, used both to read its caption and as the command that starts a
// count.
constexpr int kStartButton = 1000;
// Client pixels at the top that the screen shots leave out; the hashed display area begins below
// them.
constexpr int kStrip = 60;
// Outer window size forced on Kobu and floor alike, so that both are timed over windows of the
// same size.
constexpr int kWidth = 480, kHeight = 330;

std::string g_kobu_dir, g_floor_dir, g_work_dir;
// Numbers the run folders. Together with the process id it makes each folder's name unique, and
// proc_dir depends on that to find the right process.
int g_run = 0;

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) fail("cannot write %s", path.c_str());
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

// Reads until nothing more comes instead of asking for the size, which files under /proc give as
// 0. A file that cannot be opened gives an empty string, so callers that need a value must check
// for it.
std::string read_text(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string out;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(f);
    return out;
}

struct Program {
    std::string exe;      // file name inside its folder
    const char* window;   // its main window's class
    std::string args;
    std::vector<uint8_t> settings;  // dKobu.dat, for Kobu
};

Program kobu(const SettingsImage& settings) {
    return {"Kobu.exe", "VuzOviv", "", settings.bytes()};
}
// The arguments go on the command line as views, then seconds: four views of 300 seconds become "4
// 300".
Program floor_countdown(int views, int seconds) {
    return {"kobu_floor_countdown.exe", "KobuFloor",
            std::to_string(views) + " " + std::to_string(seconds), {}};
}
Program floor_empty() { return {"kobu_floor_empty.exe", "KobuFloorEmpty", "", {}}; }

// One run of a program in a folder of its own.
class Run {
  public:
    // Copies the program into a new folder and writes its settings there before the start, so runs
    // share no files. A floor has no settings and gets no dKobu.dat. The copy of dWords.txt may
    // fail without ending the run, while a missing program does end it.
    explicit Run(const Program& p) : program_(p) {
        folder_ = g_work_dir + "run-" + std::to_string(GetCurrentProcessId()) + "-" +
                  std::to_string(++g_run) + "\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
        const std::string& from = p.exe == "Kobu.exe" ? g_kobu_dir : g_floor_dir;
        if (!CopyFileA((from + p.exe).c_str(), (folder_ + p.exe).c_str(), FALSE))
            fail("cannot copy %s%s", from.c_str(), p.exe.c_str());
        if (!p.settings.empty()) write_file(folder_ + "dKobu.dat", p.settings);
        if (p.exe == "Kobu.exe")
            CopyFileA((from + "dWords.txt").c_str(), (folder_ + "dWords.txt").c_str(), FALSE);
    }
    // Ends the program if it still runs, first by asking, then by force after 5 seconds. This has
    // to come before the deletions, since the file of a running program cannot be deleted. After a
    // successful close() the first wait finds the process ended and no message is posted.
    ~Run() {
        if (pi_.hProcess) {
            if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
                if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
                if (WaitForSingleObject(pi_.hProcess, 5000) == WAIT_TIMEOUT)
                    TerminateProcess(pi_.hProcess, 1);
            }
            CloseHandle(pi_.hProcess);
            CloseHandle(pi_.hThread);
        }
        // RemoveDirectoryA takes only an empty folder, so the files the run may have left go
        // first.
        for (const char* f : {"dKobu.dat", "dWords.txt", "dKobu.tmp"})
            DeleteFileA((folder_ + f).c_str());
        DeleteFileA((folder_ + program_.exe).c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    // A copy would close the same handles and delete the same folder twice.
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Starts the program and returns the ms until its main window was visible.
    DWORD start_and_wait() {
        // The full path puts the unique folder name on the command line, where proc_dir later
        // looks for it.
        std::string line = "\"" + folder_ + program_.exe + "\" " + program_.args;
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        // CreateProcessA wants a writable command line, so the text is copied into a buffer with
        // its own ending zero.
        std::vector<char> cmd(line.begin(), line.end());
        cmd.push_back(0);
        // Taken before the process is created, so loading the program and its DLLs counts as part
        // of the start.
        DWORD t0 = GetTickCount();
        if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder_.c_str(), &si, &pi_))
            fail("cannot start %s", line.c_str());
        for (;;) {
            HWND w = nullptr;
            // Walks through all top-level windows of the class, because another process may own
            // one with the same class name. Only a visible window of this run's own process ends
            // the wait.
            while ((w = FindWindowExA(nullptr, w, program_.window, nullptr)) != nullptr) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == pi_.dwProcessId && IsWindowVisible(w)) {
                    main_ = w;
                    return GetTickCount() - t0;
                }
            }
            // The unsigned difference stays right even if the tick counter wraps to 0 during the
            // wait.
            if (GetTickCount() - t0 > 30000) fail("%s showed no window", program_.exe.c_str());
            Sleep(1);
        }
    }
    HWND main() const { return main_; }
    DWORD pid() const { return pi_.dwProcessId; }
    const std::string& folder() const { return folder_; }
    // CPU time of all the process's threads so far, in ms, from Linux: this Wine's
    // GetProcessTimes gives nothing useful for another process.
    double cpu_ms() {
        // Sums over the entries of the task folder, one for each thread. The first number in
        // schedstat is the thread's time on a CPU in nanoseconds, and strtod stops at the space
        // after it. The total is of use only as a difference between two calls.
        std::string dir = proc_dir();
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((dir + "task\\*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) fail("cannot list %stask", dir.c_str());
        double ns = 0;
        do {
            // Thread folders have numeric names; this passes over "." and "..".
            if (found.cFileName[0] < '0' || found.cFileName[0] > '9') continue;
            // A thread that ends between the listing and the read gives an empty text, which
            // counts as 0.
            ns += std::strtod(read_text(dir + "task\\" + found.cFileName + "\\schedstat").c_str(),
                              nullptr);
        } while (FindNextFileA(h, &found));
        FindClose(h);
        return ns / 1e6;
    }
    // The program's Linux process, found by the unique folder in its command line.
    std::string proc_dir() {
        // Found once and kept, so later calls skip the walk through /proc.
        if (!proc_dir_.empty()) return proc_dir_;
        // The folder ends in a backslash, so the search starts one character before it. A folder
        // ending in "\bench-work\run-12-3\" gives "run-12-3\", and pop_back leaves "run-12-3".
        std::string tail = folder_.substr(folder_.rfind('\\', folder_.size() - 2) + 1);
        tail.pop_back();
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA("Z:\\proc\\*", &found);
        if (h == INVALID_HANDLE_VALUE) fail("cannot list Z:\\proc");
        do {
            if (found.cFileName[0] < '0' || found.cFileName[0] > '9') continue;
            std::string dir = std::string("Z:\\proc\\") + found.cFileName + "\\";
            std::string cmdline = read_text(dir + "cmdline");
            // The arguments in cmdline are parted by zero bytes; std::string keeps them and find
            // searches past them.
            if (cmdline.find(tail) != std::string::npos &&
                cmdline.find(program_.exe) != std::string::npos) {
                proc_dir_ = dir;
                break;
            }
        } while (FindNextFileA(h, &found));
        FindClose(h);
        if (proc_dir_.empty()) fail("no Linux process runs %s", folder_.c_str());
        return proc_dir_;
    }
    // Brings the window to the front at a known size. Being in front matters because Screen copies
    // from the screen itself, where a window lying on top would be hashed instead.
    void place() {
        SetWindowPos(main_, HWND_TOP, 40, 40, kWidth, kHeight, SWP_SHOWWINDOW);
        DWORD t0 = GetTickCount();
        for (;;) {
            RECT r;
            GetWindowRect(main_, &r);
            // The window belongs to another process, so its size is polled until the request has
            // taken effect.
            if (r.right - r.left == kWidth && r.bottom - r.top == kHeight) break;
            if (GetTickCount() - t0 > 5000) fail("the window did not take its place");
            Sleep(10);
        }
        // Gives the window time to repaint at its new size before pictures are taken.
        Sleep(400);
    }
    // Asks the program to close and waits, so that the next run does not overlap with it. If it
    // does not end within 10 seconds the benchmark stops, and the destructor then clears the
    // process away.
    void close() {
        PostMessageA(main_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi_.hProcess, 10000) == WAIT_TIMEOUT)
            fail("%s did not close", program_.exe.c_str());
    }

  private:
    Program program_;
    std::string folder_;
    PROCESS_INFORMATION pi_{};
    HWND main_ = nullptr;
    std::string proc_dir_;
};

std::string caption(HWND main) {
    char text[64] = {};
    DWORD_PTR got = 0;
    // WM_GETTEXT is sent directly because GetWindowText does not read a control of another
    // process. The time limit keeps a hung program from blocking the benchmark; the text then
    // stays empty and wait_caption tries again.
    SendMessageTimeoutA(GetDlgItem(main, kStartButton), WM_GETTEXT, sizeof text,
                        reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &got);
    return text;
}

void wait_caption(HWND main, const char* want) {
    DWORD t0 = GetTickCount();
    while (caption(main) != want) {
        if (GetTickCount() - t0 > 5000) fail("the Start button never read %s", want);
        Sleep(1);
    }
}

// The start of a view's count lies between the two ticks around the synchronous command; the
// earlier one is taken, so that no change can seem early.
DWORD start_current_view(HWND main) {
    DWORD t0 = GetTickCount();
    DWORD_PTR result = 0;
    // The id alone as wParam leaves the high word 0, which is BN_CLICKED, so the command looks
    // like a click on the button.
    if (!SendMessageTimeoutA(main, WM_COMMAND, kStartButton, 0, SMTO_ABORTIFHUNG, 5000, &result))
        fail("the start command was not answered");
    return t0;
}

// The pixels of the display area, hashed per view.
class Screen {
  public:
    // Sets up a memory bitmap as large as the client area below the strip. The size is read once
    // here, so the window must already be in place and must not be resized while a Screen is in
    // use.
    Screen(HWND main, int views) : main_(main), views_(views) {
        RECT c;
        GetClientRect(main, &c);
        width_ = c.right;
        height_ = c.bottom - kStrip;
        screen_ = GetDC(nullptr);
        mem_ = CreateCompatibleDC(screen_);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width_;
        // A negative height puts the top row first in memory, and 32-bit pixels need no padding at
        // the row ends, so pixel x,y is at y * width_ + x.
        bi.bmiHeader.biHeight = -height_;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(mem_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The pixels belong to bitmap_ and are valid only until it is deleted.
        bits_ = static_cast<const uint32_t*>(bits);
        SelectObject(mem_, bitmap_);
    }
    ~Screen() {
        // The DC goes first, because a bitmap still selected into a DC cannot be deleted.
        DeleteDC(mem_);
        DeleteObject(bitmap_);
        ReleaseDC(nullptr, screen_);
    }
    void shoot(uint64_t* hashes) {
        POINT origin = {0, kStrip};
        // Worked out at each shot, so a window that has moved is still copied from the right
        // place.
        ClientToScreen(main_, &origin);
        BitBlt(mem_, 0, 0, width_, height_, screen_, origin.x, origin.y, SRCCOPY);
        // GDI may hold drawing calls back in a batch; the copy must be finished before the
        // bitmap's memory is read directly.
        GdiFlush();
        for (int v = 0; v < views_; ++v) {
            // Four views are laid out as quarters: 0 and 1 on top, 2 and 3 below. In an area of
            // 470 by 240, view 3 spans x 235 to 470 and y 120 to 240, and after the trim x 241 to
            // 464 and y 126 to 234.
            int x0 = views_ == 1 ? 0 : (v % 2) * (width_ / 2);
            int x1 = views_ == 1 || v % 2 ? width_ : width_ / 2;
            int y0 = views_ == 1 || v < 2 ? 0 : height_ / 2;
            int y1 = views_ == 1 || v >= 2 ? height_ : height_ / 2;
            // Away from the edges, where a view's frame or the current view's mark may be drawn.
            x0 += 6, x1 -= 6, y0 += 6, y1 -= 6;
            // Each pixel is mixed in by xor and multiplication, so the order of the pixels counts
            // as well as their colours. The mask drops the fourth byte, which carries no colour.
            uint64_t h = 1469598103934665603ull;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    h = (h ^ (bits_[size_t(y) * width_ + x] & 0xFFFFFF)) * 1099511628211ull;
            hashes[v] = h;
        }
    }

  private:
    HWND main_;
    int views_, width_, height_;
    HDC screen_, mem_;
    HBITMAP bitmap_;
    const uint32_t* bits_;
};

struct Stats {
    size_t n = 0;
    double p50 = 0, p95 = 0, p99 = 0, max = 0;
};

// Takes a copy because it sorts. With no values all figures stay 0.
Stats stats_of(std::vector<double> v) {
    Stats s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        // Nearest rank, without interpolation: with 60 values p50 is the 30th in order, and p99
        // gives ceil(59.4) = 60, which is the largest, so p99 and max are then the same.
        return v[std::min(v.size() - 1, size_t(std::ceil(q * v.size())) - 1)];
    };
    s.p50 = at(0.50), s.p95 = at(0.95), s.p99 = at(0.99), s.max = v.back();
    return s;
}

// Least-squares slope of lateness over time, in ms per minute.
double drift_of(const std::vector<std::pair<double, double>>& points) {
    // Fewer than three points say nothing about a trend and count as no drift.
    if (points.size() < 3) return 0;
    double n = double(points.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto [x, y] : points) sx += x, sy += y, sxx += x * x, sxy += x * y;
    double d = n * sxx - sx * sx;
    // Both axes are in ms, so the slope is ms per ms, and 60000 turns it into ms per minute:
    // lateness that grows by 2 ms over 60000 ms gives 2. The divisor is 0 when all points share
    // one time.
    return d == 0 ? 0 : (n * sxy - sx * sy) / d * 60000.0;
}

struct Timing {
    Stats late;
    double drift = 0;  // the largest of the views', ms a minute
    double cpu_ms = 0;
    // The time the sampling really took, a little over the planned span; the CPU figures are
    // scaled by it.
    DWORD span_ms = 0;
    // The longest wait for an answer to a start command, which bounds how far the earlier tick can
    // overstate lateness.
    DWORD start_spread = 0;
};

// Counts of five minutes started one after the other at different phases; every change of a
// view's picture is a change of its shown second, whose true moment is start + 1 + k * 1000.
Timing measure_timing(const Program& p, int views, DWORD span_ms) {
    Run run(p);
    run.start_and_wait();
    run.place();
    HWND main = run.main();
    DWORD starts[4] = {};
    Timing out;
    for (int v = 0; v < views; ++v) {
        if (v > 0) {
            PostMessageA(main, WM_KEYDOWN, VK_RIGHT, 0);
            // The view before it is counting and its button reads "Stop", so "Start" shows that
            // the key press has reached the next view.
            wait_caption(main, "Start");
        }
        starts[v] = start_current_view(main);
        out.start_spread = std::max<DWORD>(out.start_spread, GetTickCount() - starts[v]);
        wait_caption(main, "Stop");
        // Waits of 173, 270, 367 and 464 ms keep the views' seconds from changing at the same
        // moment.
        Sleep(173 + 97 * v);
    }
    Screen screen(main, views);
    uint64_t last[4] = {}, now_hash[4] = {};
    // The first pictures are only a base to compare with and are not counted as changes.
    screen.shoot(last);
    std::vector<double> late;
    std::vector<std::pair<double, double>> points[4];
    DWORD begin = GetTickCount();
    double cpu0 = run.cpu_ms();
    while (GetTickCount() - begin < span_ms) {
        Sleep(2);
        screen.shoot(now_hash);
        // Read after the shot, so the lateness includes the time the shot took and up to one round
        // of polling.
        DWORD t = GetTickCount();
        for (int v = 0; v < views; ++v) {
            if (now_hash[v] == last[v]) continue;
            last[v] = now_hash[v];
            // With a start at 1000 and a change seen at 6013, since is 5012 and the lateness 12
            // ms. The remainder always lies between 0 and 999, so it is measured from the latest
            // full second.
            DWORD since = t - starts[v] - 1;
            if (since < 2000) continue;  // the first changes come as the count locks in
            double lateness = since % 1000;
            late.push_back(lateness);
            points[v].push_back({double(t - begin), lateness});
        }
    }
    out.cpu_ms = run.cpu_ms() - cpu0;
    out.span_ms = GetTickCount() - begin;
    out.late = stats_of(late);
    // The sign is dropped, so a view that gains time counts as much as one that loses it.
    for (int v = 0; v < views; ++v) out.drift = std::max(out.drift, std::fabs(drift_of(points[v])));
    // Guards against a covered or frozen window. Four views over 62000 ms must show at least 4 *
    // 62 * 9 / 10 = 223 changes; about 240 are expected once the first two seconds are left out.
    if (out.late.n < size_t(views) * (span_ms / 1000) * 9 / 10)
        fail("%s: only %zu changes seen in %lu ms", p.exe.c_str(), out.late.n, span_ms);
    run.close();
    return out;
}

double measure_idle_cpu(const Program& p, DWORD span_ms) {
    Run run(p);
    run.start_and_wait();
    // Lets the work of starting up finish, so that only the idle program's CPU time falls between
    // the two readings.
    Sleep(1000);
    double cpu0 = run.cpu_ms();
    Sleep(span_ms);
    double cpu = run.cpu_ms() - cpu0;
    run.close();
    return cpu;
}

// "#32770" is the system's class for dialog boxes and is shared by all programs, hence the check
// of the owning process.
HWND visible_dialog(DWORD pid) {
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// Counts of two seconds; the count ends when more than one second has passed, and the alarm
// window's lateness is its first visible moment after that.
Stats measure_alarm(const Program& p, int ends) {
    Run run(p);
    run.start_and_wait();
    run.place();
    HWND main = run.main();
    std::vector<double> late;
    for (int i = 0; i < ends; ++i) {
        // The button reads "Start" only once the last count is over; a command sent sooner would
        // reach a view that is still counting.
        wait_caption(main, "Start");
        DWORD start = start_current_view(main);
        HWND box = nullptr;
        while ((box = visible_dialog(run.pid())) == nullptr) {
            if (GetTickCount() - start > 10000) fail("%s: no alarm window", p.exe.c_str());
            Sleep(1);
        }
        // The cast keeps the sign, so a window 3 ms early gives -3 and not a huge number. With a
        // start at 5000 and the window seen at 6013, the lateness is 6013 - 6001 = 12 ms.
        late.push_back(double(LONG(GetTickCount() - (start + 1001))));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        DWORD t0 = GetTickCount();
        // The old window must be gone before the next round, or visible_dialog would find it and
        // report an alarm at once.
        while (IsWindow(box) && IsWindowVisible(box)) {
            if (GetTickCount() - t0 > 5000) fail("the alarm window did not close");
            Sleep(5);
        }
        // The waits run 150, 203, 256 and so on, wrapping within 150 to 549 ms.
        Sleep(150 + (i * 53) % 400);  // each count begins at another phase of the program's passes
    }
    run.close();
    return stats_of(late);
}

// PSS of the program's Linux process, in MB.
double pss_mb(Run& run) {
    std::string rollup = read_text(run.proc_dir() + "smaps_rollup");
    // The newline and the colon pick out the plain Pss line and pass over names such as SwapPss or
    // Pss_Anon. The value is in kB and starts after these 5 characters; 20480 kB becomes 20 MB.
    size_t at = rollup.find("\nPss:");
    if (at == std::string::npos) fail("no Pss in %ssmaps_rollup", run.proc_dir().c_str());
    return std::strtod(rollup.c_str() + at + 5, nullptr) / 1024.0;
}

struct Start {
    double ms = 0, pss = 0;
};

// Runs a and b in turn, so that a slow spell of the machine touches both and not just one. Each
// program is closed before the next starts, and the medians keep a single slow start from shifting
// the result.
std::pair<Start, Start> measure_start(const Program& a, const Program& b, int runs) {
    std::vector<double> ta, tb, ma, mb;
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            Run run(which == 0 ? a : b);
            double t = run.start_and_wait();
            // Memory is read a little after the window shows, when the start-up work has had time
            // to settle.
            Sleep(800);
            double m = pss_mb(run);
            (which == 0 ? ta : tb).push_back(t);
            (which == 0 ? ma : mb).push_back(m);
            run.close();
            Sleep(200);
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        // For an even count this is the upper of the two middle values: the sixth of ten. It needs
        // at least one run.
        return v[v.size() / 2];
    };
    return {{median(ta), median(ma)}, {median(tb), median(mb)}};
}

// Prints one row: Kobu's four figures, the floor's four, the difference of the p99 values, and the
// number of samples behind each side.
void print_stats(const char* what, const Stats& k, const Stats& f) {
    std::printf("%-34s %6.0f %6.0f %6.0f %6.0f   %6.0f %6.0f %6.0f %6.0f   %+6.0f  (%zu / %zu)\n",
                what, k.p50, k.p95, k.p99, k.max, f.p50, f.p95, f.p99, f.max, k.p99 - f.p99, k.n,
                f.n);
}

}  // namespace

// Returns 0 when all was measured, 1 when something could not be measured and 2 for wrong
// arguments; the figures themselves never change the result.
int main(int argc, char** argv) {
    // Without buffering each row appears as soon as it is measured, which matters in a run of many
    // minutes.
    setvbuf(stdout, nullptr, _IONBF, 0);
    Plan plan;
    int a = 1;
    bool start_only = false;
    if (argc > 1 && std::strcmp(argv[1], "--quick") == 0) {
        // In the order of Plan's fields: 6 seconds of timing, 3 seconds idle, 4 alarm ends and 2
        // starts of each program.
        plan = {6000, 3000, 4, 2};
        ++a;
    } else if (argc > 1 && std::strcmp(argv[1], "--start") == 0) {
        start_only = true;
        ++a;
    }
    if (argc - a != 2) {
        std::fprintf(stderr, "usage: kobu_bench [--quick | --start] KOBU_DIR FLOOR_DIR\n");
        return 2;
    }
    // Paths are built by plain joining, so a folder given without its last backslash gets one.
    auto dir = [](const char* d) {
        std::string s = d;
        if (s.empty() || s.back() != '\\') s += '\\';
        return s;
    };
    g_kobu_dir = dir(argv[a]);
    g_floor_dir = dir(argv[a + 1]);
    g_work_dir = g_floor_dir + "bench-work\\";
    // The result is ignored because the folder may still be there from an earlier run.
    CreateDirectoryA(g_work_dir.c_str(), nullptr);
    try {
        SettingsImage one = SettingsImage::defaults();
        SettingsImage four = SettingsImage::defaults();
        // Three extra views beside the first make four.
        four.set_u32(e2e::kExtraViews, 3);
        SettingsImage alarm = SettingsImage::defaults();
        // The running duration and the edit fields are set to the same two seconds.
        alarm.set_u32(e2e::kViewDuration, 2000);
        alarm.set_u32(e2e::kEditMinutes, 0);
        alarm.set_u32(e2e::kEditSeconds, 2);

        std::printf(
            "Kobu against its floors, one run, Kobu and floor alternating (ms unless said)\n\n");
        if (start_only) {
            auto [ks, es] = measure_start(kobu(one), floor_empty(), 20);
            std::printf("start to a visible window (median) %6.0f %6.0f %6.2f\n"
                        "PSS (MB) %6.1f %6.1f %+6.1f\n",
                        ks.ms, es.ms, ks.ms / es.ms, ks.pss, es.pss, ks.pss - es.pss);
            return 0;
        }
        std::printf("%-34s %-27s   %-27s   %s\n", "", "Kobu", "floor", "Kobu's p99");
        std::printf("%-34s %6s %6s %6s %6s   %6s %6s %6s %6s   %s\n", "", "p50", "p95", "p99",
                    "max", "p50", "p95", "p99", "max", "over floor's");
        Timing k1 = measure_timing(kobu(one), 1, plan.timing_ms);
        // 300 seconds outlast the sampling span, so no count ends while its changes are being
        // timed.
        Timing f1 = measure_timing(floor_countdown(1, 300), 1, plan.timing_ms);
        print_stats("shown second late, one view", k1.late, f1.late);
        Timing k4 = measure_timing(kobu(four), 4, plan.timing_ms);
        Timing f4 = measure_timing(floor_countdown(4, 300), 4, plan.timing_ms);
        print_stats("shown second late, four views", k4.late, f4.late);
        Stats ka = measure_alarm(kobu(alarm), plan.alarm_ends);
        Stats fa = measure_alarm(floor_countdown(1, 2), plan.alarm_ends);
        print_stats("alarm window after the end", ka, fa);
        std::printf("\n%-34s %12s %12s %8s\n", "", "Kobu", "floor", "ratio");
        std::printf("%-34s %12.1f %12.1f\n", "drift, one view (ms a minute)", k1.drift, f1.drift);
        std::printf("%-34s %12.1f %12.1f\n", "drift, four views (ms a minute)", k4.drift, f4.drift);
        // Scales to one minute: 124 ms of CPU over a span of 62000 ms gives 120 ms a minute.
        auto per_minute = [](double ms, DWORD span) { return ms * 60000.0 / span; };
        // The CPU figures come from the timing runs above, so they include the painting of each
        // changed second. A floor that used no CPU gives a ratio of 0 instead of a division by
        // zero.
        double kc4 = per_minute(k4.cpu_ms, k4.span_ms), fc4 = per_minute(f4.cpu_ms, f4.span_ms);
        std::printf("%-34s %12.0f %12.0f %8.2f\n", "CPU, four views counting (ms/min)", kc4, fc4,
                    fc4 > 0 ? kc4 / fc4 : 0);
        double kc1 = per_minute(k1.cpu_ms, k1.span_ms), fc1 = per_minute(f1.cpu_ms, f1.span_ms);
        std::printf("%-34s %12.0f %12.0f %8.2f\n", "CPU, one view counting (ms/min)", kc1, fc1,
                    fc1 > 0 ? kc1 / fc1 : 0);
        double ki = per_minute(measure_idle_cpu(kobu(one), plan.idle_ms), plan.idle_ms);
        double fi =
            per_minute(measure_idle_cpu(floor_countdown(1, 300), plan.idle_ms), plan.idle_ms);
        std::printf("%-34s %12.0f %12.0f\n", "CPU, idle (ms/min)", ki, fi);
        auto [ks, es] = measure_start(kobu(one), floor_empty(), plan.start_runs);
        std::printf("%-34s %12.0f %12.0f %8.2f\n", "start to a visible window (median)", ks.ms,
                    es.ms, es.ms > 0 ? ks.ms / es.ms : 0);
        std::printf("%-34s %12.1f %12.1f %+8.1f\n", "PSS after start (MB, median)", ks.pss, es.pss,
                    ks.pss - es.pss);
        std::printf("\nthe first two seconds of each count are left out\n");
    } catch (const Failed& f) {
        std::printf("FAIL cannot measure: %s\n", f.message.c_str());
        return 1;
    }
    return 0;
}

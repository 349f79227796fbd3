// kobu_bench.exe [--quick | --start] KOBU_DIR FLOOR_DIR: how late Kobu.exe shows its seconds and
// its alarm window, how much CPU it takes and how often its threads wake, how fast it starts and
// how much memory it holds, each beside a floor measured the same way at the same time (a
// countdown that repaints exactly at each change, and an empty window importing the same DLLs).
// It prints figures and ratios; it fails only when it cannot measure.
//
// Every moment is read from the performance counter: this Wine's GetTickCount moves in 16 ms
// steps and lags real time by up to 17 ms, which would give each count an offset of its own.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_labels.h"
#include "settings_image.h"

namespace {

using e2e::SettingsImage;
using namespace bench;

struct Failed {
    std::string message;
};

[[noreturn]] void fail(const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    throw Failed{text};
}

double now_ms() {
    static const double per_ms = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / per_ms;
}

// Knobs: the full run follows the figures' definitions; --quick only shows that it measures.
struct Plan {
    double timing_ms = 61500;  // 60 changes of each view after the first
    double quiet_ms = 60000;   // each phase without screen polling
    int alarm_ends = 60;
    int start_runs = 10;
};

constexpr int kStartButton = 1000;
constexpr int kStrip = 60;
constexpr int kWidth = 480, kHeight = 330;
constexpr int kLeft[2] = {20, 520};  // Kobu's window and the floor's, side by side
constexpr int kTop = 40;

std::string g_kobu_dir, g_floor_dir, g_work_dir;
int g_run = 0;

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) fail("cannot write %s", path.c_str());
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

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

double field_of(const std::string& text, const char* name) {
    size_t at = text.find(name);
    return at == std::string::npos ? 0 : std::strtod(text.c_str() + at + std::strlen(name), nullptr);
}

struct Program {
    std::string exe;      // file name inside its folder
    const char* window;   // its main window's class
    std::string args;
    std::vector<uint8_t> settings;  // dKobu.dat, for Kobu
    int start_all;        // the command that starts every view at once
};

Program kobu(const SettingsImage& settings) {
    return {"Kobu.exe", "VuzOviv", "", settings.bytes(), 2015};
}
Program floor_countdown(int views, int seconds) {
    return {"kobu_floor_countdown.exe", "KobuFloor",
            std::to_string(views) + " " + std::to_string(seconds), {}, 1001};
}
Program floor_empty() { return {"kobu_floor_empty.exe", "KobuFloorEmpty", "", {}, 0}; }

// CPU time (ms) and voluntary context switches, that is wake-ups, of a process's threads.
struct Usage {
    double cpu_ms = 0;
    double wakes = 0;
    std::vector<std::pair<int, double>> thread_wakes;  // by Linux thread id, in id order
};

// One run of a program in a folder of its own.
class Run {
  public:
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
        for (const char* f : {"dKobu.dat", "dWords.txt", "dKobu.tmp"})
            DeleteFileA((folder_ + f).c_str());
        DeleteFileA((folder_ + program_.exe).c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    const Program& program() const { return program_; }

    // Starts the program and returns the ms until its main window was visible.
    double start_and_wait() {
        std::string line = "\"" + folder_ + program_.exe + "\" " + program_.args;
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        std::vector<char> cmd(line.begin(), line.end());
        cmd.push_back(0);
        double t0 = now_ms();
        if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder_.c_str(), &si, &pi_))
            fail("cannot start %s", line.c_str());
        for (;;) {
            HWND w = nullptr;
            while ((w = FindWindowExA(nullptr, w, program_.window, nullptr)) != nullptr) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == pi_.dwProcessId && IsWindowVisible(w)) {
                    main_ = w;
                    return now_ms() - t0;
                }
            }
            if (now_ms() - t0 > 30000) fail("%s showed no window", program_.exe.c_str());
            Sleep(1);
        }
    }
    HWND main() const { return main_; }
    DWORD pid() const { return pi_.dwProcessId; }

    // From Linux: this Wine's GetProcessTimes says nothing useful about another process.
    Usage usage() {
        std::string dir = proc_dir() + "task\\";
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((dir + "*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) fail("cannot list %s", dir.c_str());
        Usage u;
        do {
            if (found.cFileName[0] < '0' || found.cFileName[0] > '9') continue;
            std::string task = dir + found.cFileName + "\\";
            u.cpu_ms += std::strtod(read_text(task + "schedstat").c_str(), nullptr) / 1e6;
            double wakes = field_of(read_text(task + "status"), "voluntary_ctxt_switches:");
            u.wakes += wakes;
            u.thread_wakes.push_back({std::atoi(found.cFileName), wakes});
        } while (FindNextFileA(h, &found));
        FindClose(h);
        std::sort(u.thread_wakes.begin(), u.thread_wakes.end());
        return u;
    }
    // The program's Linux process, found by the unique folder in its command line.
    std::string proc_dir() {
        if (!proc_dir_.empty()) return proc_dir_;
        std::string tail = folder_.substr(folder_.rfind('\\', folder_.size() - 2) + 1);
        tail.pop_back();
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA("Z:\\proc\\*", &found);
        if (h == INVALID_HANDLE_VALUE) fail("cannot list Z:\\proc");
        do {
            if (found.cFileName[0] < '0' || found.cFileName[0] > '9') continue;
            std::string dir = std::string("Z:\\proc\\") + found.cFileName + "\\";
            std::string cmdline = read_text(dir + "cmdline");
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
    void place(int left) {
        SetWindowPos(main_, HWND_TOP, left, kTop, kWidth, kHeight, SWP_SHOWWINDOW);
        double t0 = now_ms();
        for (;;) {
            RECT r;
            GetWindowRect(main_, &r);
            if (r.left == left && r.right - r.left == kWidth && r.bottom - r.top == kHeight) break;
            if (now_ms() - t0 > 5000) fail("the window did not take its place");
            Sleep(10);
        }
    }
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
    SendMessageTimeoutA(GetDlgItem(main, kStartButton), WM_GETTEXT, sizeof text,
                        reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &got);
    return text;
}

void wait_caption(HWND main, const char* want) {
    double t0 = now_ms();
    while (caption(main) != want) {
        if (now_ms() - t0 > 5000) fail("the Start button never read %s", want);
        Sleep(1);
    }
}

// The program takes its start moment while it handles the synchronous command, that is within
// the round trip; the middle is taken, and the longest round trip is reported beside it.
double g_longest_round_trip = 0;

double send_start(HWND main, int command) {
    double t0 = now_ms();
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(main, WM_COMMAND, command, 0, SMTO_ABORTIFHUNG, 5000, &result))
        fail("the start command was not answered");
    double t1 = now_ms();
    g_longest_round_trip = std::max(g_longest_round_trip, t1 - t0);
    return (t0 + t1) / 2;
}

enum class Phases { kOne, kTogether, kApart };

int views_of(Phases p) { return p == Phases::kOne ? 1 : 4; }

// Starts the views and returns each one's start moment.
std::vector<double> start_views(Run& run, Phases phases) {
    HWND main = run.main();
    std::vector<double> starts;
    if (phases == Phases::kTogether) {
        starts.assign(4, send_start(main, run.program().start_all));
        wait_caption(main, "Stop");
        return starts;
    }
    for (int v = 0; v < views_of(phases); ++v) {
        if (v > 0) {
            PostMessageA(main, WM_KEYDOWN, VK_RIGHT, 0);
            wait_caption(main, "Start");
        }
        starts.push_back(send_start(main, kStartButton));
        wait_caption(main, "Stop");
        if (v + 1 < views_of(phases)) Sleep(173 + 97 * v);
    }
    return starts;
}

// The pixels of the display area, hashed per view.
class Screen {
  public:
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
        bi.bmiHeader.biHeight = -height_;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(mem_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<const uint32_t*>(bits);
        SelectObject(mem_, bitmap_);
    }
    ~Screen() {
        DeleteDC(mem_);
        DeleteObject(bitmap_);
        ReleaseDC(nullptr, screen_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    void shoot(uint64_t* hashes) {
        POINT origin = {0, kStrip};
        ClientToScreen(main_, &origin);
        BitBlt(mem_, 0, 0, width_, height_, screen_, origin.x, origin.y, SRCCOPY);
        GdiFlush();
        for (int v = 0; v < views_; ++v) {
            int x0 = views_ == 1 ? 0 : (v % 2) * (width_ / 2);
            int x1 = views_ == 1 || v % 2 ? width_ : width_ / 2;
            int y0 = views_ == 1 || v < 2 ? 0 : height_ / 2;
            int y1 = views_ == 1 || v >= 2 ? height_ : height_ / 2;
            // Away from the edges, where a view's frame may be drawn, and below the current
            // view's mark in its top left corner.
            x0 += 6, x1 -= 6, y0 += 24, y1 -= 6;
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

struct Timing {
    Stats late;
    std::vector<double> firsts;
    double drift = 0;  // the largest of the views', ms a minute
    int skipped = 0, doubled = 0;
};

// Watches both programs' screens every 2 ms on a thread of its own, from before the first start
// until told to stop, so that no change waits for the driver's commands.
struct Watch {
    HWND windows[2];
    int views;
    HANDLE ready;
    volatile LONG stop = 0;
    std::vector<Change> changes[2][4];
};

DWORD WINAPI watch_screens(void* arg) {
    auto* w = static_cast<Watch*>(arg);
    Screen screens[2] = {Screen(w->windows[0], w->views), Screen(w->windows[1], w->views)};
    uint64_t last[2][4] = {}, now_hash[4] = {};
    for (int i = 0; i < 2; ++i) screens[i].shoot(last[i]);
    SetEvent(w->ready);
    while (!w->stop) {
        Sleep(2);
        for (int i = 0; i < 2; ++i) {
            screens[i].shoot(now_hash);
            double t = now_ms();
            for (int v = 0; v < w->views; ++v) {
                if (now_hash[v] == last[i][v]) continue;
                last[i][v] = now_hash[v];
                w->changes[i][v].push_back({t, now_hash[v]});
            }
        }
    }
    return 0;
}

// Kobu and its floor count side by side while the driver watches both screens.
void measure_timing(const Program& a, const Program& b, Phases phases, double span_ms,
                    Timing out[2]) {
    int views = views_of(phases);
    Run runs[2] = {Run(a), Run(b)};
    for (int i = 0; i < 2; ++i) {
        runs[i].start_and_wait();
        runs[i].place(kLeft[i]);
    }
    Sleep(400);
    Watch watch;
    watch.windows[0] = runs[0].main();
    watch.windows[1] = runs[1].main();
    watch.views = views;
    watch.ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, watch_screens, &watch, 0, nullptr);
    if (!thread) fail("cannot start the screen watch");
    WaitForSingleObject(watch.ready, INFINITE);
    std::vector<double> starts[2];
    for (int i = 0; i < 2; ++i) starts[i] = start_views(runs[i], phases);
    double end = std::max(starts[0].back(), starts[1].back()) + span_ms;
    while (now_ms() < end) Sleep(50);
    InterlockedExchange(&watch.stop, 1);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(watch.ready);
    for (int i = 0; i < 2; ++i) {
        std::vector<double> late;
        for (int v = 0; v < views; ++v) {
            Labelled l = label_changes(watch.changes[i][v], starts[i][v]);
            late.insert(late.end(), l.late.begin(), l.late.end());
            if (l.has_first) out[i].firsts.push_back(l.first);
            out[i].skipped += l.skipped;
            out[i].doubled += l.doubled;
            out[i].drift = std::max(out[i].drift, std::fabs(drift_of(l.points)));
        }
        out[i].late = stats_of(late);
        size_t want = size_t(views) * size_t(span_ms / 1000) * 8 / 10;
        if (out[i].late.n < want)
            fail("%s: only %zu changes seen", runs[i].program().exe.c_str(), out[i].late.n);
    }
    for (Run& r : runs) r.close();
}

struct Quiet {
    double cpu = 0, wakes = 0;  // a minute
    std::vector<std::pair<int, double>> thread_wakes;
};

// Kobu and its floor side by side with nobody watching their screens: CPU and wake-ups a minute.
// `phases` empty: both idle.
void measure_quiet(const Program& a, const Program& b, const Phases* phases, double span_ms,
                   Quiet out[2]) {
    Run runs[2] = {Run(a), Run(b)};
    for (int i = 0; i < 2; ++i) {
        runs[i].start_and_wait();
        runs[i].place(kLeft[i]);
    }
    Sleep(1000);
    if (phases)
        for (Run& r : runs) start_views(r, *phases);
    Sleep(1000);
    Usage before[2] = {runs[0].usage(), runs[1].usage()};
    double t0 = now_ms();
    Sleep(DWORD(span_ms));
    Usage after[2] = {runs[0].usage(), runs[1].usage()};
    double per_minute = 60000.0 / (now_ms() - t0);
    for (int i = 0; i < 2; ++i) {
        out[i].cpu = (after[i].cpu_ms - before[i].cpu_ms) * per_minute;
        out[i].wakes = (after[i].wakes - before[i].wakes) * per_minute;
        for (auto [tid, w] : after[i].thread_wakes) {
            double w0 = 0;
            for (auto [tid0, x] : before[i].thread_wakes)
                if (tid0 == tid) w0 = x;
            out[i].thread_wakes.push_back({tid, (w - w0) * per_minute});
        }
    }
    for (Run& r : runs) r.close();
}

HWND visible_dialog(DWORD pid) {
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

struct Ends {
    std::vector<double> alarm, first;
};

// Counts of two seconds: the view's first change after each start (its shown second due at
// start + 1), then the alarm window, due when more than one second has passed (start + 1001).
Ends measure_ends(const Program& p, int ends) {
    Run run(p);
    run.start_and_wait();
    run.place(kLeft[0]);
    HWND main = run.main();
    Screen screen(main, 1);
    Ends out;
    for (int i = 0; i < ends; ++i) {
        wait_caption(main, "Start");
        Sleep(100);
        uint64_t before = 0, now_hash = 0;
        screen.shoot(&before);
        double start = send_start(main, kStartButton);
        for (;;) {
            screen.shoot(&now_hash);
            double t = now_ms();
            if (now_hash != before) {
                out.first.push_back(t - (start + 1));
                break;
            }
            if (t - start > 900) break;  // not seen before the alarm: left out
        }
        HWND box = nullptr;
        while ((box = visible_dialog(run.pid())) == nullptr) {
            if (now_ms() - start > 10000) fail("%s: no alarm window", p.exe.c_str());
            Sleep(1);
        }
        out.alarm.push_back(now_ms() - (start + 1001));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        double t0 = now_ms();
        while (IsWindow(box) && IsWindowVisible(box)) {
            if (now_ms() - t0 > 5000) fail("the alarm window did not close");
            Sleep(5);
        }
        Sleep(50 + (i * 53) % 400);  // each count begins at another phase of the program's passes
    }
    run.close();
    return out;
}

// PSS of the program's Linux process, in MB.
double pss_mb(Run& run) {
    std::string rollup = read_text(run.proc_dir() + "smaps_rollup");
    size_t at = rollup.find("\nPss:");
    if (at == std::string::npos) fail("no Pss in %ssmaps_rollup", run.proc_dir().c_str());
    return std::strtod(rollup.c_str() + at + 5, nullptr) / 1024.0;
}

struct Start {
    double ms = 0, pss = 0;
};

std::pair<Start, Start> measure_start(const Program& a, const Program& b, int runs) {
    std::vector<double> t[2], m[2];
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            Run run(which == 0 ? a : b);
            t[which].push_back(run.start_and_wait());
            Sleep(800);
            m[which].push_back(pss_mb(run));
            run.close();
            Sleep(200);
        }
    }
    return {{median(t[0]), median(m[0])}, {median(t[1]), median(m[1])}};
}

void print_head(const char* title) {
    std::printf("\n%-34s %-27s   %-27s\n", title, "Kobu", "floor");
    std::printf("%-34s %6s %6s %6s %6s   %6s %6s %6s %6s   %s\n", "", "p50", "p95", "p99",
                "max", "p50", "p95", "p99", "max", "changes");
}

void print_stats(const char* what, const Stats& k, const Stats& f) {
    std::printf("%-34s %6.0f %6.0f %6.0f %6.0f   %6.0f %6.0f %6.0f %6.0f   %zu / %zu\n", what,
                k.p50, k.p95, k.p99, k.max, f.p50, f.p95, f.p99, f.max, k.n, f.n);
}

// Wake-ups of each thread but the main one (whose Linux id is the process's), busiest first.
std::string other_threads(const Quiet& q) {
    std::vector<double> w;
    for (size_t i = 1; i < q.thread_wakes.size(); ++i) w.push_back(q.thread_wakes[i].second);
    std::sort(w.rbegin(), w.rend());
    std::string out;
    for (double x : w) out += (out.empty() ? "" : " ") + std::to_string(long(std::lround(x)));
    return out.empty() ? "none" : out;
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    Plan plan;
    int a = 1;
    bool start_only = false;
    if (argc > 1 && std::strcmp(argv[1], "--quick") == 0) {
        plan = {6500, 5000, 4, 2};
        ++a;
    } else if (argc > 1 && std::strcmp(argv[1], "--start") == 0) {
        start_only = true;
        ++a;
    }
    if (argc - a != 2) {
        std::fprintf(stderr, "usage: kobu_bench [--quick | --start] KOBU_DIR FLOOR_DIR\n");
        return 2;
    }
    auto dir = [](const char* d) {
        std::string s = d;
        if (s.empty() || s.back() != '\\') s += '\\';
        return s;
    };
    g_kobu_dir = dir(argv[a]);
    g_floor_dir = dir(argv[a + 1]);
    g_work_dir = g_floor_dir + "bench-work\\";
    CreateDirectoryA(g_work_dir.c_str(), nullptr);
    try {
        SettingsImage one = SettingsImage::defaults();
        SettingsImage four = SettingsImage::defaults();
        four.set_u32(e2e::kExtraViews, 3);
        SettingsImage alarm = SettingsImage::defaults();
        alarm.set_u32(e2e::kViewDuration, 2000);
        alarm.set_u32(e2e::kEditMinutes, 0);
        alarm.set_u32(e2e::kEditSeconds, 2);

        std::printf("Kobu beside its floors, side by side in one run (ms unless said)\n");
        if (start_only) {
            auto [ks, es] = measure_start(kobu(one), floor_empty(), 20);
            std::printf("start to a visible window (median) %6.0f %6.0f %6.2f\n"
                        "PSS (MB) %6.1f %6.1f %+6.1f\n",
                        ks.ms, es.ms, ks.ms / es.ms, ks.pss, es.pss, ks.pss - es.pss);
            return 0;
        }
        const struct {
            Phases phases;
            const char* name;
        } kinds[] = {{Phases::kOne, "one view"},
                     {Phases::kTogether, "four views started together"},
                     {Phases::kApart, "four views started apart"}};
        Timing timing[3][2];
        for (int i = 0; i < 3; ++i) {
            bool many = kinds[i].phases != Phases::kOne;
            measure_timing(kobu(many ? four : one), floor_countdown(many ? 4 : 1, 300),
                           kinds[i].phases, plan.timing_ms, timing[i]);
        }
        Ends ends[2] = {measure_ends(kobu(alarm), plan.alarm_ends),
                        measure_ends(floor_countdown(1, 2), plan.alarm_ends)};

        print_head("shown second late, from its moment");
        for (int i = 0; i < 3; ++i)
            print_stats(kinds[i].name, timing[i][0].late, timing[i][1].late);
        std::vector<double> firsts[2] = {ends[0].first, ends[1].first};
        for (int i = 0; i < 3; ++i)
            for (int p = 0; p < 2; ++p)
                firsts[p].insert(firsts[p].end(), timing[i][p].firsts.begin(),
                                 timing[i][p].firsts.end());
        print_stats("first change after a start", stats_of(firsts[0]), stats_of(firsts[1]));
        print_stats("alarm window after the end", stats_of(ends[0].alarm),
                    stats_of(ends[1].alarm));
        std::printf("\n%-34s %17s   %17s\n", "seconds skipped / doubled", "Kobu", "floor");
        for (int i = 0; i < 3; ++i)
            std::printf("%-34s %10d / %-4d %10d / %-4d\n", kinds[i].name, timing[i][0].skipped,
                        timing[i][0].doubled, timing[i][1].skipped, timing[i][1].doubled);
        std::printf("\n%-34s %17s   %17s\n", "drift of the lateness (ms a minute)", "Kobu",
                    "floor");
        for (int i = 0; i < 3; ++i)
            std::printf("%-34s %17.1f   %17.1f\n", kinds[i].name, timing[i][0].drift,
                        timing[i][1].drift);

        std::printf("\n%-34s %-26s   %s\n", "no screen polling, a minute", "CPU (ms)",
                    "wake-ups");
        std::printf("%-34s %8s %8s %8s   %8s %8s\n", "", "Kobu", "floor", "ratio", "Kobu",
                    "floor");
        Quiet quiet[4][2];
        for (int i = 0; i < 3; ++i) {
            bool many = kinds[i].phases != Phases::kOne;
            measure_quiet(kobu(many ? four : one), floor_countdown(many ? 4 : 1, 300),
                          &kinds[i].phases, plan.quiet_ms, quiet[i]);
        }
        measure_quiet(kobu(one), floor_countdown(1, 300), nullptr, plan.quiet_ms, quiet[3]);
        const char* quiet_names[4] = {"one view counting", "four views started together",
                                      "four views started apart", "idle, nothing counting"};
        for (int i = 0; i < 4; ++i) {
            const Quiet& k = quiet[i][0];
            const Quiet& f = quiet[i][1];
            std::printf("%-34s %8.0f %8.0f %8.2f   %8.0f %8.0f\n", quiet_names[i], k.cpu, f.cpu,
                        f.cpu > 0 ? k.cpu / f.cpu : 0, k.wakes, f.wakes);
        }
        std::printf("%-34s Kobu %s, floor %s\n", "idle, each thread but the main one",
                    other_threads(quiet[3][0]).c_str(), other_threads(quiet[3][1]).c_str());

        auto [ks, es] = measure_start(kobu(one), floor_empty(), plan.start_runs);
        std::printf("\n%-34s %8s %8s\n", "", "Kobu", "floor");
        std::printf("%-34s %8.0f %8.0f %8.2f\n", "start to a visible window (median)", ks.ms,
                    es.ms, es.ms > 0 ? ks.ms / es.ms : 0);
        std::printf("%-34s %8.1f %8.1f %+8.1f\n", "PSS after start (MB, median)", ks.pss, es.pss,
                    ks.pss - es.pss);
        std::printf("\nlongest round trip of a start command: %.1f ms\n", g_longest_round_trip);
    } catch (const Failed& f) {
        std::printf("FAIL cannot measure: %s\n", f.message.c_str());
        return 1;
    }
    return 0;
}

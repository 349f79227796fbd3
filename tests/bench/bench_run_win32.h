// One run of Kobu.exe or a floor under the benchmark, and what the benchmark reads of it from
// outside: its window, its screen pixels, its threads' CPU and wake-ups, its memory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Failed {
    std::string message;
};
[[noreturn]] void fail(const char* fmt, ...);

// Milliseconds from the performance counter: this Wine's GetTickCount moves in 16 ms steps and
// lags real time by up to 17 ms, which would give each count an offset of its own.
double now_ms();

constexpr int kStartButton = 1000;
constexpr int kStrip = 60;
constexpr int kWidth = 480, kHeight = 330;

// Where the programs are copied from, and the folder their runs are made in.
extern std::string g_kobu_dir, g_floor_dir, g_work_dir;

// With four CPUs or more, Kobu runs on one CPU and the floors on another, the first two left to
// the X server, the wine server and the driver; otherwise nothing is pinned. Returns what it
// chose, to be printed with the figures.
std::string choose_cpus();

struct Program {
    std::string exe;      // file name inside its folder
    const char* window;   // its main window's class
    std::string args;
    std::vector<uint8_t> settings;  // dKobu.dat, for Kobu
    int start_all;        // the command that starts every view at once
};

// CPU time (ms) and voluntary context switches, that is wake-ups, of a process's threads.
struct Usage {
    double cpu_ms = 0;
    double wakes = 0;
    std::vector<std::pair<int, double>> thread_wakes;  // by Linux thread id, in id order
};

// One run of a program in a folder of its own.
class Run {
  public:
    explicit Run(const Program& p);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    const Program& program() const { return program_; }
    // Starts the program and returns the ms until its main window was visible.
    double start_and_wait();
    HWND main() const { return main_; }
    DWORD pid() const { return pi_.dwProcessId; }
    // From Linux: this Wine's GetProcessTimes says nothing useful about another process.
    Usage usage();
    double pss_mb();
    void place(int left, int top);
    void close();

  private:
    // The program's Linux process, found by the unique folder in its command line.
    std::string proc_dir();

    Program program_;
    std::string folder_;
    PROCESS_INFORMATION pi_{};
    HWND main_ = nullptr;
    std::string proc_dir_;
};

std::string caption(HWND main);
void wait_caption(HWND main, const char* want);

// The pixels of a window's display area, hashed per view.
class Screen {
  public:
    Screen(HWND main, int views);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    void shoot(uint64_t* hashes);

  private:
    HWND main_;
    int views_, width_, height_;
    HDC screen_, mem_;
    HBITMAP bitmap_;
    const uint32_t* bits_;
};

}  // namespace bench

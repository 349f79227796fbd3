/*
 * Runs one benchmarked program at a time from a scratch folder and measures it from outside. A Run
 * copies the program in, starts it pinned, and finds its window. Its CPU time, wake-ups and memory
 * come from the Linux proc files seen through drive Z, where the unique folder name identifies the
 * process. A Screen then copies the display area and hashes it per view. Errors leave through fail
 * as a thrown Failed, so callers need no return codes. The CPU masks are shared by the runs, so
 * choose_cpus has to come before the first start for pinning to apply.
 */
#include "bench_run_win32.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

std::string g_kobu_dir, g_floor_dir, g_work_dir;

void fail(const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    throw Failed{text};
}

double now_ms() {
    // The counter's frequency is fixed while the system runs, so it is read once, on the first
    // call.
    static const double per_ms = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / per_ms;
}

namespace {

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
    // A file that cannot be opened reads as empty, so a thread that ends during a listing adds 0
    // to the sums instead of stopping the benchmark.
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string out;
    char buffer[4096];
    // Read in pieces until nothing more comes, because files under proc do not report a usable
    // size beforehand.
    DWORD got = 0;
    while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(f);
    return out;
}

double field_of(const std::string& text, const char* name) {
    // The first match counts. In a status file the voluntary_ctxt_switches line stands before the
    // nonvoluntary one, whose name contains the same text.
    size_t at = text.find(name);
    return at == std::string::npos ? 0 : std::strtod(text.c_str() + at + std::strlen(name), nullptr);
}

}  // namespace

namespace {
DWORD_PTR g_kobu_cpu = 0, g_floor_cpu = 0;  // affinity masks, 0 for none
}  // namespace

std::string choose_cpus() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    if (info.dwNumberOfProcessors < 4) return "nothing pinned (fewer than four CPUs)";
    // One bit per CPU, counted from 0: bit 2 is mask 4, bit 3 is mask 8. With fewer than four CPUs
    // both masks stay 0 and start_and_wait skips the pinning.
    g_kobu_cpu = DWORD_PTR{1} << 2;
    g_floor_cpu = DWORD_PTR{1} << 3;
    return "Kobu pinned to CPU 2, the floors to CPU 3";
}

Run::Run(const Program& p) : program_(p) {
    // The process id keeps two benchmarks apart and the counter keeps runs within one apart.
    // proc_dir relies on this name to find the process.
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

// The process has to be gone before its files: Windows does not delete the image of a running
// program, and RemoveDirectory takes only an empty folder. It is asked to close first and
// terminated after 5 seconds.
Run::~Run() {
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

double Run::start_and_wait() {
    std::string line = "\"" + folder_ + program_.exe + "\" " + program_.args;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    // CreateProcessA takes a non-const pointer, so the line goes into a buffer with its own
    // closing zero.
    std::vector<char> cmd(line.begin(), line.end());
    cmd.push_back(0);
    // Taken before the process is created, so the result includes creation and pinning.
    double t0 = now_ms();
    // Suspended until pinned, so that every thread it makes starts on its CPU.
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        folder_.c_str(), &si, &pi_))
        fail("cannot start %s", line.c_str());
    DWORD_PTR cpu = program_.exe == "Kobu.exe" ? g_kobu_cpu : g_floor_cpu;
    if (cpu && !SetProcessAffinityMask(pi_.hProcess, cpu))
        fail("cannot pin %s to its CPU", program_.exe.c_str());
    ResumeThread(pi_.hThread);
    for (;;) {
        HWND w = nullptr;
        // Passing the last window back in walks on through the top-level windows of that class.
        // The process id check keeps out another run's window with the same class.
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

Usage Run::usage() {
    std::string dir = proc_dir() + "task\\";
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) fail("cannot list %s", dir.c_str());
    Usage u;
    do {
        if (found.cFileName[0] < '0' || found.cFileName[0] > '9') continue;
        std::string task = dir + found.cFileName + "\\";
        // The first number in schedstat is the time on the CPU in nanoseconds: 2500000 becomes 2.5
        // ms.
        u.cpu_ms += std::strtod(read_text(task + "schedstat").c_str(), nullptr) / 1e6;
        double wakes = field_of(read_text(task + "status"), "voluntary_ctxt_switches:");
        u.wakes += wakes;
        u.thread_wakes.push_back({std::atoi(found.cFileName), wakes});
    } while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(u.thread_wakes.begin(), u.thread_wakes.end());
    return u;
}

double Run::pss_mb() {
    std::string rollup = read_text(proc_dir() + "smaps_rollup");
    // The newline keeps SwapPss from matching. The 5 characters are then skipped, and the value in
    // kB is divided into MB: 51200 gives 50.
    size_t at = rollup.find("\nPss:");
    if (at == std::string::npos) fail("no Pss in %ssmaps_rollup", proc_dir().c_str());
    return std::strtod(rollup.c_str() + at + 5, nullptr) / 1024.0;
}

std::string Run::proc_dir() {
    if (!proc_dir_.empty()) return proc_dir_;
    // The search starts before the closing backslash, so a folder ending in "\run-12-1\" gives
    // "run-12-1\", and pop_back leaves the bare name. Without separators it matches however the
    // command line writes its slashes.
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
            // Kept for later calls, so that repeated readings do not list all processes again.
            proc_dir_ = dir;
            break;
        }
    } while (FindNextFileA(h, &found));
    FindClose(h);
    if (proc_dir_.empty()) fail("no Linux process runs %s", folder_.c_str());
    return proc_dir_;
}

void Run::place(int left, int top) {
    SetWindowPos(main_, HWND_TOP, left, top, kWidth, kHeight, SWP_SHOWWINDOW);
    double t0 = now_ms();
    // The size has to be settled before a Screen is made, which takes its dimensions once and does
    // not follow a resize.
    for (;;) {
        RECT r;
        GetWindowRect(main_, &r);
        if (r.left == left && r.right - r.left == kWidth && r.bottom - r.top == kHeight) break;
        if (now_ms() - t0 > 5000) fail("the window did not take its place");
        Sleep(10);
    }
}

// The handles stay open here. The destructor then finds the process ended and goes straight on to
// the clean-up.
void Run::close() {
    PostMessageA(main_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi_.hProcess, 10000) == WAIT_TIMEOUT)
        fail("%s did not close", program_.exe.c_str());
}

std::string caption(HWND main) {
    char text[64] = {};
    DWORD_PTR got = 0;
    // The timeout keeps a hung program from blocking the benchmark. text is zeroed beforehand, so
    // a failed call gives an empty caption, which wait_caption treats as not yet.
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

Screen::Screen(HWND main, int views) : main_(main), views_(views) {
    RECT c;
    GetClientRect(main, &c);
    width_ = c.right;
    height_ = c.bottom - kStrip;
    screen_ = GetDC(nullptr);
    mem_ = CreateCompatibleDC(screen_);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width_;
    // A negative height puts the top row first in memory, so pixel (x, y) is bits_[y * width_ + x]
    // as shoot reads it.
    bi.bmiHeader.biHeight = -height_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(mem_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<const uint32_t*>(bits);
    SelectObject(mem_, bitmap_);
}

Screen::~Screen() {
    // The DC goes first, because a bitmap still selected into a DC cannot be deleted.
    DeleteDC(mem_);
    DeleteObject(bitmap_);
    ReleaseDC(nullptr, screen_);
}

void Screen::shoot(uint64_t* hashes) {
    POINT origin = {0, kStrip};
    ClientToScreen(main_, &origin);
    BitBlt(mem_, 0, 0, width_, height_, screen_, origin.x, origin.y, SRCCOPY);
    // GDI may batch the copy, and the pixels are read straight from memory below, so it must be
    // finished first.
    GdiFlush();
    for (int v = 0; v < views_; ++v) {
        // Views 0 and 1 are the top row, 2 and 3 the bottom one. With a width of 472, view 1 spans
        // 236 to 472, and 242 to 466 after the margins.
        int x0 = views_ == 1 ? 0 : (v % 2) * (width_ / 2);
        int x1 = views_ == 1 || v % 2 ? width_ : width_ / 2;
        int y0 = views_ == 1 || v < 2 ? 0 : height_ / 2;
        int y1 = views_ == 1 || v >= 2 ? height_ : height_ / 2;
        // Away from the edges, where a view's frame may be drawn, and below the current view's
        // mark in its top left corner.
        x0 += 6, x1 -= 6, y0 += 24, y1 -= 6;
        uint64_t h = 1469598103934665603ull;
        // Both the colours and their order shape the hash. The mask drops the fourth byte, which
        // carries no colour, so equal pictures hash alike.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                h = (h ^ (bits_[size_t(y) * width_ + x] & 0xFFFFFF)) * 1099511628211ull;
        hashes[v] = h;
    }
}

}  // namespace bench

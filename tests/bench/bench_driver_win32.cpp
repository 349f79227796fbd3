// kobu_bench.exe [--quick | --start] KOBU_DIR FLOOR_DIR: how late Kobu.exe shows its seconds and
// its alarm window, how much CPU it takes and how often its threads wake, how fast it starts and
// how much memory it holds, each beside a floor measured the same way at the same time (a
// countdown that repaints exactly at each change, and an empty window importing the same DLLs).
// It prints figures and ratios; it fails only when it cannot measure.
// Every moment is read from the performance counter (now_ms).
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_labels.h"
#include "bench_run_win32.h"
#include "settings_image.h"

namespace {

using e2e::SettingsImage;
using namespace bench;

// Knobs: the full run follows the figures' definitions; --quick only shows that it measures.
struct Plan {
    double timing_ms = 61500;  // 60 changes of each view after the first
    double quiet_ms = 60000;   // each phase without screen polling
    int alarm_ends = 60;
    int start_runs = 10;
};

constexpr int kLeft[2] = {20, 520};  // Kobu's window and the floor's, side by side
constexpr int kTop = 40;

Program kobu(const SettingsImage& settings) {
    return {"Kobu.exe", "VuzOviv", "", settings.bytes(), 2015};
}
Program floor_countdown(int views, int seconds) {
    return {"kobu_floor_countdown.exe", "KobuFloor",
            std::to_string(views) + " " + std::to_string(seconds), {}, 1001};
}
Program floor_empty() { return {"kobu_floor_empty.exe", "KobuFloorEmpty", "", {}, 0}; }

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
        runs[i].place(kLeft[i], kTop);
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
    std::vector<double> slice_cpu;  // the CPU of each of the phase's slices
};

constexpr int kQuietSlices = 6;

// The median of Kobu's CPU over the floor's, slice by slice: a moment when the machine slows one
// of the two weighs in one slice only.
double median_slice_ratio(const Quiet& kobu, const Quiet& floor) {
    std::vector<double> ratios;
    for (size_t i = 0; i < kobu.slice_cpu.size() && i < floor.slice_cpu.size(); ++i)
        if (floor.slice_cpu[i] > 0) ratios.push_back(kobu.slice_cpu[i] / floor.slice_cpu[i]);
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    size_t n = ratios.size();
    return n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
}

// Kobu and its floor side by side with nobody watching their screens: CPU and wake-ups a minute.
// `phases` empty: both idle.
void measure_quiet(const Program& a, const Program& b, const Phases* phases, double span_ms,
                   Quiet out[2]) {
    Run runs[2] = {Run(a), Run(b)};
    for (int i = 0; i < 2; ++i) {
        runs[i].start_and_wait();
        runs[i].place(kLeft[i], kTop);
    }
    Sleep(1000);
    if (phases)
        for (Run& r : runs) start_views(r, *phases);
    Sleep(1000);
    Usage before[2] = {runs[0].usage(), runs[1].usage()};
    double t0 = now_ms();
    Usage slice_start[2] = {before[0], before[1]};
    Usage after[2];
    for (int slice = 0; slice < kQuietSlices; ++slice) {
        Sleep(DWORD(span_ms / kQuietSlices));
        for (int i = 0; i < 2; ++i) {
            after[i] = runs[i].usage();
            out[i].slice_cpu.push_back(after[i].cpu_ms - slice_start[i].cpu_ms);
            slice_start[i] = after[i];
        }
    }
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

struct Ends {
    std::vector<double> alarm, first;
};

// Counts of two seconds: the view's first change after each start (its shown second due at
// start + 1), then the alarm window, due when more than one second has passed (start + 1001).
Ends measure_ends(const Program& p, int ends) {
    Run run(p);
    run.start_and_wait();
    run.place(kLeft[0], kTop);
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
            m[which].push_back(run.pss_mb());
            run.close();
            Sleep(200);
        }
    }
    return {{median(t[0]), median(m[0])}, {median(t[1]), median(m[1])}};
}

void print_head(const char* title) {
    std::printf("\n%s\n%-34s %-27s   %-27s\n", title, "", "Kobu", "floor");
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

struct Kind {
    Phases phases;
    const char* name;
};
const Kind kKinds[3] = {{Phases::kOne, "one view"},
                        {Phases::kTogether, "four views started together"},
                        {Phases::kApart, "four views started apart"}};

struct Images {
    SettingsImage one = SettingsImage::defaults();
    SettingsImage four = SettingsImage::defaults();
    SettingsImage alarm = SettingsImage::defaults();
    Images() {
        four.set_u32(e2e::kExtraViews, 3);
        alarm.set_u32(e2e::kViewDuration, 2000);
        alarm.set_u32(e2e::kEditMinutes, 0);
        alarm.set_u32(e2e::kEditSeconds, 2);
    }
    Program kobu_for(Phases p) const { return kobu(p == Phases::kOne ? one : four); }
};

Program floor_for(Phases p) { return floor_countdown(views_of(p), 300); }

// Lateness of the shown seconds, the first change and the alarm window; skipped and doubled
// seconds; the drift.
void report_timing(const Plan& plan, const Images& images) {
    Timing timing[3][2];
    for (int i = 0; i < 3; ++i)
        measure_timing(images.kobu_for(kKinds[i].phases), floor_for(kKinds[i].phases),
                       kKinds[i].phases, plan.timing_ms, timing[i]);
    Ends ends[2] = {measure_ends(kobu(images.alarm), plan.alarm_ends),
                    measure_ends(floor_countdown(1, 2), plan.alarm_ends)};

    print_head("shown second late, from its moment");
    for (int i = 0; i < 3; ++i) print_stats(kKinds[i].name, timing[i][0].late, timing[i][1].late);
    std::vector<double> firsts[2] = {ends[0].first, ends[1].first};
    for (int i = 0; i < 3; ++i)
        for (int p = 0; p < 2; ++p)
            firsts[p].insert(firsts[p].end(), timing[i][p].firsts.begin(),
                             timing[i][p].firsts.end());
    print_stats("first change after a start", stats_of(firsts[0]), stats_of(firsts[1]));
    print_stats("alarm window after the end", stats_of(ends[0].alarm), stats_of(ends[1].alarm));
    std::printf("\n%-34s %17s   %17s\n", "seconds skipped / doubled", "Kobu", "floor");
    for (int i = 0; i < 3; ++i)
        std::printf("%-34s %10d / %-4d %10d / %-4d\n", kKinds[i].name, timing[i][0].skipped,
                    timing[i][0].doubled, timing[i][1].skipped, timing[i][1].doubled);
    std::printf("\n%-34s %17s   %17s\n", "drift of the lateness (ms a minute)", "Kobu", "floor");
    for (int i = 0; i < 3; ++i)
        std::printf("%-34s %17.1f   %17.1f\n", kKinds[i].name, timing[i][0].drift,
                    timing[i][1].drift);
}

void report_quiet(const Plan& plan, const Images& images) {
    std::printf("\n%-34s %-35s   %s\n", "no screen polling, a minute", "CPU (ms)", "wake-ups");
    std::printf("%-34s %8s %8s %8s %8s   %8s %8s\n", "", "Kobu", "floor", "ratio", "median",
                "Kobu", "floor");
    Quiet quiet[4][2];
    for (int i = 0; i < 3; ++i)
        measure_quiet(images.kobu_for(kKinds[i].phases), floor_for(kKinds[i].phases),
                      &kKinds[i].phases, plan.quiet_ms, quiet[i]);
    measure_quiet(kobu(images.one), floor_countdown(1, 300), nullptr, plan.quiet_ms, quiet[3]);
    const char* names[4] = {"one view counting", "four views started together",
                            "four views started apart", "idle, nothing counting"};
    for (int i = 0; i < 4; ++i) {
        const Quiet& k = quiet[i][0];
        const Quiet& f = quiet[i][1];
        std::printf("%-34s %8.0f %8.0f %8.2f %8.2f   %8.0f %8.0f\n", names[i], k.cpu, f.cpu,
                    f.cpu > 0 ? k.cpu / f.cpu : 0, median_slice_ratio(k, f), k.wakes, f.wakes);
    }
    std::printf("%-34s Kobu %s, floor %s\n", "idle, each thread but the main one",
                other_threads(quiet[3][0]).c_str(), other_threads(quiet[3][1]).c_str());
}

void report_start(int runs, const Images& images) {
    auto [ks, es] = measure_start(kobu(images.one), floor_empty(), runs);
    std::printf("\n%-34s %8s %8s\n", "", "Kobu", "floor");
    std::printf("%-34s %8.0f %8.0f %8.2f\n", "start to a visible window (median)", ks.ms, es.ms,
                es.ms > 0 ? ks.ms / es.ms : 0);
    std::printf("%-34s %8.1f %8.1f %+8.1f\n", "PSS after start (MB, median)", ks.pss, es.pss,
                ks.pss - es.pss);
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    Plan plan;
    int a = 1;
    bool start_only = false, quiet_only = false;
    if (argc > 1 && std::strcmp(argv[1], "--quick") == 0) {
        plan = {6500, 5000, 4, 2};
        ++a;
    } else if (argc > 1 && std::strcmp(argv[1], "--start") == 0) {
        start_only = true;
        ++a;
    } else if (argc > 1 && std::strcmp(argv[1], "--quiet") == 0) {
        quiet_only = true;
        ++a;
    }
    if (argc - a != 2) {
        std::fprintf(stderr, "usage: kobu_bench [--quick | --start | --quiet] KOBU_DIR FLOOR_DIR\n");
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
        Images images;
        std::printf("Kobu beside its floors, side by side in one run (ms unless said); %s\n",
                    choose_cpus().c_str());
        if (start_only) {
            report_start(20, images);
            return 0;
        }
        if (quiet_only) {
            report_quiet(plan, images);
            return 0;
        }
        report_timing(plan, images);
        report_quiet(plan, images);
        report_start(plan.start_runs, images);
        std::printf("\nlongest round trip of a start command: %.1f ms\n", g_longest_round_trip);
    } catch (const Failed& f) {
        std::printf("FAIL cannot measure: %s\n", f.message.c_str());
        return 1;
    }
    return 0;
}

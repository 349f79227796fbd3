// Soaks: four views ending and restarting short counts for a while, with every alarm kind, with
// and without the alarm window. What the process holds is read from outside at a quiet moment
// before and after; nothing may grow past a small fixed bound. Listed in KOBU_E2E_CASES_SOAK in
// tests/e2e/e2e.cmake.
//
// Under this Wine GetProcessHandleCount and GetGuiResources return 0, so the figures come from
// elsewhere: kernel handles from the system handle table (NtQuerySystemInformation), threads from
// a Toolhelp snapshot, GDI objects from the process's GDI handle table (which its PEB names),
// private bytes from GetProcessMemoryInfo. USER objects other than windows (menus, icons, cursors)
// cannot be read from outside under this Wine: its USER handle table lives in the wineserver, so
// the windows of the process (top-level and child) stand for them.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

constexpr uint32_t kSystemSound = 0, kAudioFile = 1, kRandomAudio = 2, kRunFile = 3,
                   kRandomFile = 4;
constexpr uint32_t kAtTimeEnd = 1;

// One entry of the system handle table as NtQuerySystemInformation class 16 gives it.
struct SystemHandle {
    ULONG pid;
    BYTE type;
    BYTE flags;
    USHORT value;
    void* object;
    ULONG access;
};
struct SystemHandles {
    ULONG count;
    SystemHandle handle[1];
};
constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

struct HandleCount {
    long total = 0;
    long by_type[256] = {};
};

HandleCount kernel_handles(DWORD pid) {
    static std::vector<char> buffer(1 << 20);
    LONG status;
    ULONG needed = 0;
    while ((status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                              ULONG(buffer.size()), &needed)) ==
           kInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    check(status == 0, "the system handle table cannot be read (status 0x%lx)", status);
    const auto* table = reinterpret_cast<const SystemHandles*>(buffer.data());
    HandleCount n;
    for (ULONG i = 0; i < table->count; ++i) {
        if (table->handle[i].pid != pid) continue;
        ++n.total;
        ++n.by_type[table->handle[i].type];
    }
    return n;
}

long threads_of(DWORD pid) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    check(snap != INVALID_HANDLE_VALUE, "no thread snapshot");
    THREADENTRY32 t{};
    t.dwSize = sizeof t;
    long n = 0;
    for (BOOL ok = Thread32First(snap, &t); ok; ok = Thread32Next(snap, &t))
        n += t.th32OwnerProcessID == pid;
    CloseHandle(snap);
    return n;
}

// The threads by where they started, module and offset: Kobu's own threads start in Kobu.exe,
// those that Wine's sound libraries keep start in theirs, which tells whose a thread is.
constexpr auto kThreadStartAddress = static_cast<THREADINFOCLASS>(9);

std::map<std::string, long> thread_modules(HANDLE process, DWORD pid) {
    struct Module {
        uintptr_t base, end;
        std::string name;
    };
    std::vector<Module> modules;
    HMODULE handles[512];
    DWORD bytes = 0;
    if (EnumProcessModules(process, handles, sizeof handles, &bytes)) {
        for (DWORD i = 0; i < std::min<DWORD>(bytes / sizeof(HMODULE), 512); ++i) {
            MODULEINFO info{};
            char name[MAX_PATH] = "";
            if (!GetModuleInformation(process, handles[i], &info, sizeof info)) continue;
            GetModuleBaseNameA(process, handles[i], name, sizeof name);
            CharLowerA(name);
            auto base = reinterpret_cast<uintptr_t>(info.lpBaseOfDll);
            modules.push_back({base, base + info.SizeOfImage, name});
        }
    }
    std::map<std::string, long> by_module;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    check(snap != INVALID_HANDLE_VALUE, "no thread snapshot");
    THREADENTRY32 t{};
    t.dwSize = sizeof t;
    for (BOOL ok = Thread32First(snap, &t); ok; ok = Thread32Next(snap, &t)) {
        if (t.th32OwnerProcessID != pid) continue;
        std::string name = "?";
        char offset[16];
        if (HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, t.th32ThreadID)) {
            void* start = nullptr;
            if (NtQueryInformationThread(thread, kThreadStartAddress, &start, sizeof start,
                                         nullptr) == 0) {
                auto at = reinterpret_cast<uintptr_t>(start);
                for (const Module& m : modules) {
                    if (at < m.base || at >= m.end) continue;
                    std::snprintf(offset, sizeof offset, "+%lx",
                                  static_cast<unsigned long>(at - m.base));
                    name = m.name + offset;
                }
            }
            CloseHandle(thread);
        }
        ++by_module[name];
    }
    CloseHandle(snap);
    return by_module;
}

// The GDI handle table: 65536 entries of 24 bytes whose first 8 bytes point at the object and
// whose byte 14 is the object's type, 0 for a free entry. A freed entry keeps its first bytes
// (they link the free entries), so counting those instead would give the most ever held. The
// 32-bit PEB holds the table's address at offset 0x94.
constexpr size_t kGdiEntries = 0x10000, kGdiEntrySize = 24, kGdiEntryType = 14;
constexpr size_t kPebGdiTable = 0x94;

long gdi_objects(HANDLE process, std::map<std::string, long>& by_type) {
    PROCESS_BASIC_INFORMATION basic{};
    ULONG length = 0;
    check(NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic,
                                    &length) == 0,
          "no basic information of Kobu's process");
    DWORD table = 0;
    SIZE_T got = 0;
    check(ReadProcessMemory(process, reinterpret_cast<BYTE*>(basic.PebBaseAddress) + kPebGdiTable,
                            &table, sizeof table, &got) && table,
          "Kobu's PEB names no GDI handle table");
    static std::vector<BYTE> entries(kGdiEntries * kGdiEntrySize);
    check(ReadProcessMemory(process, reinterpret_cast<void*>(uintptr_t{table}), entries.data(),
                            entries.size(), &got),
          "Kobu's GDI handle table cannot be read");
    long n = 0;
    for (size_t i = 0; i < kGdiEntries; ++i) {
        const BYTE* e = &entries[i * kGdiEntrySize];
        if (e[kGdiEntryType] == 0 || std::none_of(e, e + 8, [](BYTE b) { return b != 0; }))
            continue;
        ++n;
        ++by_type["type " + std::to_string(e[kGdiEntryType])];
    }
    return n;
}

struct WindowCount {
    DWORD pid;
    std::map<std::string, long> by_class;
    long n;
};
BOOL CALLBACK count_child(HWND w, LPARAM lp) {
    auto* c = reinterpret_cast<WindowCount*>(lp);
    ++c->n;
    ++c->by_class[class_of(w)];
    return TRUE;
}
BOOL CALLBACK count_top(HWND w, LPARAM lp) {
    auto* c = reinterpret_cast<WindowCount*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != c->pid) return TRUE;
    count_child(w, lp);
    EnumChildWindows(w, count_child, lp);
    return TRUE;
}

WindowCount windows_of(DWORD pid) {
    WindowCount c{pid, {}, 0};
    EnumWindows(count_top, reinterpret_cast<LPARAM>(&c));
    return c;
}

// Committed private memory, summed over the address space: this Wine reports no PrivateUsage
// for another process.
double private_mb(HANDLE process) {
    double bytes = 0;
    MEMORY_BASIC_INFORMATION m{};
    for (uintptr_t at = 0; VirtualQueryEx(process, reinterpret_cast<void*>(at), &m, sizeof m);) {
        if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) bytes += m.RegionSize;
        uintptr_t next = reinterpret_cast<uintptr_t>(m.BaseAddress) + m.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return bytes / (1024.0 * 1024.0);
}

struct Figures {
    long threads, handles, gdi, windows;
    double private_mb;
    HandleCount handle_types;
    std::map<std::string, long> window_classes;
    std::map<std::string, long> thread_modules;
    std::map<std::string, long> gdi_types;
};

Figures figures_of(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    check(process != nullptr, "cannot open Kobu's process to measure it");
    Figures f{};
    f.gdi = gdi_objects(process, f.gdi_types);
    f.private_mb = private_mb(process);
    f.thread_modules = thread_modules(process, pid);
    CloseHandle(process);
    f.threads = threads_of(pid);
    f.handle_types = kernel_handles(pid);
    f.handles = f.handle_types.total;
    WindowCount windows = windows_of(pid);
    f.windows = windows.n;
    f.window_classes = windows.by_class;
    return f;
}

void report(const char* when, const Figures& f) {
    note("%s: threads %ld, kernel handles %ld, GDI objects %ld, windows %ld, private %.1f MB",
         when, f.threads, f.handles, f.gdi, f.windows, f.private_mb);
}

std::string by_name(const std::map<std::string, long>& counts) {
    std::string text;
    for (const auto& [name, n] : counts)
        text += " " + name + ": " + std::to_string(n) + ";";
    return text;
}

std::string growth_by_name(const std::map<std::string, long>& before,
                           const std::map<std::string, long>& after) {
    std::map<std::string, long> grew = after;
    for (const auto& [name, n] : before) grew[name] -= n;
    std::erase_if(grew, [](const auto& entry) { return entry.second == 0; });
    return by_name(grew);
}

// Kobu's own threads: at a quiet moment the main thread and the counting thread.
long own_threads(const Figures& f) {
    long n = 0;
    for (const auto& [where, count] : f.thread_modules)
        if (where.rfind("kobu.exe+", 0) == 0) n += count;
    return n;
}

// A quiet moment: every view stopped, no alarm window, no media window, and the threads
// unchanged for a while, so that alarms still ending do not count as growth. A media window
// outlives its alarm until the next count's end or the next play (a stopped view's counting
// passes do not watch it), so it is closed here as the user would, with Terminate Sound.
Figures quiet_figures(Kobu& k, HWND main) {
    post_command(main, kStopAll);
    Figures f = figures_of(k.pid());
    DWORD steady_since = GetTickCount();
    wait_until(
        [&] {
            Figures now = figures_of(k.pid());
            if (now.window_classes["MCIWndClass"] != 0) post_command(main, kTerminateSound);
            if (now.threads != f.threads || now.windows != f.windows) {
                f = now;
                steady_since = GetTickCount();
            }
            // Stop All leaves an open alarm window alone; it closes itself after 3 s.
            if (k.find_dialog(kMessageCaption)) steady_since = GetTickCount();
            return GetTickCount() - steady_since > 4000;
        },
        "Kobu to settle after Stop All", 30000);
    return figures_of(k.pid());
}

// 0.1 s of silence, 8 kHz, 8 bits, mono.
Bytes silent_wave() {
    const uint32_t samples = 800;
    Bytes b;
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i]));
    };
    auto word = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    text("RIFF");
    word(36 + samples, 4);
    text("WAVE");
    text("fmt ");
    word(16, 4);
    word(1, 2);    // PCM
    word(1, 2);    // mono
    word(8000, 4); // samples per second
    word(8000, 4); // bytes per second
    word(1, 2);    // block align
    word(8, 2);    // bits per sample
    text("data");
    word(samples, 4);
    b.resize(b.size() + samples, 0x80);
    return b;
}

struct Soak {
    uint32_t kind;
    uint32_t show_window;
};

// The alarm file of each view for the kind: a wave played by PlaySound and a file that goes to
// the media window for the audio kinds, a small batch file for Run File, folders of those for
// the random kinds. The media window's file is a MIDI name: this Wine's MPEG device (mp3, au,
// snd) leaves 66 registry keys and an event open at every open and close of its own, which
// would drown what Kobu itself holds.
std::string alarm_file(Kobu& k, uint32_t kind, int v) {
    const std::string& dir = k.folder();
    switch (kind) {
    case kAudioFile: return dir + (v % 2 ? "tone.mid" : "tone.wav");
    // Views 0 and 1, whose counts end first, pick from folders of one wave and one
    // media-window file, so that the first round surely brings in what each loads once.
    case kRandomAudio: return dir + (v == 0 ? "waves" : v % 2 ? "media" : "sounds");
    case kRunFile: return dir + "quick.bat";
    case kRandomFile: return dir + "scripts";
    default: return "";
    }
}

void put_alarm_files(Kobu& k) {
    Bytes wave = silent_wave();
    const std::string& dir = k.folder();
    k.put_file("tone.wav", wave);
    k.put_file("tone.mid", wave);
    CreateDirectoryA((dir + "sounds").c_str(), nullptr);
    CreateDirectoryA((dir + "scripts").c_str(), nullptr);
    CreateDirectoryA((dir + "media").c_str(), nullptr);
    CreateDirectoryA((dir + "waves").c_str(), nullptr);
    write_file(dir + "media\\tone.mid", wave);
    write_file(dir + "waves\\tone.wav", wave);
    for (const char* name : {"a.wav", "b.wav", "c.WAV", "d.mid"})
        write_file(dir + "sounds\\" + name, wave);
    // Each run adds a line, so the case can tell that the action really ran.
    const std::string script = "@echo x>>\"" + dir + "runs.txt\"\r\n";
    k.put_text("quick.bat", script);
    for (const char* name : {"a.bat", "b.bat", "c.bat"})
        write_text_file(dir + "scripts\\" + name, script);
}

size_t runs_so_far(Kobu& k) {
    Bytes b = k.file("runs.txt");
    return static_cast<size_t>(std::count(b.begin(), b.end(), '\n'));
}

SettingsImage soak_settings(Kobu& k, const Soak& s) {
    SettingsImage image = SettingsImage::defaults();
    image.set_u32(kExtraViews, 3);
    image.set_u32(kShowWindow, s.show_window);
    // 1 to 3 s: two of them short enough to stop after their alarm, two that restart themselves.
    const uint32_t lengths[4] = {1000, 2000, 2500, 3000};
    // Quick steps, and the default 1.5 s, with which the steps of a restarted view outlast its
    // next period, so that its next alarm comes while the last is still signalled.
    const uint32_t intervals[4] = {300, 300, 1500, 1500};
    // The sounds repeat at every alarm step; a batch file is run once per alarm, so that the
    // consoles do not crowd the machine.
    bool sound = s.kind <= kRandomAudio;
    for (int v = 0; v < 4; ++v) {
        image.set_u32(kViewDuration + 4 * v, lengths[v]);
        image.set_u32(kAutoRestart + 4 * v, kAtTimeEnd);
        image.set_u32(kAlarmKind + 4 * v, s.kind);
        image.set_u32(kRepeatSound + 4 * v, sound ? 1 : 0);
        image.set_u32(kRepeatIntervalMs + 4 * v, intervals[v]);
        image.set_text(kAlarmFile + kTextSize * v, kTextSize, alarm_file(k, s.kind, v).c_str());
    }
    return image;
}

// Start All every 15 s, so that the views which stopped after their alarm end again, for `ms`
// milliseconds. Not more often: Start All also lets the next waiting alarm begin, which would
// hide alarms that pile up behind the one being signalled. With `report_every`, the figures of
// the running views are noted at that interval, so that a steady growth shows as one.
void keep_ending(Kobu& k, HWND main, DWORD ms, long& most_threads, DWORD report_every = 0) {
    DWORD start = GetTickCount();
    DWORD next_report = report_every;
    while (GetTickCount() - start < ms) {
        check(k.running(), "Kobu ended during the soak");
        post_command(main, kStartAll);
        for (int i = 0; i < 30 && GetTickCount() - start < ms; ++i) {
            Sleep(500);
            most_threads = std::max(most_threads, threads_of(k.pid()));
            if (report_every && GetTickCount() - start >= next_report) {
                std::string when = std::to_string(next_report / 1000) + " s into the soak";
                report(when.c_str(), figures_of(k.pid()));
                next_report += report_every;
            }
        }
    }
}

constexpr DWORD kFirstRoundMs = 20000;

// The fixed bounds of growth between the two quiet moments.
constexpr long kMoreThreads = 2, kMoreHandles = 10, kMoreGdi = 10, kMoreWindows = 2;
constexpr double kMorePrivateMb = 8.0;
// While alarms run, each of the four views may have one alarm signalled or waiting and one
// more just ending.
constexpr long kMostAlarmThreads = 8;

void soak(Kobu& k, const Soak& s, DWORD soak_ms) {
    put_alarm_files(k);
    HWND main = start_with_settings(k, soak_settings(k, s).bytes());
    // A first round, long enough for every view to have ended and shown its alarm window,
    // brings in everything the actions load once (sound and shell libraries, the threads Wine's
    // sound libraries keep, the media window's class, the random source), which is no growth.
    long most_threads = 0;
    keep_ending(k, main, kFirstRoundMs, most_threads);
    Figures before = quiet_figures(k, main);
    report("after a first round, all views stopped", before);
    size_t runs_before = runs_so_far(k);

    most_threads = before.threads;
    keep_ending(k, main, soak_ms, most_threads, 30000);
    Figures during = figures_of(k.pid());
    report("at the end of the soak, views running", during);
    Figures after = quiet_figures(k, main);
    report("after the soak, all views stopped", after);
    note("most threads during the soak: %ld", most_threads);
    std::string types;
    for (int t = 0; t < 256; ++t) {
        long grew = after.handle_types.by_type[t] - before.handle_types.by_type[t];
        if (grew) types += " type " + std::to_string(t) + ": " + std::to_string(grew) + ";";
    }
    if (!types.empty()) note("kernel handles by object type, growth:%s", types.c_str());
    std::string gdi_types = growth_by_name(before.gdi_types, after.gdi_types);
    if (!gdi_types.empty()) note("GDI objects by type, growth:%s", gdi_types.c_str());
    std::string classes = growth_by_name(before.window_classes, after.window_classes);
    if (!classes.empty()) note("windows by class, growth:%s", classes.c_str());
    note("threads by where they started, before:%s after:%s",
         by_name(before.thread_modules).c_str(), by_name(after.thread_modules).c_str());
    note("growth: threads %+ld, kernel handles %+ld, GDI %+ld, windows %+ld, private %+.1f MB",
         after.threads - before.threads, after.handles - before.handles, after.gdi - before.gdi,
         after.windows - before.windows, after.private_mb - before.private_mb);

    // One batch file per alarm: the soak must see more alarms than any bound allows, so that
    // a handle or a thread left behind by every alarm fails it. The other kinds' views end as
    // often.
    if (s.kind == kRunFile || s.kind == kRandomFile) {
        size_t runs = runs_so_far(k) - runs_before;
        note("the alarms ran %zu batch files during the soak", runs);
        check(runs > 2 * kMoreHandles, "only %zu batch files ran during the soak", runs);
    }
    check(most_threads <= before.threads + kMostAlarmThreads,
          "%ld threads at most during the soak, %ld before it", most_threads, before.threads);
    check(own_threads(before) >= 2, "Kobu's own threads are not told from the others");
    // Wine's sound libraries keep a thread now and then, Kobu never.
    check(own_threads(after) <= own_threads(before), "Kobu's own threads grew from %ld to %ld",
          own_threads(before), own_threads(after));
    check(after.threads <= before.threads + kMoreThreads, "threads grew from %ld to %ld",
          before.threads, after.threads);
    check(after.handles <= before.handles + kMoreHandles, "kernel handles grew from %ld to %ld",
          before.handles, after.handles);
    check(after.gdi <= before.gdi + kMoreGdi, "GDI objects grew from %ld to %ld", before.gdi,
          after.gdi);
    check(after.windows <= before.windows + kMoreWindows, "windows grew from %ld to %ld",
          before.windows, after.windows);
    check(after.private_mb <= before.private_mb + kMorePrivateMb,
          "private bytes grew from %.1f MB to %.1f MB", before.private_mb, after.private_mb);
    for (HWND w : windows_titled_with(k.folder()))
        PostMessageA(w, WM_CLOSE, 0, 0);
    k.close();
}

// Three minutes, which tells a steady growth from what comes once; the figures of the running
// views are noted every 30 s. KOBU_E2E_SOAK_MS, when set, measures for that long instead.
DWORD soak_ms() {
    const char* e = std::getenv("KOBU_E2E_SOAK_MS");
    return e && *e ? static_cast<DWORD>(std::strtoul(e, nullptr, 10)) : 180000;
}

} // namespace

E2E_CASE(soak_system_sound) { soak(k, {kSystemSound, 0}, soak_ms()); }
E2E_CASE(soak_system_sound_window) { soak(k, {kSystemSound, 1}, soak_ms()); }
E2E_CASE(soak_audio_file) { soak(k, {kAudioFile, 0}, soak_ms()); }
E2E_CASE(soak_audio_file_window) { soak(k, {kAudioFile, 1}, soak_ms()); }
E2E_CASE(soak_random_audio) { soak(k, {kRandomAudio, 0}, soak_ms()); }
E2E_CASE(soak_random_audio_window) { soak(k, {kRandomAudio, 1}, soak_ms()); }
E2E_CASE(soak_run_file) { soak(k, {kRunFile, 0}, soak_ms()); }
E2E_CASE(soak_run_file_window) { soak(k, {kRunFile, 1}, soak_ms()); }
E2E_CASE(soak_random_file) { soak(k, {kRandomFile, 0}, soak_ms()); }
E2E_CASE(soak_random_file_window) { soak(k, {kRandomFile, 1}, soak_ms()); }

/*
 * Answers the program's platform calls from memory, so tests run without a real window, disk or
 * clock. A test sets fields of the shared `fake` object, runs program code, then reads what was
 * counted, recorded or posted. Time is fake.tick, which sleeps and timed waits can advance and
 * from which both wall clocks are worked out. Files, posted commands and recorded actions are
 * guarded by fake.lock, while waits and wakes use locks of their own. Callbacks passed in as
 * arguments run with fake.lock released, because they may call platform functions that take it.
 */
#include "fake/platform_fake.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <condition_variable>
#include <new>
#include <thread>
#include <utility>

#include "core/text_util.h"
#include "core/wall_clock.h"

FakePlatform fake;

namespace {
// Where both are needed, fake.lock is taken first and this one second; the opposite order in
// another function could deadlock.
std::mutex g_files_lock;
// Holds no bytes: each read looks the path up again, so a file replaced while open is read on from
// the old position in its new contents.
std::map<PlatFile, std::pair<std::string, size_t>> g_open;  // handle -> path, position
// Counts up and is not wound back on close, so the number of a closed handle is not soon given to
// another file.
PlatFile g_next_handle = 1;
std::mutex g_turn_lock;
std::condition_variable g_turn_changed;
std::mutex g_wake_lock;
std::condition_variable g_woken;
}  // namespace

// Takes the batch and empties the queue under one lock, so a command posted while the batch is
// being run waits for the next call instead of being lost.
std::vector<uint32_t> fake_take_posted() {
    std::lock_guard<std::mutex> guard(fake.lock);
    std::vector<uint32_t> out(fake.posted.begin(), fake.posted.end());
    fake.posted.clear();
    return out;
}

void fake_set_file(const std::string& path, const std::string& bytes) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.files[path] = std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A missing file and an empty one both give an empty string; fake_has_file tells them apart.
std::string fake_file(const std::string& path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    auto it = fake.files.find(path);
    return it == fake.files.end() ? std::string()
                                  : std::string(it->second.begin(), it->second.end());
}

bool fake_has_file(const std::string& path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    return fake.files.count(path) != 0;
}


// Stores the time at tick 0, not the time itself: 1000 set at tick 300 is kept as 700, and at tick
// 350 the clock reads 1050.
void fake_set_utc_now(uint64_t utc) { fake.utc_at_tick_zero = utc - fake.tick.load(); }

uint64_t plat_utc_now() { return fake.utc_at_tick_zero.load() + fake.tick.load(); }
void plat_clock_zone(ClockZone* out) {
    std::lock_guard<std::mutex> guard(fake.lock);
    *out = fake.zone;
}

// --- time and threads ---
uint32_t plat_tick() {
    // Gives other threads a chance to run between two readings, for tests whose threads loop on
    // the clock.
    if (fake.tick_yields.load()) std::this_thread::yield();
    // Counts down as it throws: with 2 here, the next two readings throw bad_alloc and the third
    // gives the time.
    if (fake.ticks_out_of_memory.load() > 0) {
        fake.ticks_out_of_memory.fetch_sub(1);
        throw std::bad_alloc();
    }
    return fake.tick.load();
}
void plat_sleep(uint32_t ms) {
    fake.slept_ms += ms;
    // Runs before the tick moves, so the callback still sees the time at which the sleep began.
    if (fake.on_sleep) fake.on_sleep();
    // No real time is slept: either the clock jumps by the whole length, or it stands still and
    // the thread only yields.
    if (fake.sleep_advances.load()) fake.tick += ms;
    else std::this_thread::yield();
}

// PlatLock builds a std::mutex inside its own bytes, so a library whose mutex is larger, or needs
// more than 8-byte alignment, has to stop the build here.
static_assert(sizeof(std::mutex) <= PlatLock::kStorageSize);
static_assert(alignof(std::mutex) <= 8);

namespace {
std::mutex* mutex_in(unsigned char* storage) {
    // The storage is declared as bytes; launder gives a pointer to the mutex that was made in
    // them, which the cast alone does not promise.
    return std::launder(reinterpret_cast<std::mutex*>(storage));
}
}  // namespace

// Placement new makes the mutex without allocating, so the destructor must end it by an explicit
// call and free nothing.
PlatLock::PlatLock() { new (storage_) std::mutex; }
PlatLock::~PlatLock() { mutex_in(storage_)->~mutex(); }
void PlatLock::lock() { mutex_in(storage_)->lock(); }
void PlatLock::unlock() { mutex_in(storage_)->unlock(); }
// What other threads do while the counting thread waits (on_sleep) comes at the wait's start,
// so a wake it sends ends the wait with no time gone.
// A wait for a wake alone ends with a wake and nothing else, however long that takes: a path
// that gives the thread work without waking it leaves the thread asleep for good.
void plat_wait_wake(uint32_t ms) {
    // Takes a wake sent before the wait began and returns at once. The flag holds one wake, so two
    // sent before a wait end just that one wait.
    if (fake.counting_wake_pending.exchange(false)) return;
    if (fake.on_sleep) fake.on_sleep();
    // Asked again because on_sleep may have sent a wake.
    if (fake.counting_wake_pending.exchange(false)) return;
    if (ms == kWaitForever) {
        std::unique_lock<std::mutex> guard(g_wake_lock);
        // Counted and marked under the lock that the wait gives up only as it goes to sleep, so a
        // waker that gets the lock after this finds the thread already waiting.
        ++fake.counting_waits_forever;
        fake.counting_blocked = true;
        // The condition takes the flag as it tests it: a spurious wake-up finds it false and
        // sleeps on, and a wake that came just before the lock was taken ends the wait at once.
        g_woken.wait(guard, [] { return fake.counting_wake_pending.exchange(false); });
        fake.counting_blocked = false;
        return;
    }
    // A timed wait with no wake pending is over immediately with its full length counted; a wake
    // sent later is kept for the next wait.
    fake.slept_ms += ms;
    if (fake.sleep_advances.load()) fake.tick += ms;
    else std::this_thread::yield();
}
void plat_wake_counting() {
    ++fake.counting_wakes;
    {
        // Setting the flag under the lock keeps it from falling between the waiter's test and its
        // sleep, where the notice would be missed and the thread would not wake.
        std::lock_guard<std::mutex> guard(g_wake_lock);
        fake.counting_wake_pending = true;
    }
    g_woken.notify_all();
}
// The ticket is the number of wakes so far. Taken before the caller looks at its condition, it
// lets plat_wait_alarm_turn notice a wake that came in between.
uint32_t plat_alarm_turn_ticket() { return static_cast<uint32_t>(fake.alarm_turn_wakes.load()); }
void plat_wait_alarm_turn(uint32_t ticket, uint32_t ms) {
    ++fake.alarm_turn_waits;
    // Unless the test asks for real blocking, this is a plain plat_sleep and the ticket is not
    // looked at.
    if (!fake.turn_waits_block.load()) {
        plat_sleep(ms);
        return;
    }
    // Only a wake ends this wait; the deadline stops a lost wake from hanging the test.
    std::unique_lock<std::mutex> guard(g_turn_lock);
    // With ticket 4, a wake that raises the count to 5 ends the wait, even one sent before it
    // began. The caller's ms plays no part here; ten real seconds without a wake are counted as a
    // timeout for the test to find.
    if (!g_turn_changed.wait_for(guard, std::chrono::seconds(10), [ticket] {
            return static_cast<uint32_t>(fake.alarm_turn_wakes.load()) != ticket;
        }))
        ++fake.alarm_turn_timeouts;
}
void plat_wake_alarm_waiters() {
    {
        // The count changes under the lock that guards the waiter's comparison, so no wake slips
        // in between that comparison and the sleep.
        std::lock_guard<std::mutex> guard(g_turn_lock);
        ++fake.alarm_turn_wakes;
    }
    g_turn_changed.notify_all();
}
namespace {
// Each thread has its own word, starting at 0. A deferred body runs on the thread of the test that
// calls it, so it shares that thread's word.
thread_local uint32_t t_thread_word = 0;
}
uint32_t plat_thread_word() { return t_thread_word; }
void plat_set_thread_word(uint32_t word) { t_thread_word = word; }

// Fails, puts off or really starts the thread, as the test has set. A deferred start reports
// success although nothing has run yet; fake_run_deferred_threads runs it later.
bool plat_start_thread(void (*body)(void*), void* arg) {
    if (fake.threads_fail.load()) return false;
    if (!fake.real_threads.load()) {
        std::lock_guard<std::mutex> guard(fake.lock);
        fake.deferred_threads.push_back({body, arg});
        return true;
    }
    // Raised before the thread exists, so the count cannot read zero while a started body has yet
    // to run. The thread is detached and cannot be joined; the count falling again is the sign
    // that its body has returned.
    ++fake.live_threads;
    std::thread([body, arg] {
        body(arg);
        --fake.live_threads;
    }).detach();
    return true;
}

// Runs the bodies in the order they were started, on the caller's thread, and returns how many
// ran. A body that starts another thread adds it to the queue, and it runs in this same call.
int fake_run_deferred_threads() {
    int ran = 0;
    for (;;) {
        std::pair<void (*)(void*), void*> next;
        {
            std::lock_guard<std::mutex> guard(fake.lock);
            if (fake.deferred_threads.empty()) return ran;
            next = fake.deferred_threads.front();
            fake.deferred_threads.erase(fake.deferred_threads.begin());
        }
        // Called with the lock released, since the body may use platform functions that take
        // fake.lock, and a std::mutex cannot be taken twice by one thread.
        next.first(next.second);
        ++ran;
    }
}

// --- files ---
PlatFile plat_open_read(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    // A locked file refuses to open just as a missing one does.
    if (!fake.files.count(path) || fake.locked.count(path)) return kNoFile;
    std::lock_guard<std::mutex> g2(g_files_lock);
    PlatFile h = g_next_handle++;
    g_open[h] = {path, 0};
    return h;
}

uint32_t plat_read(PlatFile file, void* buffer, uint32_t size) {
    std::lock_guard<std::mutex> guard(fake.lock);
    std::lock_guard<std::mutex> g2(g_files_lock);
    auto it = g_open.find(file);
    if (it == g_open.end()) return 0;
    auto& data = fake.files[it->second.first];
    size_t pos = it->second.second;
    // Reads up to the end and no further: a 10-byte file read 4 bytes at a time gives 4, 4, 2 and
    // then 0. An unknown handle gives 0 too.
    size_t n = pos < data.size() ? std::min<size_t>(size, data.size() - pos) : 0;
    if (n) std::memcpy(buffer, data.data() + pos, n);
    it->second.second += n;
    return static_cast<uint32_t>(n);
}

void plat_close(PlatFile file) {
    std::lock_guard<std::mutex> g2(g_files_lock);
    g_open.erase(file);
}

bool plat_path_exists(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    // A locked name counts as present even without contents, while plat_file_opens answers false
    // for it.
    return fake.files.count(path) != 0 || fake.locked.count(path) != 0;
}

namespace {
// Folders are listed with their closing backslash: "C:\a\b.txt" is looked up as "C:\a\". The
// caller must hold fake.lock.
bool in_read_only_folder(const std::string& path) {
    return fake.read_only_folders.count(path.substr(0, path.rfind('\\') + 1)) != 0;
}
}  // namespace

bool plat_write_new_file(const char* path, const void* data, uint32_t size) {
    std::lock_guard<std::mutex> guard(fake.lock);
    // A refused write leaves any earlier contents as they were.
    if (fake.fail_writes || fake.locked.count(path) || in_read_only_folder(path)) return false;
    auto p = static_cast<const uint8_t*>(data);
    fake.files[path] = std::vector<uint8_t>(p, p + size);
    return true;
}

// Only locks and a missing source stop the move; when it is refused, both files stay as they were.
bool plat_replace_file(const char* from, const char* to) {
    std::lock_guard<std::mutex> guard(fake.lock);
    if (fake.locked.count(from) || fake.locked.count(to) || !fake.files.count(from)) return false;
    fake.files[to] = fake.files[from];
    fake.files.erase(from);
    return true;
}

void plat_delete_file(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    if (!fake.locked.count(path)) fake.files.erase(path);
}

// Only gives the answer: even for "made" no file is added, so a later check still finds the path
// free.
NewFileProbe plat_probe_new_file(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    if (fake.files.count(path) || fake.locked.count(path)) return NewFileProbe::exists;
    return in_read_only_folder(path) ? NewFileProbe::refused : NewFileProbe::made;
}

void plat_path_for_display(const char* path, char* out, uint32_t cap) {
    std::lock_guard<std::mutex> guard(fake.lock);
    copy_text(out, cap, (fake.display_prefix + path).c_str());
}

void plat_copy_file_if_missing(const char* from, const char* to) {
    std::lock_guard<std::mutex> guard(fake.lock);
    // A target already there keeps its own contents, and a missing source is passed over in
    // silence.
    if (fake.files.count(to) || !fake.files.count(from) || in_read_only_folder(to)) return;
    fake.files[to] = fake.files[from];
}

void plat_create_folder(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.folders_created.push_back(path);
}

bool plat_search_program(const char* file_name, char* out, uint32_t cap) {
    (void)file_name;
    std::lock_guard<std::mutex> guard(fake.lock);
    // The name asked for is not looked at: one configured path answers each search, and an empty
    // one means nothing was found.
    if (fake.program_path.empty()) return false;
    copy_text(out, cap, fake.program_path.c_str());
    return true;
}

bool plat_drive_is_removable(const char* root) {
    std::lock_guard<std::mutex> guard(fake.lock);
    // Keeps the root asked about, so a test can check how the program cut it from a path.
    fake.last_drive_root = root;
    return fake.removable;
}

bool plat_appdata_folder(char* out, uint32_t cap) {
    std::lock_guard<std::mutex> guard(fake.lock);
    if (fake.appdata.empty()) return false;
    copy_text(out, cap, fake.appdata.c_str());
    return true;
}

// Points into the fake's own string, so it holds good only until a test changes command_line.
const char* plat_command_line() { return fake.command_line.c_str(); }

bool plat_final_folder_path(const char* folder, char* out, uint32_t cap) {
    auto found = fake.final_paths.find(folder);
    // Refuses instead of cutting the path short: one of 10 characters needs a cap of 11 for its
    // closing zero.
    if (found == fake.final_paths.end() || found->second.size() + 1 > cap) return false;
    std::memcpy(out, found->second.c_str(), found->second.size() + 1);
    return true;
}

int plat_os_version(OsVersion* out) {
    *out = fake.os;
    return fake.os_kind;
}

bool plat_real_os_version(uint32_t* major, uint32_t* minor, uint32_t* build) {
    // When the version is unknown the three results are left untouched.
    if (!fake.real_os_known) return false;
    *major = fake.real_major;
    *minor = fake.real_minor;
    *build = fake.real_build;
    return true;
}

void plat_beep() {
    std::lock_guard<std::mutex> guard(fake.lock);
    ++fake.beeps;
}

void plat_warning_beep() {
    std::lock_guard<std::mutex> guard(fake.lock);
    ++fake.warning_beeps;
}

void plat_notice_beep() {
    std::lock_guard<std::mutex> guard(fake.lock);
    ++fake.notice_beeps;
}

// --- the main window's post ---
void plat_post_command(uint32_t id) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.posted.push_back(id);
}

void plat_invalidate_window(bool erase) {
    std::lock_guard<std::mutex> guard(fake.lock);
    ++fake.invalidations;
    if (erase) ++fake.erasing_invalidations;
}

void plat_invalidate_display(uint32_t, uint32_t, uint32_t, bool) {
    std::lock_guard<std::mutex> guard(fake.lock);
    ++fake.display_invalidations;
}

bool plat_random_bytes(uint32_t* out) {
    std::lock_guard<std::mutex> guard(fake.lock);
    // Counted even when no bytes can be given, so a test sees the failed attempts as well.
    ++fake.crypto_draws;
    if (!fake.crypto_available) return false;
    *out = fake.crypto_value;
    return true;
}

uint32_t plat_sound_position(uint32_t window) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_sound_position");
    return window ? fake.sound_position : 0;
}

void plat_invalidate_chess_bar(uint32_t, uint32_t) {
    std::lock_guard<std::mutex> guard(fake.lock);
    ++fake.invalidations;
}

void plat_play_wave(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    // Sounds, opened files and closed media windows go into one list as text, which lets a test
    // check their order among each other.
    fake.actions.push_back(std::string("wave ") + path);
}
void plat_shell_open(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.actions.push_back(std::string("open ") + path);
}
bool plat_shell_open_path(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    // Recorded before the answer is worked out, so a refused path is listed too.
    fake.actions.push_back(std::string("open path ") + path);
    return fake.shell_refuses.count(path) == 0;
}
// Both are posted to the main thread when called elsewhere, so any thread may call them.
void plat_media_play(const char* path, MediaOpened opened, uint32_t volume) {
    uint32_t window, end;
    {
        std::lock_guard<std::mutex> guard(fake.lock);
        fake.actions.push_back(std::string("media ") + path);
        fake.media_volumes.push_back(volume);
        window = ++fake.media_windows;
        end = fake.media_end;
    }
    // Called before this function returns but after the lock is released, so the callback may
    // itself use the platform, for example to close the window.
    opened(window, end);
}
void plat_media_close(uint32_t window) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.actions.push_back("close " + std::to_string(window));
}
void plat_list_folder(const char* pattern, bool (*on_name)(const char*, void*), void* context) {
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> guard(fake.lock);
        ++fake.listings;
        // The pattern is looked up as plain text, with no wildcard matching, so a test must list
        // the folder under exactly the pattern the program uses.
        auto it = fake.folders.find(pattern);
        if (it != fake.folders.end()) names = it->second;
    }
    // Works on a copy made under the lock, so the callback may call back in here; it ends the
    // listing by returning false.
    for (const std::string& n : names)
        if (!on_name(n.c_str(), context)) break;
}
bool plat_folder_stamp(const char* folder, uint64_t* stamp) {
    std::lock_guard<std::mutex> guard(fake.lock);
    auto it = fake.folder_stamps.find(folder);
    if (it == fake.folder_stamps.end()) return false;
    *stamp = it->second;
    return true;
}
bool plat_file_opens(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    return fake.files.count(path) != 0 && !fake.locked.count(path);
}

int64_t fake_utc_ms(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                    uint32_t second) {
    // The hour is widened first so that the sum is done in 64 bits. 01:02:03 adds ((60 + 2) * 60 +
    // 3) * 1000 = 3723000 ms to the start of the day.
    return days_from_civil(year, month, day) * kMsPerDay +
           ((int64_t{hour} * 60 + minute) * 60 + second) * 1000;
}

// Keeps a base of its own at tick 0, in milliseconds; it does not move the clock that
// fake_set_utc_now sets.
void fake_set_wall_clock(int64_t utc_ms) { fake.wall_base_ms = utc_ms - fake.tick.load(); }

// --- the wall clock, the record's writer and power ---
int64_t plat_utc_now_ms() { return fake.wall_base_ms.load() + fake.tick.load(); }

bool plat_local_time(int64_t utc_ms, LocalTime* out) {
    int64_t local = utc_ms + fake.zone_ms;
    // Times before the epoch are refused: division rounds towards zero there, and the day and the
    // rest would come out wrong.
    if (local < 0) return false;
    int64_t in_day = local % kMsPerDay;
    civil_from_days(local / kMsPerDay, &out->year, &out->month, &out->day);
    out->hour = static_cast<uint32_t>(in_day / 3600000);
    // 3723000 ms into the day is 62 whole minutes, which leaves minute 2 of hour 1.
    out->minute = static_cast<uint32_t>(in_day / 60000 % 60);
    return true;
}

void plat_format_time_of_day(const LocalTime& time, char* out, uint32_t cap) {
    // Built digit by digit in 24-hour form, so the text does not depend on the machine's regional
    // settings: hour 9, minute 5 gives "09:05".
    char text[8] = {static_cast<char>('0' + time.hour / 10 % 10),
                    static_cast<char>('0' + time.hour % 10), ':',
                    static_cast<char>('0' + time.minute / 10 % 10),
                    static_cast<char>('0' + time.minute % 10), 0};
    copy_text(out, cap, text);
}

namespace {
std::mutex g_writer_lock;
std::condition_variable g_writer_woken;
bool g_writer_pending = false;
}  // namespace

void plat_wait_record_writer() {
    std::unique_lock<std::mutex> guard(g_writer_lock);
    // Blocks with no time limit until a wake, and clears the flag as it takes it. Wakes sent while
    // the writer is busy merge into one, so the writer must look for all its work each time.
    g_writer_woken.wait(guard, [] { return std::exchange(g_writer_pending, false); });
}

void plat_wake_record_writer() {
    ++fake.record_writer_wakes;
    {
        // The flag is set under the lock and stays set if no writer is waiting yet, so a wake sent
        // early is not lost.
        std::lock_guard<std::mutex> guard(g_writer_lock);
        g_writer_pending = true;
    }
    g_writer_woken.notify_all();
}

bool plat_arm_wake_timer(int64_t utc_ms) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_arm_wake_timer");
    // The time is recorded even when the timer is set to refuse, so a test can see that the
    // program tried.
    fake.wake_timer_arms.push_back(utc_ms);
    return !fake.wake_timer_refuses;
}

void plat_cancel_wake_timer() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_cancel_wake_timer");
    ++fake.wake_timer_cancels;
}

bool plat_wake_timer_fired() {
    std::lock_guard<std::mutex> guard(fake.lock);
    return fake.wake_timer_fired;
}

void plat_keep_awake(bool awake) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_keep_awake");
    // Repeated calls with the same value are listed too, so a test can check that the program asks
    // only on a change.
    fake.keep_awake_calls.push_back(awake);
}

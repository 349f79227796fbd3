// The fake platform the unit tests link instead of the Win32 one: a clock the test sets, a
// queue of posted commands, time boxes, in-memory files and recorded effects.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/message_box.h"
#include "platform/platform.h"

struct FakeControl {
    bool visible = true;
    bool enabled = true;
    int x = 0, y = 0, width = 0, height = 0;
    int moves = 0;
};

// What the fake posts for the "state changed" message; no command has this id.
constexpr uint32_t kFakeStateChanged = 0x10000;

struct FakePlatform {
    std::atomic<uint32_t> tick{100000};
    // true: reading the clock lets other threads run first, which widens every window between
    // a thread's read of shared state and its write.
    std::atomic<bool> tick_yields{false};
    std::atomic<uint32_t> sleep_advances{1};   // 1: plat_sleep advances the clock by its length
    std::atomic<uint32_t> slept_ms{0};
    std::atomic<int> alarm_turn_waits{0}, alarm_turn_wakes{0}, alarm_turn_timeouts{0};
    // true: a waiting alarm sleeps until it is woken, however long (no timeout to rescue it)
    std::atomic<bool> turn_waits_block{false};
    // The counting thread's wake: how many came, and whether one waits to end the next wait.
    std::atomic<int> counting_wakes{0};
    std::atomic<bool> counting_wake_pending{false};
    // A wait for a wake alone (kWaitForever) blocks until a wake: how many began, and whether
    // one blocks now.
    std::atomic<int> counting_waits_forever{0};
    std::atomic<bool> counting_blocked{false};

    // Threads the program starts: kept for the test to run (the default), or really started.
    std::atomic<bool> real_threads{false};
    std::atomic<int> live_threads{0};
    std::atomic<bool> threads_fail{false};  // no thread can be started
    std::atomic<int> ticks_out_of_memory{0}; // the next that many clock reads throw bad_alloc

    // The wall clock moves with the tick: UTC is utc_at_tick_zero + tick (ms since 1601). A
    // test sets the system's clock by changing utc_at_tick_zero, and the zone it follows.
    std::atomic<uint64_t> utc_at_tick_zero{0};
    ClockZone zone{};

    std::thread::id main_thread;  // the thread that reset the fake
    std::mutex lock;  // guards everything below
    std::vector<std::string> off_main_thread_calls;  // window operations called elsewhere
    std::vector<std::pair<void (*)(void*), void*>> deferred_threads;
    std::deque<uint32_t> posted;
    std::map<uint32_t, uint32_t> time_boxes;
    std::string start_caption;
    std::string title = "Kobu";
    std::string tray_tip;  // the last tip set on the tray icon
    std::map<uint32_t, FakeControl> controls;
    uint32_t client_width = 155, client_height = 120;
    int invalidations = 0, erasing_invalidations = 0, display_invalidations = 0;
    std::vector<uint32_t> view_invalidations;  // the views of each plat_invalidate_views, as bits
    int notice_beeps = 0;  // MB_ICONASTERISK
    int warning_beeps = 0;
    int beeps = 0, minimised = 0, bitmap_drops = 0, on_top_applied = 0;
    std::vector<bool> system_menu_builds;  // running flag of every rebuild
    std::vector<std::pair<uint32_t, uint32_t>> accessible_events;  // event, child
    bool has_main_window = true;
    bool state_posts_fail = false;  // the main window's queue is full
    uint32_t placement[11] = {44, 0, 1, 0, 0, 0, 0, 10, 20, 165, 140};

    std::vector<std::pair<uint32_t, uint32_t>> window_sizes;
    std::vector<std::string> opened;  // dialogs and window commands, in order

    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> folders_created;
    bool fail_writes = false;
    // Paths that exist but can be neither opened, written, replaced nor deleted: a folder of
    // that name, or a file another program holds without sharing.
    std::set<std::string> locked;
    // Folders (ending in a backslash) in which nothing can be made: a read-only share.
    std::set<std::string> read_only_folders;
    std::string program_path = "C:\\Kobu\\Kobu.exe";
    bool removable = false;
    std::string last_drive_root;  // what plat_drive_is_removable was last asked
    std::string appdata = "C:\\Users\\me\\AppData\\Roaming";
    std::string command_line = "\"C:\\Kobu\\Kobu.exe\"";
    std::map<std::string, std::string> final_paths;
    uint32_t thumb_updates = 0;  // plat_update_thumb_buttons calls  // folder -> what the system resolves it to

    uint32_t sound_position = 0;
    std::vector<std::string> actions;  // waves played, files opened, media windows
    std::set<std::string> shell_refuses;  // paths of Kobu's own that the shell cannot open
    // A path shown to the user comes out as this prefix and the path.
    std::string display_prefix;
    uint32_t media_end = 0, media_windows = 0;
    std::vector<uint32_t> media_volumes;  // the volume (1000 full) each media window opened at
    std::map<std::string, std::vector<std::string>> folders;  // pattern -> names listed
    int listings = 0;
    std::map<std::string, uint64_t> folder_stamps;  // folder -> its stamp; none: unreadable
    bool crypto_available = true;
    uint32_t crypto_value = 0;
    int crypto_draws = 0;
    std::function<void()> on_sleep;  // runs inside every plat_sleep (e.g. to pump commands)

    OsVersion os{};
    int os_kind = 2;
    bool real_os_known = false;  // what RtlGetVersion gives, where the system has it
    uint32_t real_major = 0, real_minor = 0, real_build = 0;

    // The desktop: taskbar calls ("state 2", "value 40"), flashes (on or off), notifications.
    std::vector<std::string> taskbar;
    std::vector<bool> flashes;
    std::vector<std::pair<std::string, std::string>> notifications;  // title, text
    std::atomic<bool> kobu_in_front{true};
    int keyboard_taken_back = 0;

    // The display font's widths: by default each character a whole number of pixels, a share of
    // the cell height (in hundredths, fake_glyph_width), near a common sans face's: digits half the cell, ':' a
    // quarter, '4' the widest digit and '1' the narrowest.
    std::function<uint32_t(const char* face, uint32_t cell_height, const char* text)> text_width;
    int text_measures = 0;

    // The wall clock moves with the tick: wall_base_ms + tick. Local time is UTC moved by zone_ms.
    std::atomic<int64_t> wall_base_ms{0};
    int64_t zone_ms = 0;
    // Power: every moment the wake timer was armed for, its cancels, every request to stay awake.
    std::vector<int64_t> wake_timer_arms;
    int wake_timer_cancels = 0;
    bool wake_timer_refuses = false;
    bool wake_timer_fired = false;
    std::vector<bool> keep_awake_calls;
    std::atomic<int> record_writer_wakes{0};

    std::vector<MessageRequest> messages;  // every request shown, as it was shown
    std::deque<std::string> message_texts;  // what the recorded requests' lines point to
    std::vector<bool> message_owned;
    std::function<uint32_t(const MessageRequest&)> answer;  // default: OK (1)
};

extern FakePlatform fake;

// Every window operation notes a call from any thread but the main one. Any thread may add to
// the list, so the caller passes its guard of fake.lock to show that it holds it.
inline void window_call(const std::lock_guard<std::mutex>&, const char* name) {
    if (std::this_thread::get_id() == fake.main_thread) return;
    fake.off_main_thread_calls.push_back(name);
}

// Puts the fake and the program's state back to a fresh start.
void fake_reset();
// Removes and returns the posted commands in order.
std::vector<uint32_t> fake_take_posted();
void fake_set_file(const std::string& path, const std::string& bytes);
std::string fake_file(const std::string& path);
bool fake_has_file(const std::string& path);
// Runs the threads the program asked for, one after the other, on the calling thread.
int fake_run_deferred_threads();
uint32_t fake_glyph_width(char c);
// Shows the changes noted so far, as the main window does with its "state changed" message, and
// leaves the posted commands queued.
void fake_show_changes();
// Removes and returns the posted commands in order, showing the changes posted among them.
std::vector<uint32_t> fake_take_commands();
void fake_set_time_boxes(uint32_t days, uint32_t hours, uint32_t minutes, uint32_t seconds);
// The wall clock's moment in UTC, as milliseconds since 1601.
int64_t fake_utc_ms(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                    uint32_t second = 0);
// Makes the wall clock read that moment now.
void fake_set_wall_clock(int64_t utc_ms);
// Sets the wall clock so that UTC now is `utc` (ms since 1601), the tick staying as it is.
void fake_set_utc_now(uint64_t utc);

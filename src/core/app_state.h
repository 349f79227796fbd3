// The run-time words that several subsystems share. None comes from the settings file.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/settings_block.h"

using Word = std::atomic<uint32_t>;

// Guards one view's text and weight; held only while composing or copying them.
class TextLock {
public:
    void lock();
    void unlock() { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

// Holds a TextLock for a scope: the win32 thread model has no std::mutex.
class TextLockScope {
public:
    explicit TextLockScope(TextLock& lock) : lock_(lock) { lock_.lock(); }
    ~TextLockScope() { lock_.unlock(); }
    TextLockScope(const TextLockScope&) = delete;
    TextLockScope& operator=(const TextLockScope&) = delete;

private:
    TextLock& lock_;
};

constexpr uint32_t kNoView = 99;
constexpr uint32_t kStartRequestTaken = 2;
constexpr uint32_t kTimeTextSize = 64;
// A folder of Kobu's own in UTF-8: up to MAX_PATH UTF-16 characters take up to three bytes each.
constexpr uint32_t kFolderSize = 800;
// Such a folder with the name of one of Kobu's files.
constexpr uint32_t kFolderPathSize = kFolderSize + 32;

struct AppState {
    Word transparency_supported{0};
    char program_folder[kFolderSize] = {};
    char data_folder[kFolderSize] = {};

    char* word_sounds = nullptr;   // entries of 300 bytes: name at 0, file at 30
    char* word_texts = nullptr;    // entries of 200 bytes
    uint32_t word_sound_count = 0;
    uint32_t word_text_count = 0;

    uint32_t cmdline_time_up_text = 0;
    char saved_time_up_text[kPathSize] = {};

    // The command line's request for view 0, and the signal that it is complete (1) and that
    // the counting thread has taken it (kStartRequestTaken).
    Word startup_request{0};
    Word startup_request_ready{0};

    Word current_view{0};
    Word view_state[kViewCount] = {};
    Word view_start[kViewCount] = {};
    Word view_offset[kViewCount] = {};
    Word view_total[kViewCount] = {};
    Word any_view_active{0};

    Word alarm_view{kNoView};
    Word step_interval{0};
    Word alarm_thread_busy{0};
    Word alarm_waiting[kViewCount] = {};  // an alarm thread of the view waits for its turn
    Word alarms_begun[kViewCount] = {};   // counts each alarm of the view as it begins

    Word chess_mode{0};
    Word chess_turn{0};
    Word chess_delay_end{0};
    Word random_mode{0};

    Word action_kind_now{0};
    char action_file_now[kPathSize] = {};
    TextLock action_lock;
    // Guards the alarm's texts and files in the settings (time-up texts, alarm files and
    // kinds, the players' names) between their writers and an alarm taking its copy.
    TextLock alarm_text_lock;
    Word sound_window{0};   // non-zero while the hidden media window exists
    Word sound_end{0};

    TextLock view_lock[kViewCount];  // see ViewGuard

    char time_text[kViewCount][kTimeTextSize] = {};
    Word text_weight[kViewCount] = {};
    TextLock text_lock[kViewCount];
    Word views_changed{0};  // bit v: view v's text changed since a pass last invalidated it
    Word display_top{0};
    Word display_width{0};
    Word display_height{0};

    // What the main thread last showed, so that a pass that changes nothing shows nothing,
    // and the changes that worker threads have noted for it.
    Word caption_shown{0};      // 0 not yet, 1 "Start", 2 "Stop"
    Word menu_shown{0};         // 0 not yet, 1 offers Start, 2 offers Stop
    Word ui_pending{0};         // ui_change bits
    Word ui_posted{0};          // a "state changed" message is on its way

    Word window_mode{0};  // 0 normal, 5 minimised to the taskbar, 10 in the tray
    Word closing{0};         // the closing sequence has begun (see closing.h)
    Word session_ending{0};  // ... because Windows ends the session
    Word options_open{0};
    Word about_open{0};
    Word modal_open{0};  // how many modal windows are open, on any thread
    Word file_chooser_open{0};
    Word options_view{0};
};

extern AppState g_app;

struct AlarmTextGuard {
    AlarmTextGuard() { g_app.alarm_text_lock.lock(); }
    ~AlarmTextGuard() { g_app.alarm_text_lock.unlock(); }
    AlarmTextGuard(const AlarmTextGuard&) = delete;
    AlarmTextGuard& operator=(const AlarmTextGuard&) = delete;
};

// Held by every operation that reads a view's run words (state, start, offset, total) and
// then writes them, so that a Stop on the main thread never interleaves with the counting
// thread's tick or an alarm's steps. The thread that holds it may take it again (one operation
// calls another); it is never held while a window is called or a thread waits.
class ViewGuard {
public:
    explicit ViewGuard(uint32_t v);
    ~ViewGuard() { release(); }
    // Lets go before the end of the scope, where what follows calls a window or waits.
    void release();
    ViewGuard(const ViewGuard&) = delete;
    ViewGuard& operator=(const ViewGuard&) = delete;

private:
    uint32_t v_;
    bool taken_ = false;
};

// Zeroes the settings and puts every run-time word back to its start value (tests use it).
void reset_app_state();

uint32_t current_view_state();
// Invalidates the display area where the last layout put it.
void invalidate_display(bool erase);
// Notes that view v's text changed, so that the next counting pass repaints that view.
void note_view_changed(uint32_t v);
// The same for every view: a text of a new shape may change the font height the views share.
void note_all_views_changed();
// Invalidates the rectangles of the views noted since the last call, once each.
void invalidate_changed_views();
void set_view_state(uint32_t view, uint32_t value);
// No view's alarm is signalled any more; an alarm waiting for its turn looks again.
void release_alarm_view();

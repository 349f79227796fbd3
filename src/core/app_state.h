// The run-time words that several subsystems share. None comes from the settings file.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/settings_block.h"
#include "platform/system.h"

using AtomicWord = std::atomic<uint32_t>;

constexpr uint32_t kNoView = 99;
// What the Start/Stop caption and the system menu's entry offer (caption_shown, menu_shown).
constexpr uint32_t kOffersStart = 1, kOffersStop = 2;
constexpr uint32_t kStartRequestTaken = 2;
constexpr uint32_t kTimeTextSize = 64;
constexpr uint32_t kSequenceSteps = 16;
// A folder of Kobu's own in UTF-8: up to MAX_PATH UTF-16 characters take up to three bytes each.
constexpr uint32_t kFolderSize = 800;
// Such a folder with the name of one of Kobu's files.
constexpr uint32_t kFolderPathSize = kFolderSize + 32;

struct AppState {
    AtomicWord transparency_supported{0};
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
    AtomicWord startup_request{0};
    AtomicWord startup_request_ready{0};

    AtomicWord current_view{0};
    AtomicWord view_state[kViewCount] = {};
    // One word, so that a reader never sees half a Start: the tick a running view counts from,
    // or the time a stopped view has counted (flip_view_mark turns one into the other).
    AtomicWord view_mark[kViewCount] = {};
    AtomicWord view_offset[kViewCount] = {};
    AtomicWord view_total[kViewCount] = {};
    AtomicWord any_view_active{0};
    // Counts on past its end ("+0:12"), also once stopped, until its time is loaded again.
    AtomicWord view_over[kViewCount] = {};
    // A +1 minute on a stopped view loaded it: the next Start keeps that time.
    AtomicWord view_loaded[kViewCount] = {};
    AtomicWord warn_stage[kViewCount] = {};  // the warning minutes ahead: see warn_ahead_step
    // A count to a time of day, while the view counts towards it: the time it ends at as
    // seconds after midnight plus one (0: none). The local and UTC moments of its end are
    // read and written only under the view's lock.
    AtomicWord until_time[kViewCount] = {};
    uint64_t until_local[kViewCount] = {};
    uint64_t until_utc[kViewCount] = {};
    // The command line's time of day for view 0, for start-up's start of it (0: none).
    uint32_t startup_until_time = 0;
    uint64_t startup_until_local = 0;
    uint64_t startup_until_utc = 0;
    // Bit v: view v stands at the time it was last loaded with, not run since.
    AtomicWord views_fresh{0};
    // Bit v: the user changed a time box since view v was last loaded.
    AtomicWord boxes_edited{0};

    AtomicWord alarm_view{kNoView};
    AtomicWord step_interval{0};
    AtomicWord alarm_thread_busy{0};
    AtomicWord alarm_waiting[kViewCount] = {};  // an alarm thread of the view waits for its turn
    AtomicWord alarms_begun[kViewCount] = {};   // counts each alarm of the view as it begins
    // A command snoozed the view during its alarm: the open alarm window closes and its
    // restart mode is not applied.
    AtomicWord alarm_snoozed[kViewCount] = {};
    AtomicWord alarm_thread_view{kNoView};  // the view whose alarm thread has its turn

    // The running sequence of timers: its steps as it began and the step that runs.
    AtomicWord sequence_running{0};
    AtomicWord sequence_step{0};
    AtomicWord sequence_count{0};
    AtomicWord sequence_repeat{0};
    AtomicWord sequence_views[kSequenceSteps] = {};
    AtomicWord sequence_alarm[kViewCount] = {};  // a step's end waits for its alarm to begin
    AtomicWord sequence_alarm_now{0};            // v + 1 while the alarm of a step's end is signalled
    PlatLock sequence_lock;

    AtomicWord chess_mode{0};
    AtomicWord chess_turn{0};
    AtomicWord chess_delay_end{0};
    AtomicWord random_mode{0};

    AtomicWord action_kind_now{0};
    AtomicWord action_volume_now{100};  // percent
    char action_file_now[kPathSize] = {};
    PlatLock action_lock;
    // Guards the alarm's texts and files in the settings (time-up texts, alarm files and
    // kinds, the players' names) between their writers and an alarm taking its copy.
    PlatLock alarm_text_lock;
    AtomicWord sound_window{0};   // non-zero while the hidden media window exists
    AtomicWord sound_end{0};

    PlatLock view_lock[kViewCount];  // see ViewGuard

    char time_text[kViewCount][kTimeTextSize] = {};
    AtomicWord text_weight[kViewCount] = {};
    PlatLock text_lock[kViewCount];  // a view's text and weight, while composing or copying
    AtomicWord views_changed{0};  // bit v: view v's text changed since a pass last invalidated it
    AtomicWord display_top{0};
    AtomicWord display_width{0};
    AtomicWord display_height{0};

    // What the main thread last showed, so that a pass that changes nothing shows nothing,
    // and the changes that worker threads have noted for it.
    AtomicWord caption_shown{0};      // 0 not yet, then kOffersStart or kOffersStop
    AtomicWord title_view_shown{kNoView};  // the title view when the views last changed state
    AtomicWord menu_shown{0};         // the same for the system menu's entry
    AtomicWord ui_pending{0};         // ui_change and main_task bits
    AtomicWord ui_posted{0};          // a "state changed" message is on its way

    AtomicWord window_mode{0};  // 0 normal, 5 minimised to the taskbar, 10 in the tray
    AtomicWord closing{0};         // the closing sequence has begun (see closing.h)
    AtomicWord session_ending{0};  // ... because Windows ends the session
    AtomicWord options_open{0};
    AtomicWord about_open{0};
    AtomicWord modal_open{0};  // how many modal windows are open, on any thread
    AtomicWord file_chooser_open{0};
    AtomicWord options_view{0};
};

extern AppState g_app;

struct AlarmTextGuard {
    AlarmTextGuard() { g_app.alarm_text_lock.lock(); }
    ~AlarmTextGuard() { g_app.alarm_text_lock.unlock(); }
    AlarmTextGuard(const AlarmTextGuard&) = delete;
    AlarmTextGuard& operator=(const AlarmTextGuard&) = delete;
};

// Held by every operation that reads a view's run words (state, mark, offset, total) and
// then writes them, so that a Stop on the main thread never interleaves with the counting
// thread's tick or an alarm's steps. The thread that holds it may take it again (one operation
// calls another: Start/Stop, Reset and the alarm's steps flip a view's mark under the guard they
// hold); it is never held while a window is called or a thread waits.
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
// Invalidates the rectangles of the views noted since the last call, once each, through what
// the main window registered (only it knows where the views are).
void invalidate_changed_views();
void set_view_invalidator(void (*invalidate)(uint32_t views));
void set_view_state(uint32_t view, uint32_t value);
// No view's alarm is signalled any more; an alarm waiting for its turn looks again.
void release_alarm_view();

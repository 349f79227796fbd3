// The fake of the main window's side of the seam, and the reset that puts the whole fake and the
// program's state back to a fresh start.
#include <algorithm>
#include <iterator>
#include <thread>

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/settings_file.h"
#include "core/state_changes.h"
#include "engine/views.h"
#include "fake/platform_fake.h"
#include "ui/accessible.h"
#include "ui/state_changes.h"
#include "ui/view_fonts.h"
#include "core/closing.h"
#include "engine/power.h"
#include "engine/run_keeping.h"

// Stands in for the main window by keeping records: most functions here lock fake.lock, pass the
// guard to window_call, then store a value, raise a counter or append to a list a test can read.
// State changes travel through fake.posted: plat_post_state_changed queues a marker, and
// fake_show_changes or fake_take_commands later takes it out and applies the changes. Calls to
// time_box_edited, apply_state_changes and a test's own hooks come after the lock is released,
// since std::mutex is not recursive. A test needs fake_reset first, because it sets the main
// thread that window_call compares with.
void fake_reset() {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.tick = 100000;
    fake.tick_yields = false;
    fake.sleep_advances = 1;
    fake.slept_ms = 0;
    fake.alarm_turn_waits = 0;
    fake.alarm_turn_wakes = 0;
    fake.alarm_turn_timeouts = 0;
    fake.turn_waits_block = false;
    fake.counting_wakes = 0;
    fake.counting_wake_pending = false;
    fake.counting_blocked = false;
    fake.counting_waits_forever = 0;
    fake.view_invalidations.clear();
    fake.posted.clear();
    // Threads still held back are dropped without being run; a test that wants their work done
    // calls fake_run_deferred_threads before the reset.
    fake.deferred_threads.clear();
    fake.real_threads = false;
    // Assigning the whole map also removes entries for other ids, which plat_get_time_box and
    // plat_set_time_box can add.
    fake.time_boxes = {{1005, 0}, {1001, 0}, {1002, 0}, {1003, 0}};
    fake.start_caption.clear();
    fake.title = "Kobu";
    fake.controls.clear();
    fake.client_width = 155;
    fake.client_height = 120;
    fake.invalidations = fake.erasing_invalidations = fake.display_invalidations = 0;
    fake.beeps = fake.minimised = fake.bitmap_drops = fake.on_top_applied = 0;
    fake.system_menu_builds.clear();
    fake.accessible_events.clear();
    fake.has_main_window = true;
    fake.state_posts_fail = false;
    {
        // The last four numbers fit the client size set above: 165 - 10 = 155 and 140 - 20 = 120.
        // Change them together if a test relies on both.
        static constexpr uint32_t kPlacement[11] = {44, 0, 1, 0, 0, 0, 0, 10, 20, 165, 140};
        std::copy(std::begin(kPlacement), std::end(kPlacement), fake.placement);
    }
    fake.window_sizes.clear();
    fake.opened.clear();
    fake.files.clear();
    fake.folders_created.clear();
    fake.fail_writes = false;
    fake.locked.clear();
    fake.read_only_folders.clear();
    fake.display_prefix.clear();
    fake.threads_fail = false;
    fake.program_path = "C:\\Kobu\\Kobu.exe";
    fake.removable = false;
    fake.last_drive_root.clear();
    fake.appdata = "C:\\Users\\me\\AppData\\Roaming";
    fake.command_line = "\"C:\\Kobu\\Kobu.exe\"";
    fake.os = OsVersion{};
    fake.os_kind = 2;
    fake.real_os_known = false;
    fake.real_major = fake.real_minor = fake.real_build = 0;
    fake.taskbar.clear();
    fake.flashes.clear();
    fake.notifications.clear();
    fake.kobu_in_front = true;
    fake.keyboard_taken_back = 0;
    fake.messages.clear();
    fake.message_texts.clear();
    fake.message_owned.clear();
    // An empty function here makes plat_show_message answer 1.
    fake.answer = nullptr;
    fake.crypto_available = true;
    fake.sound_position = 0;
    fake.actions.clear();
    fake.media_end = fake.media_windows = 0;
    fake.folders.clear();
    fake.listings = 0;
    fake.notice_beeps = 0;
    fake.warning_beeps = 0;
    fake.media_volumes.clear();
    fake.folder_stamps.clear();
    fake.ticks_out_of_memory = 0;
    fake.crypto_value = 0;
    fake.crypto_draws = 0;
    fake.on_sleep = nullptr;
    // Whichever thread calls the reset becomes the main one, so window operations from any other
    // thread are noted from here on.
    fake.main_thread = std::this_thread::get_id();
    fake.off_main_thread_calls.clear();
    fake.text_width = nullptr;
    fake.text_measures = 0;
    fake.zone_ms = 0;
    fake.utc_at_tick_zero = 0;
    fake.zone = ClockZone{};
    fake.wake_timer_arms.clear();
    fake.wake_timer_cancels = 0;
    fake.wake_timer_refuses = false;
    fake.wake_timer_fired = false;
    fake.keep_awake_calls.clear();
    fake.record_writer_wakes = 0;
    // The wall clock reads wall_base_ms + tick, so taking off the tick of 100000 set at the top
    // makes it read exactly 14:00:00 on 4 January 2027. The tick must therefore be reset before
    // this line.
    fake.wall_base_ms = fake_utc_ms(2027, 1, 4, 14, 0) - fake.tick.load();
    // The guard is still held through the calls from here to the end, so none of them may reach a
    // function that locks fake.lock: the thread would lock a mutex it already owns.
    forget_run_keeping();
    forget_power_state();
    set_closing_step(nullptr);
    forget_fitted_heights();
    reset_app_state();
    forget_screen_readers();
    install_state_changes();
    set_message_window(plat_show_message);
    set_before_save(normalise_time_boxes);
    forget_settings_file_state();
}

// Takes out only the first marker. With 7, 0x10000, 9 queued, the changes are applied once and 7,
// 9 stay in their order; with no marker queued, nothing happens.
void fake_show_changes() {
    bool posted;
    {
        std::lock_guard<std::mutex> guard(fake.lock);
        auto it = std::find(fake.posted.begin(), fake.posted.end(), kFakeStateChanged);
        posted = it != fake.posted.end();
        if (posted) fake.posted.erase(it);
    }
    // Runs after the guard's scope has ended, so that applying the changes can call plat_
    // functions that take the same lock.
    if (posted) apply_state_changes();
}

std::vector<uint32_t> fake_take_commands() {
    std::vector<uint32_t> ids;
    // Applying changes can post further commands or markers, so the queue is taken again until it
    // comes back empty. Each batch is a separate copy, which leaves the loop unaffected by posts
    // made meanwhile.
    for (auto batch = fake_take_posted(); !batch.empty(); batch = fake_take_posted())
        for (uint32_t id : batch) {
            if (id == kFakeStateChanged) apply_state_changes();
            else ids.push_back(id);
        }
    return ids;
}

void fake_set_time_boxes(uint32_t days, uint32_t hours, uint32_t minutes, uint32_t seconds) {
    {
        // Writes the map directly instead of calling plat_set_time_box, so all four boxes hold
        // their new values before the program hears of the first edit, and no window operation is
        // noted.
        std::lock_guard<std::mutex> guard(fake.lock);
        fake.time_boxes[1005] = days;
        fake.time_boxes[1001] = hours;
        fake.time_boxes[1002] = minutes;
        fake.time_boxes[1003] = seconds;
    }
    // As the main window tells of what the user typed.
    time_box_edited(time_box::kDays, days);
    time_box_edited(time_box::kHours, hours);
    time_box_edited(time_box::kMinutes, minutes);
    time_box_edited(time_box::kSeconds, seconds);
}

// --- the main window ---

bool plat_has_main_window() { return fake.has_main_window; }
// Before the first fake_reset, main_thread is a default id, which equals no running thread, so the
// answer is false everywhere.
bool plat_on_main_thread() { return std::this_thread::get_id() == fake.main_thread; }

// Does not call window_call, so any thread may post without being noted. Markers are not merged:
// two calls queue two. When posting is set to fail, nothing is queued and the caller gets false.
bool plat_post_state_changed() {
    std::lock_guard<std::mutex> guard(fake.lock);
    if (fake.state_posts_fail) return false;
    fake.posted.push_back(kFakeStateChanged);
    return true;
}

void plat_invalidate_views(uint32_t views) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.view_invalidations.push_back(views);
}

// Looking up an id that has no entry adds one holding 0, so an unknown box reads as 0.
uint32_t plat_get_time_box(uint32_t id) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_get_time_box");
    return fake.time_boxes[id];
}

void plat_set_time_box(uint32_t id, uint32_t value) {
    {
        // This guard must end before the loop below, because time_box_edited runs program code
        // that may read or set a box again. An id that matches no time box is still stored, but no
        // edit is reported for it.
        std::lock_guard<std::mutex> guard(fake.lock);
        window_call(guard, "plat_set_time_box");
        fake.time_boxes[id] = value;
    }
    // The box tells the main window of its new text at once, as an edit control does.
    for (uint32_t box = 0; box < time_box::kCount; ++box)
        if (time_box_control(box) == id) time_box_edited(box, value);
}

void plat_set_start_caption(const char* text) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_set_start_caption");
    // The characters are copied into the string, so the caller's buffer may go afterwards; text
    // must not be null.
    fake.start_caption = text;
}

void plat_accessible_event(uint32_t event, uint32_t child) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_accessible_event");
    fake.accessible_events.emplace_back(event, child);
}

void plat_set_title(const char* text) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_set_title");
    fake.title = text;
}

void plat_minimise_main_window() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_minimise_main_window");
    ++fake.minimised;
}

void plat_rebuild_system_menu(bool running) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_rebuild_system_menu");
    // Every call adds an entry, even when the flag is the same as last time, so the list's length
    // is the number of rebuilds.
    fake.system_menu_builds.push_back(running);
}

void plat_client_size(uint32_t* width, uint32_t* height) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_client_size");
    *width = fake.client_width;
    *height = fake.client_height;
}

void plat_show_control(uint32_t id, bool visible) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_show_control");
    // The first use of an id creates its FakeControl, visible and enabled by default, so a control
    // that was only moved still counts as both.
    fake.controls[id].visible = visible;
}

void plat_move_control(uint32_t id, int x, int y, int width, int height) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_move_control");
    FakeControl& c = fake.controls[id];
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    // Counts calls, not changes: moving a control to the place it already has raises it too.
    ++c.moves;
}

void plat_enable_control(uint32_t id, bool enabled) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_enable_control");
    fake.controls[id].enabled = enabled;
}

void plat_drop_display_bitmaps() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_drop_display_bitmaps");
    ++fake.bitmap_drops;
}

void plat_set_taskbar_state(uint32_t state) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_set_taskbar_state");
    // States and values share one list, so their order relative to each other is kept, as in
    // "state 2" followed by "value 40".
    fake.taskbar.push_back("state " + std::to_string(state));
}

void plat_set_taskbar_value(uint32_t percent) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_set_taskbar_value");
    fake.taskbar.push_back("value " + std::to_string(percent));
}

void plat_flash_taskbar_button(bool on) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_flash_taskbar_button");
    fake.flashes.push_back(on);
}

void plat_set_tray_tip(const char* text) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_set_tray_tip");
    // Only the latest tip is kept, unlike the notifications below, which are all kept in order.
    fake.tray_tip = text;
}

void plat_tray_notification(const char* title, const char* text) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_tray_notification");
    fake.notifications.emplace_back(title, text);
}

// The flag is atomic, so it is read without the lock, and a call from another thread is not noted.
bool plat_kobu_in_front() { return fake.kobu_in_front.load(); }

void plat_take_keyboard_back() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_take_keyboard_back");
    ++fake.keyboard_taken_back;
}

uint32_t fake_glyph_width(char c) {
    switch (c) {
    case '1': return 36;
    case '4': return 51;
    case ':': return 25;
    default: return 50;
    }
}

uint32_t plat_text_width(const char* face, uint32_t cell_height, const char* text) {
    std::function<uint32_t(const char*, uint32_t, const char*)> measure;
    {
        std::lock_guard<std::mutex> guard(fake.lock);
        window_call(guard, "plat_text_width");
        ++fake.text_measures;
        // The function is copied under the lock and called after it is released, so a test's
        // measure can itself use the fake's locking functions.
        measure = fake.text_width;
    }
    if (measure) return measure(face, cell_height, text);
    // Whole pixels per character, as a font's advance widths are.
    uint32_t width = 0;
    // Adding 50 before dividing by 100 rounds each character to the nearest pixel. At a cell
    // height of 24, '1' gives (36 * 24 + 50) / 100 = 9, ':' gives 6 and '4' gives 12, so "1:4" is
    // 27 wide. The product is 64-bit, so a large height cannot overflow it.
    for (const char* c = text; *c; ++c)
        width += static_cast<uint32_t>((uint64_t{fake_glyph_width(*c)} * cell_height + 50) / 100);
    return width;
}

void plat_apply_on_top(bool) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_apply_on_top");
    ++fake.on_top_applied;
}

uint32_t plat_show_message(MessageRequest& request, bool owned_by_main_window) {
    std::function<uint32_t(const MessageRequest&)> answer;
    {
        std::lock_guard<std::mutex> guard(fake.lock);
        // The record keeps its own copies: the caller's texts may be gone once it returns.
        MessageRequest kept = request;
        // A deque's emplace_back leaves existing elements where they are, so the pointers in
        // earlier records stay good. In a vector, growth would move the strings and leave those
        // pointers dangling. Lines that are null stay null.
        for (const char** line : {&kept.msg_line1, &kept.msg_line2, &kept.msg_line3,
                                  &kept.msg_line4})
            if (*line) *line = fake.message_texts.emplace_back(*line).c_str();
        fake.messages.push_back(kept);
        // Recorded as owned only if the caller asked for it and a main window exists.
        fake.message_owned.push_back(owned_by_main_window && fake.has_main_window);
        answer = fake.answer;
    }
    // The test's answer gets the caller's own request, not the kept copy, and runs without the
    // lock, so it may call plat_ functions or even show another message.
    return answer ? answer(request) : 1;
}

bool plat_get_window_placement(uint32_t placement[11]) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_get_window_placement");
    // With no main window the caller's array is left untouched; otherwise it must have room for 11
    // values.
    if (!fake.has_main_window) return false;
    for (int i = 0; i < 11; ++i) placement[i] = fake.placement[i];
    return true;
}

void plat_show_normal_and_size(uint32_t width, uint32_t height) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_show_normal_and_size");
    // Only the request is recorded. client_width and client_height do not change, so
    // plat_client_size goes on reporting the size the test set.
    fake.window_sizes.push_back({width, height});
}
void plat_destroy_main_window() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_destroy_main_window");
    // Leaves has_main_window as it was, so later calls still find a window unless the test clears
    // the flag. The entry joins the same list as the dialogs below, which shows whether the window
    // went before or after them.
    fake.opened.push_back("destroy");
}
void plat_open_options() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_open_options");
    // No dialog runs: the call returns at once, so a test has to make any change the user would
    // have made in it.
    fake.opened.push_back("options");
}
void plat_open_about() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_open_about");
    fake.opened.push_back("about");
}
void plat_open_chess_options() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_open_chess_options");
    fake.opened.push_back("chess");
}
void plat_open_set_time() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_open_set_time");
    fake.opened.push_back("set time");
}
void plat_quick_set_popup() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_quick_set_popup");
    fake.opened.push_back("quick set");
}
void plat_toggle_transparent() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_toggle_transparent");
    fake.opened.push_back("transparent");
}

bool plat_update_thumb_buttons() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_update_thumb_buttons");
    // Counts every call and reports success each time.
    ++fake.thumb_updates;
    return true;
}

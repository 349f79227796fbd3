#include "fake/platform_fake.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <condition_variable>
#include <thread>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "core/text_util.h"
#include "engine/actions.h"
#include "engine/views.h"
#include "ui/accessible.h"
#include "ui/state_changes.h"
#include "ui/view_fonts.h"

FakePlatform fake;

namespace {
std::mutex g_files_lock;
std::map<PlatFile, std::pair<std::string, size_t>> g_open;  // handle -> path, position
PlatFile g_next_handle = 1;
std::mutex g_turn_lock;
std::condition_variable g_turn_changed;
std::mutex g_wake_lock;
std::condition_variable g_woken;
}  // namespace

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
    fake.deferred_threads.clear();
    fake.real_threads = false;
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
    fake.answer = nullptr;
    fake.crypto_available = true;
    fake.sound_position = 0;
    fake.actions.clear();
    fake.media_end = fake.media_windows = 0;
    fake.folders.clear();
    fake.listings = 0;
    fake.crypto_value = 0;
    fake.crypto_draws = 0;
    fake.on_sleep = nullptr;
    fake.main_thread = std::this_thread::get_id();
    fake.off_main_thread_calls.clear();
    fake.text_width = nullptr;
    fake.text_measures = 0;
    forget_fitted_heights();
    reset_app_state();
    forget_screen_readers();
    install_state_changes();
    set_before_save(normalise_time_boxes);
    forget_settings_file_state();
}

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

void fake_set_time_boxes(uint32_t days, uint32_t hours, uint32_t minutes, uint32_t seconds) {
    {
        std::lock_guard<std::mutex> guard(fake.lock);
        fake.time_boxes[1005] = days;
        fake.time_boxes[1001] = hours;
        fake.time_boxes[1002] = minutes;
        fake.time_boxes[1003] = seconds;
    }
    // As the main window tells of what the user typed.
    time_box_edited(1005, days);
    time_box_edited(1001, hours);
    time_box_edited(1002, minutes);
    time_box_edited(1003, seconds);
}

// --- time and threads ---
uint32_t plat_tick() {
    if (fake.tick_yields.load()) std::this_thread::yield();
    return fake.tick.load();
}
void plat_sleep(uint32_t ms) {
    fake.slept_ms += ms;
    if (fake.on_sleep) fake.on_sleep();
    if (fake.sleep_advances.load()) fake.tick += ms;
    else std::this_thread::yield();
}
void plat_yield() { std::this_thread::yield(); }
// What other threads do while the counting thread waits (on_sleep) comes at the wait's start,
// so a wake it sends ends the wait with no time gone.
// A wait for a wake alone ends with a wake and nothing else, however long that takes: a path
// that gives the thread work without waking it leaves the thread asleep for good.
void plat_wait_wake(uint32_t ms) {
    if (fake.counting_wake_pending.exchange(false)) return;
    if (fake.on_sleep) fake.on_sleep();
    if (fake.counting_wake_pending.exchange(false)) return;
    if (ms == kWaitForever) {
        std::unique_lock<std::mutex> guard(g_wake_lock);
        ++fake.counting_waits_forever;
        fake.counting_blocked = true;
        g_woken.wait(guard, [] { return fake.counting_wake_pending.exchange(false); });
        fake.counting_blocked = false;
        return;
    }
    fake.slept_ms += ms;
    if (fake.sleep_advances.load()) fake.tick += ms;
    else std::this_thread::yield();
}
void plat_wake_counting() {
    ++fake.counting_wakes;
    {
        std::lock_guard<std::mutex> guard(g_wake_lock);
        fake.counting_wake_pending = true;
    }
    g_woken.notify_all();
}
uint32_t plat_alarm_turn_ticket() { return static_cast<uint32_t>(fake.alarm_turn_wakes.load()); }
void plat_wait_alarm_turn(uint32_t ticket, uint32_t ms) {
    ++fake.alarm_turn_waits;
    if (!fake.turn_waits_block.load()) {
        plat_sleep(ms);
        return;
    }
    // Only a wake ends this wait; the deadline stops a lost wake from hanging the test.
    std::unique_lock<std::mutex> guard(g_turn_lock);
    if (!g_turn_changed.wait_for(guard, std::chrono::seconds(10), [ticket] {
            return static_cast<uint32_t>(fake.alarm_turn_wakes.load()) != ticket;
        }))
        ++fake.alarm_turn_timeouts;
}
void plat_wake_alarm_waiters() {
    {
        std::lock_guard<std::mutex> guard(g_turn_lock);
        ++fake.alarm_turn_wakes;
    }
    g_turn_changed.notify_all();
}
bool plat_start_thread(void (*body)(void*), void* arg) {
    if (fake.threads_fail.load()) return false;
    if (!fake.real_threads.load()) {
        std::lock_guard<std::mutex> guard(fake.lock);
        fake.deferred_threads.push_back({body, arg});
        return true;
    }
    ++fake.live_threads;
    std::thread([body, arg] {
        body(arg);
        --fake.live_threads;
    }).detach();
    return true;
}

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
        next.first(next.second);
        ++ran;
    }
}

// --- files ---
PlatFile plat_open_read(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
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
    return fake.files.count(path) != 0 || fake.locked.count(path) != 0;
}

namespace {
bool in_read_only_folder(const std::string& path) {
    return fake.read_only_folders.count(path.substr(0, path.rfind('\\') + 1)) != 0;
}
}  // namespace

bool plat_write_new_file(const char* path, const void* data, uint32_t size) {
    std::lock_guard<std::mutex> guard(fake.lock);
    if (fake.fail_writes || fake.locked.count(path) || in_read_only_folder(path)) return false;
    auto p = static_cast<const uint8_t*>(data);
    fake.files[path] = std::vector<uint8_t>(p, p + size);
    return true;
}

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
    if (fake.program_path.empty()) return false;
    copy_text(out, cap, fake.program_path.c_str());
    return true;
}

bool plat_drive_is_removable(const char* root) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.last_drive_root = root;
    return fake.removable;
}

bool plat_appdata_folder(char* out, uint32_t cap) {
    std::lock_guard<std::mutex> guard(fake.lock);
    if (fake.appdata.empty()) return false;
    copy_text(out, cap, fake.appdata.c_str());
    return true;
}

const char* plat_command_line() { return fake.command_line.c_str(); }

bool plat_final_folder_path(const char* folder, char* out, uint32_t cap) {
    auto found = fake.final_paths.find(folder);
    if (found == fake.final_paths.end() || found->second.size() + 1 > cap) return false;
    std::memcpy(out, found->second.c_str(), found->second.size() + 1);
    return true;
}

int plat_os_version(OsVersion* out) {
    *out = fake.os;
    return fake.os_kind;
}

bool plat_real_os_version(uint32_t* major, uint32_t* minor, uint32_t* build) {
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

// --- the main window ---
namespace {
// Every window operation notes a call from any thread but the main one. Any thread may add to
// the list, so the caller passes its guard of fake.lock to show that it holds it.
void window_call(const std::lock_guard<std::mutex>&, const char* name) {
    if (std::this_thread::get_id() == fake.main_thread) return;
    fake.off_main_thread_calls.push_back(name);
}
}  // namespace

bool plat_has_main_window() { return fake.has_main_window; }
bool plat_on_main_thread() { return std::this_thread::get_id() == fake.main_thread; }

void plat_post_command(uint32_t id) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.posted.push_back(id);
}

bool plat_post_state_changed() {
    std::lock_guard<std::mutex> guard(fake.lock);
    if (fake.state_posts_fail) return false;
    fake.posted.push_back(kFakeStateChanged);
    return true;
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

void plat_invalidate_views(uint32_t views) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.view_invalidations.push_back(views);
}

uint32_t plat_get_time_box(uint32_t id) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_get_time_box");
    return fake.time_boxes[id];
}

void plat_set_time_box(uint32_t id, uint32_t value) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_set_time_box");
    fake.time_boxes[id] = value;
}

void plat_set_start_caption(const char* text) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_set_start_caption");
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
    fake.taskbar.push_back("state " + std::to_string(state));
}

bool plat_update_thumb_buttons() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_update_thumb_buttons");
    ++fake.thumb_updates;
    return true;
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

void plat_tray_notification(const char* title, const char* text) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_tray_notification");
    fake.notifications.emplace_back(title, text);
}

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
        measure = fake.text_width;
    }
    if (measure) return measure(face, cell_height, text);
    // Whole pixels per character, as a font's advance widths are.
    uint32_t width = 0;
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
        for (const char** line : {&kept.msg_line1, &kept.msg_line2, &kept.msg_line3,
                                  &kept.msg_line4})
            if (*line) *line = fake.message_texts.emplace_back(*line).c_str();
        fake.messages.push_back(kept);
        fake.message_owned.push_back(owned_by_main_window);
        answer = fake.answer;
    }
    return answer ? answer(request) : 1;
}

bool plat_get_window_placement(uint32_t placement[11]) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_get_window_placement");
    if (!fake.has_main_window) return false;
    for (int i = 0; i < 11; ++i) placement[i] = fake.placement[i];
    return true;
}

bool plat_random_bytes(uint32_t* out) {
    std::lock_guard<std::mutex> guard(fake.lock);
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

void plat_show_normal_and_size(uint32_t width, uint32_t height) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_show_normal_and_size");
    fake.window_sizes.push_back({width, height});
}
void plat_destroy_main_window() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_destroy_main_window");
    fake.opened.push_back("destroy");
}
void plat_open_help(const char*) {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_open_help");
    fake.opened.push_back("help");
}
void plat_open_options() {
    std::lock_guard<std::mutex> guard(fake.lock);
    window_call(guard, "plat_open_options");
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
void plat_invalidate_chess_bar(uint32_t, uint32_t) {
    std::lock_guard<std::mutex> guard(fake.lock);
    ++fake.invalidations;
}

void plat_play_wave(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.actions.push_back(std::string("wave ") + path);
}
void plat_shell_open(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.actions.push_back(std::string("open ") + path);
}
void plat_shell_open_path(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.actions.push_back(std::string("open path ") + path);
}
// Both are posted to the main thread when called elsewhere, so any thread may call them.
void plat_media_play(const char* path) {
    uint32_t window, end;
    {
        std::lock_guard<std::mutex> guard(fake.lock);
        fake.actions.push_back(std::string("media ") + path);
        window = ++fake.media_windows;
        end = fake.media_end;
    }
    media_opened(window, end);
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
        auto it = fake.folders.find(pattern);
        if (it != fake.folders.end()) names = it->second;
    }
    for (const std::string& n : names)
        if (!on_name(n.c_str(), context)) break;
}
bool plat_file_opens(const char* path) {
    std::lock_guard<std::mutex> guard(fake.lock);
    return fake.files.count(path) != 0 && !fake.locked.count(path);
}

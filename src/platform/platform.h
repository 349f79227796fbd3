// The one seam between Kobu's logic and the system it runs on. platform_win32.cpp and the
// main window's _win32 files implement it for Kobu.exe; tests/fake implements it for the unit
// tests. The choice is made at link time.
#pragma once

#include <cstdint>

struct MessageRequest;

// --- time and threads ---------------------------------------------------------------
uint32_t plat_tick();
void plat_sleep(uint32_t ms);
void plat_yield();
// False when no thread could be started.
bool plat_start_thread(void (*body)(void*), void* arg);
// An alarm waiting for its turn takes a ticket, tests its turn, and sleeps here until a wake
// that came after the ticket or until `ms` have passed. A wake between the ticket and the
// sleep is never lost; a wake may be spurious, so the waiter tests its turn again.
uint32_t plat_alarm_turn_ticket();
void plat_wait_alarm_turn(uint32_t ticket, uint32_t ms);
void plat_wake_alarm_waiters();
// The counting thread sleeps here: `ms`, or less when a wake comes meanwhile; kWaitForever
// waits for a wake alone. A wake that comes while no one waits ends the next wait at once.
// Waking is safe from every thread, and before the counting thread exists.
constexpr uint32_t kWaitForever = 0xFFFFFFFF;
void plat_wait_wake(uint32_t ms);
void plat_wake_counting();

// --- files -----------------------------------------------------------------------------
// The paths of this section, and of the data-file operations further down, name Kobu's own
// folders and files and are UTF-8, whatever the ANSI code page: a folder may have any name.
// Texts of the settings (the alarm files among them) stay in the ANSI code page.
using PlatFile = intptr_t;
constexpr PlatFile kNoFile = -1;
PlatFile plat_open_read(const char* path);  // not shared; kNoFile when it cannot be opened
uint32_t plat_read(PlatFile file, void* buffer, uint32_t size);  // bytes read, 0 at the end
void plat_close(PlatFile file);
void plat_copy_file_if_missing(const char* from, const char* to);
void plat_create_folder(const char* path);
bool plat_search_program(const char* file_name, char* out, uint32_t cap);
bool plat_drive_is_removable(const char* root);
bool plat_appdata_folder(char* out, uint32_t cap);
// A path of Kobu's own as the user is shown it: in the ANSI code page, as well as it can spell it.
void plat_path_for_display(const char* path, char* out, uint32_t cap);
const char* plat_command_line();
// The folder as the system resolves it (its final path: long names, links followed), in UTF-8;
// false where the system cannot say.
bool plat_final_folder_path(const char* folder, char* out, uint32_t cap);

// --- system description ------------------------------------------------------------------
struct OsVersion {
    uint32_t major, minor, build, platform_id;
    char service_pack[128];
    uint32_t suite_mask, product_type;
    uint32_t tablet_pc, media_center;  // GetSystemMetrics(SM_TABLETPC / SM_MEDIACENTER)
};
// 2: extended record, 1: basic record only (no edition), 0: no record.
int plat_os_version(OsVersion* out);

// --- sound -------------------------------------------------------------------------------
void plat_beep();

// --- the main window ---------------------------------------------------------------------
// Only the main thread calls the window operations below; posting and invalidating are safe
// from every thread.
bool plat_has_main_window();
bool plat_on_main_thread();  // also true before the main window exists
void plat_post_command(uint32_t id);
// False when the message could not be posted (a full queue).
bool plat_post_state_changed();
void plat_invalidate_window(bool erase);
// The display area: `top` pixels below the client area's top, `width` x `height`.
void plat_invalidate_display(uint32_t top, uint32_t width, uint32_t height, bool erase);
// The display rectangles of the views whose bits (1 << v) are set, without erasing.
void plat_invalidate_views(uint32_t views);
uint32_t plat_get_time_box(uint32_t id);  // unsigned; 0 without a number
void plat_set_time_box(uint32_t id, uint32_t value);
void plat_set_start_caption(const char* text);
void plat_set_title(const char* text);
void plat_minimise_main_window();
void plat_rebuild_system_menu(bool running);
void plat_client_size(uint32_t* width, uint32_t* height);
void plat_show_control(uint32_t id, bool visible);
void plat_move_control(uint32_t id, int x, int y, int width, int height);
void plat_enable_control(uint32_t id, bool enabled);
void plat_drop_display_bitmaps();
// Tells accessibility clients of a change in the display's accessible object (a WinEvent
// number; child 0 is the object itself).
void plat_accessible_event(uint32_t event, uint32_t child);
// The width in pixels of `text` on one line, in the display's font of `face` at that cell height.
uint32_t plat_text_width(const char* face, uint32_t cell_height, const char* text);
void plat_apply_on_top(bool on_top);
uint32_t plat_show_message(MessageRequest& request, bool owned_by_main_window);
// Stores the main window's placement (eleven words, a WINDOWPLACEMENT); false without a window.
bool plat_get_window_placement(uint32_t placement[11]);

// Four bytes from the cryptographic provider (container "KOBU"); false when none can be had.
bool plat_random_bytes(uint32_t* out);  // a failed draw leaves *out as it was
// The media window's current position (MCIWNDM_GETPOSITIONA).
uint32_t plat_sound_position(uint32_t window);

// --- what the desktop shows of Kobu while the user looks elsewhere ----------------------
// The taskbar button's progress (main thread): a state of taskbar_state (ui/taskbar.h) and the
// whole percent passed. Nothing happens where the system has no taskbar list.
void plat_set_taskbar_state(uint32_t state);
void plat_set_taskbar_value(uint32_t percent);
// Shows the preview's buttons as thumb_buttons() gives them; false while the taskbar has none.
bool plat_update_thumb_buttons();
// Flashes the taskbar button until the main window comes to the front, or stops it (main
// thread).
void plat_flash_taskbar_button(bool on);
// A notification from the tray icon, without a sound of its own (main thread).
void plat_tray_notification(const char* title, const char* text);
// The foreground window is one of Kobu's. Only a question, so safe from every thread.
bool plat_kobu_in_front();
// After an alarm window that had the front while Kobu's main window was in front: the main
// window has the front and the keyboard again, unless another program took the front meanwhile.
void plat_take_keyboard_back();

// --- dialogs and window commands the command set reaches -------------------------------
void plat_show_normal_and_size(uint32_t width, uint32_t height);
void plat_destroy_main_window();
void plat_open_help(const char* program_folder);
void plat_open_options();
void plat_open_about();
void plat_open_chess_options();
void plat_quick_set_popup();
void plat_toggle_transparent();
void plat_invalidate_chess_bar(uint32_t width, uint32_t height);

// --- alarm actions -------------------------------------------------------------------------
void plat_play_wave(const char* path);   // PlaySoundA, asynchronous
void plat_shell_open(const char* path);  // ShellExecuteA with the default verb
// The same for a file or folder of Kobu's own (a UTF-8 path).
void plat_shell_open_path(const char* path);
// Opens `path` in a new hidden media window on the main thread and starts it; from another
// thread the request is posted. Once open, the platform calls media_opened (actions.h) on
// the main thread with the window (0 for none) and its media's end position.
void plat_media_play(const char* path);
void plat_media_close(uint32_t window);  // posted from any thread
// Calls `on_name` with the bare name of every entry the pattern finds, in order, until it
// returns false.
void plat_list_folder(const char* pattern, bool (*on_name)(const char* name, void* context),
                      void* context);
// The file opens for reading with no sharing (and is closed again).
bool plat_file_opens(const char* path);

// --- writing a file that must never be half-written (the settings file) ---------------
// The path names a file or a folder, whether or not it can be opened.
bool plat_path_exists(const char* path);
// Makes the file new with all of `data`, flushed to the disk. Whatever had the name before is
// removed first, a link as a link (its target stays as it was); a name that cannot be removed is
// not written. False, with nothing left behind, when it could not be written whole.
bool plat_write_new_file(const char* path, const void* data, uint32_t size);
// Whether a file could be made under `path`: made new and removed again at once.
enum class NewFileProbe { made, exists, refused };
NewFileProbe plat_probe_new_file(const char* path);
// Puts the file `from` in the place of `to`. False when `to` was left as it was.
bool plat_replace_file(const char* from, const char* to);
// Deletes a file; a folder, or a file that cannot be deleted, stays.
void plat_delete_file(const char* path);

// --- the system's own version ------------------------------------------------------------
// The version the system really is (RtlGetVersion), which GetVersionExA does not tell a program
// without a compatibility section. False where the system cannot say (Windows 9x).
bool plat_real_os_version(uint32_t* major, uint32_t* minor, uint32_t* build);

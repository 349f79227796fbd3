// What Kobu's logic asks of the system it runs on: time, threads, files, folders, random
// numbers, sound, the shell and the main window's post. Only platform/ implements it (the
// Win32 side for Kobu.exe, tests/fake for the unit tests), and core/ and engine/ reach the
// system through this header alone. Every operation here is safe from every thread unless it
// says otherwise.
#pragma once

#include <cstdint>

// --- time and threads ---------------------------------------------------------------
uint32_t plat_tick();
void plat_sleep(uint32_t ms);
// False when no thread could be started.
bool plat_start_thread(void (*body)(void*), void* arg);
// One word of the calling thread's own, 0 until it sets it: a system slot, which never fails
// at a thread's first use as the runtime's emulated thread-local storage can.
uint32_t plat_thread_word();
void plat_set_thread_word(uint32_t word);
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

// A lock the system knows (a critical section under Win32, a mutex in the fake), held only
// for short copies and updates: a waiter sleeps instead of spinning, and the thread checkers
// see it. Not re-entrant.
class PlatLock {
public:
    PlatLock();
    ~PlatLock();
    void lock();
    void unlock();
    PlatLock(const PlatLock&) = delete;
    PlatLock& operator=(const PlatLock&) = delete;

    // Room for a CRITICAL_SECTION, or the fake's mutex.
    static constexpr uint32_t kStorageSize = 64;

private:
    alignas(8) unsigned char storage_[kStorageSize];
};

// Holds a PlatLock for a scope.
class PlatLockGuard {
public:
    explicit PlatLockGuard(PlatLock& lock) : lock_(lock) { lock_.lock(); }
    ~PlatLockGuard() { lock_.unlock(); }
    PlatLockGuard(const PlatLockGuard&) = delete;
    PlatLockGuard& operator=(const PlatLockGuard&) = delete;

private:
    PlatLock& lock_;
};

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
void plat_warning_beep();  // the exclamation sound
// The beep of a notice rather than an alarm (MessageBeep with MB_ICONASTERISK).
void plat_notice_beep();

// --- the main window's post -------------------------------------------------------------
// What a worker may ask of the main window without calling it: a command, or a repaint. Nothing
// happens before the main window exists.
void plat_post_command(uint32_t id);
void plat_invalidate_window(bool erase);
// The display area: `top` pixels below the client area's top, `width` x `height`.
void plat_invalidate_display(uint32_t top, uint32_t width, uint32_t height, bool erase);
void plat_invalidate_chess_bar(uint32_t width, uint32_t height);

// Four bytes from the cryptographic provider (container "KOBU"); false when none can be had.
bool plat_random_bytes(uint32_t* out);  // a failed draw leaves *out as it was
// The media window's current position (MCIWNDM_GETPOSITIONA); main thread.
uint32_t plat_sound_position(uint32_t window);

// --- alarm actions -------------------------------------------------------------------------
void plat_play_wave(const char* path);   // PlaySoundA, asynchronous
void plat_shell_open(const char* path);  // ShellExecuteA with the default verb
// The same for a file or folder of Kobu's own (a UTF-8 path); false when the shell refused.
bool plat_shell_open_path(const char* path);
// Opens `path` in a new hidden media window on the main thread and starts it; from another
// thread the request is posted. Once open, the platform calls `opened` on the main thread with
// the window (0 for none) and its media's end position.
// `volume` is the media window's (MCIWNDM_SETVOLUME, 1000 full); below full it is set once the
// file is open.
using MediaOpened = void (*)(uint32_t window, uint32_t end_position);
constexpr uint32_t kMediaFullVolume = 1000;
void plat_media_play(const char* path, MediaOpened opened, uint32_t volume = kMediaFullVolume);
void plat_media_close(uint32_t window);  // posted from any thread
// Calls `on_name` with the bare name of every entry the pattern finds, in order, until it
// returns false.
void plat_list_folder(const char* pattern, bool (*on_name)(const char* name, void* context),
                      void* context);
// The file opens for reading with no sharing (and is closed again).
bool plat_file_opens(const char* path);
// The folder's last change of its entries (one added, removed or renamed), as the system
// stamps it; false when it cannot be read.
bool plat_folder_stamp(const char* folder, uint64_t* stamp);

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

// --- the wall clock ----------------------------------------------------------------------
// Milliseconds since 1601-01-01 00:00 UTC, the system's own reckoning of file times.
int64_t plat_utc_now_ms();
struct LocalTime {
    uint32_t year, month, day, hour, minute;  // month 1..12, day 1..31
};
// The moment in the user's time zone; false when the system cannot say.
bool plat_local_time(int64_t utc_ms, LocalTime* out);
// Hours and minutes in the user's short time format ("14:05", "2:05 PM").
void plat_format_time_of_day(const LocalTime& time, char* out, uint32_t cap);

// --- the running record's writer -------------------------------------------------------
// Its thread sleeps here until woken; a wake that comes while it writes ends the next wait.
void plat_wait_record_writer();
void plat_wake_record_writer();

// --- power -------------------------------------------------------------------------------
// The calls below are made on the main thread only: the system ties a program's request to
// stay awake to the thread that makes it.
// Arms the timer that wakes the computer from sleep at `utc_ms`, replacing any earlier moment;
// false when the system cannot wake for it (or has no such timer).
bool plat_arm_wake_timer(int64_t utc_ms);
void plat_cancel_wake_timer();
// The armed moment has come (the timer is signalled).
bool plat_wake_timer_fired();
// The system and display stay awake while `awake`; otherwise they may sleep as the user set.
void plat_keep_awake(bool awake);

// --- the wall clock ------------------------------------------------------------------------
// Milliseconds since 1601-01-01 00:00 UTC, as the system's clock says now (it may be set).
uint64_t plat_utc_now();
// A yearly change of the local clock: the `week`th (1..5, 5 the last) `day_of_week` (0 Sunday)
// of `month` (1..12) at the given local time; with a `year`, the `week` is that month's day of
// that year instead. Month 0: the zone has no such change.
struct ClockChangeRule {
    uint32_t year, month, day_of_week, week, hour, minute, second, millisecond;
};
// The local clock's rules: local time = UTC - bias - standard_bias outside daylight-saving
// time, UTC - bias - daylight_bias within it (minutes). Daylight-saving time begins at
// `daylight_begins` (local standard time) and ends at `standard_begins` (local daylight time).
struct ClockZone {
    int32_t bias, standard_bias, daylight_bias;
    ClockChangeRule standard_begins, daylight_begins;
};
// The zone the system's local clock follows now; a zone of UTC where it cannot say.
void plat_clock_zone(ClockZone* out);

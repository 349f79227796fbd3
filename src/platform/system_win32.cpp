// The system queries of the platform seam: program search, drives, folders, the command line
// and the version record.
#include <windows.h>

#include <shlobj.h>

#include <cstring>

#include "platform/paths_win32.h"
#include "platform/platform.h"
#include "platform/system_functions_win32.h"

bool plat_search_program(const char* file_name, char* out, uint32_t cap) {
    out[0] = 0;
    SystemPath name(file_name, false);
    bool found = false;
    if (name.ok() && wide_files()) {
        wchar_t path[MAX_PATH + 1];
        // SearchPath returns the length without the terminator on success, but the size it needs,
        // terminator included, when the buffer is too small. A length of at most MAX_PATH
        // therefore means the buffer holds a whole path, and 0 means nothing was found.
        DWORD length = SearchPathW(nullptr, name.wide(), nullptr, MAX_PATH + 1, path, nullptr);
        found = length != 0 && length <= MAX_PATH && utf8_from_wide(path, out, cap);
    } else if (name.ok()) {
        char path[MAX_PATH + 1];
        DWORD length = SearchPathA(nullptr, name.ansi(), nullptr, MAX_PATH + 1, path, nullptr);
        found = length != 0 && length <= MAX_PATH && utf8_from_ansi(path, out, cap);
    }
    if (!found) out[0] = 0;  // not found, or a path too long for the buffer
    return found;
}

bool plat_drive_is_removable(const char* root) {
    SystemPath name(root, false);
    if (!name.ok()) return false;
    UINT type = wide_files() ? GetDriveTypeW(name.wide()) : GetDriveTypeA(name.ansi());
    return type == DRIVE_REMOVABLE;
}

bool plat_appdata_folder(char* out, uint32_t cap) {
    if (wide_files()) {
        wchar_t path[MAX_PATH + 1] = {};
        // FALSE asks for the path without creating the folder, so a profile that lacks it makes
        // the call fail.
        return SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE) &&
               utf8_from_wide(path, out, cap);
    }
    char path[MAX_PATH + 1] = {};
    return SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, FALSE) &&
           utf8_from_ansi(path, out, cap);
}

const char* plat_command_line() {
    const char* line = GetCommandLineA();
    return line ? line : "";
}

// Makes only the last folder of the path: its parent must already exist. A folder that is already
// there stays as it is, and no failure is reported to the caller.
void plat_create_folder(const char* path) {
    SystemPath name(path);
    if (!name.ok()) return;
    if (wide_files()) CreateDirectoryW(name.wide(), nullptr);
    else CreateDirectoryA(name.ansi(), nullptr);
}

void plat_copy_file_if_missing(const char* from, const char* to) {
    SystemPath source(from), target(to);
    if (!source.ok() || !target.ok()) return;
    // TRUE makes the system itself refuse an existing target, so no separate test is needed that
    // another program could outrun.
    if (wide_files()) CopyFileW(source.wide(), target.wide(), TRUE);
    else CopyFileA(source.ansi(), target.ansi(), TRUE);
}

namespace {

// GetVersionExA is declared deprecated by newer SDK headers; Kobu needs exactly its answer.
BOOL query_version(OSVERSIONINFOA* info) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return GetVersionExA(info);
#pragma GCC diagnostic pop
}

} // namespace

// Asks for the extended record first and falls back to the basic one. *out is cleared beforehand,
// so a return of 0 leaves it all zero and a return of 1 leaves suite_mask and product_type zero.
int plat_os_version(OsVersion* out) {
    *out = OsVersion{};
    OSVERSIONINFOEXA ex;
    std::memset(&ex, 0, sizeof ex);
    ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    int kind = 2;
    if (!query_version(reinterpret_cast<OSVERSIONINFOA*>(&ex))) {
        // Windows 95 and NT before SP6 know only the basic record, which has no edition.
        std::memset(&ex, 0, sizeof ex);
        // The size field tells the system which record it is given. The basic record is the first
        // 148 bytes of the extended one, so the same buffer serves both tries and the copying
        // below needs no second branch.
        ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!query_version(reinterpret_cast<OSVERSIONINFOA*>(&ex))) return 0;
        kind = 1;
    }
    out->major = ex.dwMajorVersion;
    out->minor = ex.dwMinorVersion;
    out->build = ex.dwBuildNumber;
    out->platform_id = ex.dwPlatformId;
    static_assert(sizeof(OSVERSIONINFOEXA) == 156 && sizeof(OSVERSIONINFOA) == 148);
    static_assert(sizeof out->service_pack == sizeof ex.szCSDVersion);
    std::memcpy(out->service_pack, ex.szCSDVersion, sizeof out->service_pack);
    if (kind == 2) {
        out->suite_mask = ex.wSuiteMask;
        out->product_type = ex.wProductType;
    }
    out->tablet_pc = static_cast<uint32_t>(GetSystemMetrics(SM_TABLETPC));
    out->media_center = static_cast<uint32_t>(GetSystemMetrics(SM_MEDIACENTER));
    return kind;
}

bool plat_real_os_version(uint32_t* major, uint32_t* minor, uint32_t* build) {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    // The name is resolved on each call. The three outputs are written only after the function has
    // reported 0, its success status, so a false return leaves them untouched.
    auto get_version = system_function<RtlGetVersionFn>("ntdll.dll", "RtlGetVersion");
    if (!get_version) return false;
    OSVERSIONINFOW info;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    if (get_version(&info) != 0) return false;
    *major = info.dwMajorVersion;
    *minor = info.dwMinorVersion;
    *build = info.dwBuildNumber;
    return true;
}

uint64_t plat_utc_now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // FILETIME counts units of 100 ns, 10000 to the millisecond. The high half is widened before
    // the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 0 give
    // 4294967296 / 10000 = 429496 ms.
    return ((uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime) / 10000;
}

namespace {
// Filled by position, so the order must match ClockChangeRule's fields. wDay lands in `week`:
// Windows uses it as the week number when wYear is 0 and as the day of the month otherwise.
ClockChangeRule rule_of(const SYSTEMTIME& t) {
    return {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond,
            t.wMilliseconds};
}
}  // namespace

// Asked afresh each time: the user may change the zone while Kobu runs.
void plat_clock_zone(ClockZone* out) {
    *out = ClockZone{};
    TIME_ZONE_INFORMATION zone;
    // Only the invalid result is a failure, and it leaves the zeroed record, which reads as UTC.
    // The other results merely say which part of the year is in force.
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return;
    // Biases are minutes to subtract from UTC: -60 with a daylight bias of -60 puts local time 120
    // minutes ahead in daylight-saving time.
    out->bias = zone.Bias;
    out->standard_bias = zone.StandardBias;
    out->daylight_bias = zone.DaylightBias;
    out->standard_begins = rule_of(zone.StandardDate);
    out->daylight_begins = rule_of(zone.DaylightDate);
}

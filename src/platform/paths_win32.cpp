/*
 * Converts paths between Kobu's UTF-8 and what Windows takes, UTF-16 or the ANSI code page.
 * SystemPath carries a path to the system in fixed buffers; utf8_from_wide and utf8_from_ansi
 * bring one back, the second by way of the first. wide_files picks the side, so SystemPath fills
 * its ANSI form only where the wide functions are lacking.
 */
#include "platform/paths_win32.h"

#include <cwchar>

#include "platform/platform.h"
#include "platform/system_functions_win32.h"

namespace {

constexpr int kLongFormFrom = MAX_PATH - 12;  // CreateDirectory's own limit

bool starts_with(const wchar_t* text, const wchar_t* start) {
    return std::wcsncmp(text, start, std::wcslen(start)) == 0;
}

}  // namespace

bool wide_files() {
    // The high bit of GetVersion is set on Windows 9x and clear on NT.
    static const bool nt = (GetVersion() & 0x80000000u) == 0;
    return nt;
}

SystemPath::SystemPath(const char* utf8, bool long_form) {
    wide_[0] = 0;
    ansi_[0] = 0;
    wchar_t plain[kChars];
    // The 8 characters held back leave room for the longest prefix below; n counts the terminator.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, plain, kChars - 8);
    if (n <= 0) return;
    const wchar_t* prefix = L"";
    const wchar_t* rest = plain;
    bool drive = plain[0] && plain[1] == L':' && plain[2] == L'\\';
    bool unc = starts_with(plain, L"\\\\") && !starts_with(plain, L"\\\\?\\");
    // With MAX_PATH at 260, a path of 247 characters stays plain and one of 248 gets the prefix.
    if (long_form && n - 1 >= kLongFormFrom && (drive || unc)) {
        prefix = drive ? L"\\\\?\\" : L"\\\\?\\UNC\\";
        // The prefix replaces the two leading backslashes: \\server\share becomes
        // \\?\UNC\server\share.
        if (unc) rest = plain + 2;
    }
    lstrcpyW(wide_, prefix);
    lstrcatW(wide_, rest);
    if (!wide_files()) {
        // The system's own code page: what it cannot spell cannot be reached there anyway.
        if (!WideCharToMultiByte(CP_ACP, 0, plain, -1, ansi_, sizeof ansi_, nullptr, nullptr))
            return;
    }
    ok_ = true;
}

bool utf8_from_wide(const wchar_t* wide, char* out, uint32_t cap) {
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, static_cast<int>(cap), nullptr, nullptr);
    if (n <= 0) {
        // A failed conversion may leave part of the text without a terminator.
        if (cap) out[0] = 0;
        return false;
    }
    return true;
}

bool utf8_from_ansi(const char* ansi, char* out, uint32_t cap) {
    wchar_t wide[1100];
    if (!MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 1100)) {
        if (cap) out[0] = 0;
        return false;
    }
    return utf8_from_wide(wide, out, cap);
}

void plat_path_for_display(const char* path, char* out, uint32_t cap) {
    if (cap == 0) return;
    out[0] = 0;
    wchar_t wide[1100];
    if (!MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, 1100)) return;
    // What the code page lacks is shown as the system's default character, best fit where it has
    // one: the box and the About page are texts in the ANSI code page.
    if (!WideCharToMultiByte(CP_ACP, 0, wide, -1, out, static_cast<int>(cap), nullptr, nullptr))
        out[0] = 0;
}

bool plat_final_folder_path(const char* folder, char* out, uint32_t cap) {
    if (!wide_files()) return false;
    using FinalPath = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    static const auto final_path =
        system_function<FinalPath>("kernel32.dll", "GetFinalPathNameByHandleW");
    SystemPath path(folder);
    constexpr DWORD kChars = 1100;
    wchar_t resolved[kChars];
    if (final_path) {
        // Asking for no access is enough to query the path; a folder opens only with
        // FILE_FLAG_BACKUP_SEMANTICS.
        HANDLE handle = CreateFileW(path.wide(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                    FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            DWORD n = final_path(handle, resolved, kChars, 0);
            CloseHandle(handle);
            // A result of kChars or more is the size needed, not a length written.
            if (n > 0 && n < kChars) return utf8_from_wide(resolved, out, cap);
        }
    }
    // Before Vista: the long form names one folder however it was spelt.
    DWORD n = GetLongPathNameW(path.wide(), resolved, kChars);
    return n > 0 && n < kChars && utf8_from_wide(resolved, out, cap);
}

// Kobu keeps the paths of its own folders and files in UTF-8, so that a folder whose name the
// ANSI code page cannot spell still works. They meet the system here, as UTF-16 for the wide
// file functions (the long form where a path is near the old limit), or in the ANSI code page
// where the system has no wide functions (Windows 9x).
#pragma once

#include <windows.h>

#include <cstdint>

// False on Windows 9x, whose wide file functions do nothing.
bool wide_files();

// One UTF-8 path as the system takes it.
class SystemPath {
public:
    // `long_form`: a path near MAX_PATH gets the \\?\ form, which the wide file functions take
    // up to 32767 characters; the shell does not take it.
    explicit SystemPath(const char* utf8, bool long_form = true);
    bool ok() const { return ok_; }
    const wchar_t* wide() const { return wide_; }
    const char* ansi() const { return ansi_; }

private:
    static constexpr int kChars = 1100;
    wchar_t wide_[kChars];
    char ansi_[kChars * 2];
    bool ok_ = false;
};

// UTF-16 to UTF-8; false (and `out` empty) when it does not fit.
bool utf8_from_wide(const wchar_t* wide, char* out, uint32_t cap);
// ANSI code page to UTF-8, for what Windows 9x gives in its own code page.
bool utf8_from_ansi(const char* ansi, char* out, uint32_t cap);

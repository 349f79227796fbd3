// Names the running system and gives its identification code.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr uint32_t kOsTextSize = 200;

// The version the system really is, where it can say (plat_real_os_version).
struct OsRelease {
    uint32_t major, minor, build;
};

// `kind` as plat_os_version returns it: 2 extended record, 1 basic record, 0 none. `real`, when
// given, names the release of a 6.x record; the code is always the record's.
uint32_t describe_os_from(const OsVersion& version, int kind, char* text, uint32_t cap,
                          const OsRelease* real = nullptr);
uint32_t describe_os(char* text, uint32_t cap);
// Windows 2000 and every later NT system the description names.
bool os_code_supports_transparency(uint32_t code);

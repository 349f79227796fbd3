/*
 * Turns a Windows version record into a display name and a numeric code. describe_os collects the
 * record and, where the system gives it, the real version, and describe_os_from picks the NT or 9x
 * names and then adds edition and service pack. The real version can change only the name; the
 * code comes from the record alone, and os_code_supports_transparency decides from that code.
 * Nothing is kept between calls.
 */
#include "about/describe_os.h"

#include <cstring>

#include "core/text_util.h"

namespace {

constexpr uint32_t kPlatformWindows = 1;
constexpr uint32_t kPlatformNt = 2;
constexpr uint32_t kWorkstation = 1;
constexpr uint32_t kServer = 3;
constexpr uint32_t kSuitePersonal = 0x200;

struct OsName {
    const char* text;
    uint32_t code;
};

// GetVersionExA reports every system after Vista to Kobu as 6.x (6.2 from Windows 8 on), so the
// release is named from the real version where the system gives it.
const char* release_name(uint32_t major, uint32_t minor, uint32_t build) {
    // Windows 10 and 11 both report 10.0, so the build decides: 19045 is named "Windows 10" and
    // 22631 "Windows 11".
    if (major == 10 && minor == 0) return build >= 22000 ? "Windows 11" : "Windows 10";
    if (major != 6) return nullptr;
    switch (minor) {
    case 0: return "Windows Vista";
    case 1: return "Windows 7";
    case 2: return "Windows 8";
    case 3: return "Windows 8.1";
    default: return nullptr;
    }
}

const char* name_6x(const OsVersion& v, const OsRelease* real) {
    // The real version is tried first, then the record, then a fixed name. A record of 6.2 with a
    // real 10.0.22631 gives "Windows 11"; without the real version it gives "Windows 8".
    const char* name = real ? release_name(real->major, real->minor, real->build) : nullptr;
    if (!name) name = release_name(v.major, v.minor, v.build);
    return name ? name : "Windows Vista";
}

OsName name_nt(const OsVersion& v, const OsRelease* real) {
    if (v.major == 5) {
        if (v.minor == 0) return {"Windows 2000", 16};
        if (v.minor == 1) {
            // A system with both flags set is named as a Tablet PC, since that test comes first.
            if (v.tablet_pc) return {"Windows XP Tablet PC Edition", 22};
            if (v.media_center) return {"Windows XP Media Center Edition", 21};
            return {"Windows XP", 19};
        }
        if (v.minor == 2) return {"Windows Server 2003 family", 23};
        return {"Unknown Window 2000", 0};
    }
    if (v.major == 6) return {name_6x(v, real), 24};
    if (v.major == 4 && v.minor == 0) return {"Windows NT 4.0", 13};
    if (v.major == 3) {
        if (v.minor == 1) return {"Windows NT 3.1", 8};
        if (v.minor == 50) return {"Windows NT 3.5", 9};
        if (v.minor == 51) return {"Windows NT 3.51", 10};
    }
    return {"Unknown NT OS", 0};
}

OsName name_9x(const OsVersion& v) {
    if (v.major == 4) {
        if (v.minor == 90) return {"Windows Me", 17};
        if (v.minor == 10) return {"Windows 98", 14};
        if (v.minor == 0) return {"Windows 95", 11};
    }
    return {"Unknown 9x OS", 0};
}

const char* nt_edition(const OsVersion& v) {
    if (v.product_type == kWorkstation) {
        if (v.major == 4) return "Workstation 4.0";
        return (v.suite_mask & kSuitePersonal) ? "Home Edition" : "Professional";
    }
    if (v.product_type == kServer) return "Server";
    // Any other product type gets no edition, and the caller then adds neither a space nor a word.
    return nullptr;
}

} // namespace

uint32_t describe_os_from(const OsVersion& version, int kind, char* text, uint32_t cap,
                          const OsRelease* real) {
    text[0] = 0;
    // The record's service-pack text need not be terminated.
    char service_pack[sizeof version.service_pack + 1] = {};
    // The copy is one byte longer than the field and starts zeroed, so even a completely filled
    // field ends in a NUL.
    std::memcpy(service_pack, version.service_pack, sizeof version.service_pack);

    bool nt = kind != 0 && version.platform_id == kPlatformNt;
    bool windows = kind != 0 && version.platform_id == kPlatformWindows;
    if (!nt && !windows) {
        copy_text(text, cap, "Unknown OS");
        return 0;
    }
    OsName name = nt ? name_nt(version, real) : name_9x(version);
    copy_text(text, cap, name.text);
    uint32_t code = name.code;

    if (nt) {
        // Product type and suite mask belong to the extended record, so a basic one (kind 1) gets
        // no edition.
        const char* edition = kind == 2 ? nt_edition(version) : nullptr;
        if (edition) {
            append_text(text, cap, " ");
            append_text(text, cap, edition);
        }
        if (service_pack[0]) {
            append_text(text, cap, ", ");
            append_text(text, cap, service_pack);
        }
        return code;
    }
    if (std::memcmp(version.service_pack, "\0\0\0\0", 4) != 0) {
        // On 9x the release letter is the second character. Version 4.10 with 'A' becomes "Windows
        // 98 SE" and its code goes from 14 to 15; 4.0 with 'C' becomes "Windows 95 OSR2" and goes
        // from 11 to 12.
        if (service_pack[1] == 'A') {
            append_text(text, cap, " SE");
            code = 15;
        } else if (service_pack[1] == 'C') {
            append_text(text, cap, " OSR2");
            code = 12;
        } else {
            append_text(text, cap, service_pack);
        }
    }
    return code;
}

uint32_t describe_os(char* text, uint32_t cap) {
    OsVersion version{};
    int kind = plat_os_version(&version);
    OsRelease real{};
    bool known = plat_real_os_version(&real.major, &real.minor, &real.build);
    // A null pointer marks an unknown real version, so the zeros in `real` are not looked up as a
    // release.
    return describe_os_from(version, kind, text, cap, known ? &real : nullptr);
}

// A new code in name_nt needs a case here as well, or transparency stays off for it; code 0, an
// unknown system, gives false.
bool os_code_supports_transparency(uint32_t code) {
    switch (code) {
    case 16:
    case 19:
    case 21:
    case 22:
    case 23:
    case 24:
        return true;
    default:
        return false;
    }
}

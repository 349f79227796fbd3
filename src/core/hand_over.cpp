/*
 * Gives two starts of the program the rules they share: the name that identifies a data folder,
 * the check on handed-over data, and the cut that takes the program off a command line. The name
 * is a hash of the folder's path brought to one spelling, so that starts on the same folder meet
 * under it. Whether several copies may run is read straight from the file, because the question
 * comes before the settings are loaded.
 */
#include "core/hand_over.h"

#include <cstring>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "core/text_util.h"
#include "platform/system.h"

namespace {

// Upper-cases ASCII and the Latin-1 letters as the file system folds them; other letters are
// left as they are, so two spellings differing only there stay two names.
void fold_case(char* text) {
    auto* p = reinterpret_cast<unsigned char*>(text);
    for (; *p; ++p) {
        if (*p >= 'a' && *p <= 'z') {
            *p = static_cast<unsigned char>(*p - 32);
        } else if (*p == 0xC3 && p[1] >= 0xA0 && p[1] <= 0xBE && p[1] != 0xB7) {
            // The letter é, bytes C3 A9, becomes É, C3 89. B7 is left out above because it is the
            // division sign, which has no capital.
            p[1] = static_cast<unsigned char>(p[1] - 32);
            ++p;
        }
    }
}

uint64_t fnv1a(const char* text) {
    uint64_t hash = 14695981039346656037ull;
    for (; *text; ++text) {
        hash ^= static_cast<unsigned char>(*text);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

// The path loses its long-path prefix, its forward slashes and its trailing backslashes and is
// case-folded before it is hashed. C:/Kobu/ and c:\kobu both become C:\KOBU and so share a name.
void instance_name_of(const char* final_path, char out[kInstanceNameSize]) {
    char path[kFolderSize];
    const char* from = final_path ? final_path : "";
    if (std::strncmp(from, "\\\\?\\UNC\\", 8) == 0) {
        from += 7; // its backslash and the one put first make the two of a UNC path
        path[0] = '\\';
        std::strncpy(path + 1, from, sizeof path - 2);
    } else {
        if (std::strncmp(from, "\\\\?\\", 4) == 0) from += 4;
        std::strncpy(path, from, sizeof path - 1);
    }
    // strncpy writes no terminator when the path fills its limit.
    path[sizeof path - 1] = 0;
    for (char* p = path; *p; ++p)
        if (*p == '/') *p = '\\';
    size_t n = std::strlen(path);
    while (n > 0 && path[n - 1] == '\\')
        path[--n] = 0;
    fold_case(path);
    uint64_t hash = fnv1a(path);
    constexpr char kPrefix[] = "Local\\Kobu-";
    constexpr size_t kPrefixSize = sizeof kPrefix - 1;
    std::memcpy(out, kPrefix, kPrefixSize);
    const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < 16; ++i)
        out[kPrefixSize + i] = digits[(hash >> (60 - 4 * i)) & 0xF];
    // The prefix of 11 characters, 16 hex digits and this terminator need 28 bytes in out.
    out[kPrefixSize + 16] = 0;
}

void data_folder_instance_name(char out[kInstanceNameSize]) {
    char resolved[kFolderSize];
    // If the path cannot be resolved, the name is made from the folder as it was chosen.
    if (!plat_final_folder_path(g_app.data_folder, resolved, sizeof resolved))
        std::strncpy(resolved, g_app.data_folder, sizeof resolved);
    resolved[sizeof resolved - 1] = 0;
    instance_name_of(resolved, out);
}

bool hand_over_acceptable(uint32_t kind, uint32_t bytes, const void* data) {
    if (kind != kHandOverKind || data == nullptr || bytes == 0 || bytes % 2 != 0 ||
        bytes > kHandOverMaxUnits * 2)
        return false;
    uint32_t units = bytes / 2;
    const auto* text = static_cast<const unsigned char*>(data);
    for (uint32_t i = 0; i < units; ++i) {
        bool nul = text[2 * i] == 0 && text[2 * i + 1] == 0;
        // The only zero unit must be the last one, so the text ends exactly where bytes says. A
        // single zero unit passes, as an empty line.
        if (nul != (i == units - 1)) return false;
    }
    return true;
}

// The result points into line, not to a copy, so it lasts only as long as line does. From "C:\My
// Kobu\Kobu.exe" /m=5 it starts at /m=5, as the quotes protect the space in the path.
const char16_t* arguments_after_program(const char16_t* line) {
    if (!line) return u"";
    auto space = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (space(*line))
        ++line;
    bool quoted = false;
    for (; *line && (quoted || !space(*line)); ++line)
        if (*line == u'"') quoted = !quoted;
    while (space(*line))
        ++line;
    return line;
}

bool several_copies_allowed() {
    char path[kFolderPathSize];
    copy_text(path, sizeof path, g_app.data_folder);
    std::strncat(path, kSettingsFileName, sizeof path - std::strlen(path) - 1);
    PlatFile file = plat_open_read(path);
    if (file == kNoFile) return false;
    uint32_t header = check_settings_header(file);
    uint32_t word = 0;
    // Only a file of the format that has the field; the rest of it is not needed.
    if (header == kHeaderCurrent) {
        constexpr uint32_t at = offsetof(SettingsBlock, allow_several_copies);
        uint8_t chunk[512];
        uint32_t position = 0;
        // Positions count from where check_settings_header leaves the file. The field may fall
        // across two reads, so its four bytes are gathered one by one.
        while (position < at + 4) {
            uint32_t want = at + 4 - position < sizeof chunk ? at + 4 - position : sizeof chunk;
            uint32_t got = plat_read(file, chunk, want);
            if (got == 0) break;
            for (uint32_t i = 0; i < got; ++i, ++position)
                if (position >= at) reinterpret_cast<uint8_t*>(&word)[position - at] = chunk[i];
        }
        // A file that ends before the field is complete counts as not allowing several copies.
        if (position < at + 4) word = 0;
    }
    plat_close(file);
    return word != 0;
}

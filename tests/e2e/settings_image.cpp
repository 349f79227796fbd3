#include "settings_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/settings_block.h"
#include "core/settings_file.h"

// The block is copied whole between g_settings and the file bytes, so the two sizes have to agree.
static_assert(sizeof(SettingsBlock) == e2e::kBlockSize);

namespace e2e {

namespace {
// A short file leaves the rest of the block zero and a long one is cut: a file of 108 bytes fills
// the first 100 bytes of the block.
void block_from(const std::vector<uint8_t>& file) {
    std::memset(&g_settings, 0, sizeof g_settings);
    if (file.size() > kHeaderSize)
        std::memcpy(&g_settings, file.data() + kHeaderSize,
                    std::min(file.size() - kHeaderSize, kBlockSize));
}

// The end is exclusive: {1280, 44} ignores the words at 1280 to 1320 and compares the one at 1324.
// compare_settings() asks only about a word's first byte.
bool ignored_at(size_t offset, std::initializer_list<Range> ignored) {
    for (const Range& r : ignored)
        if (offset >= r.offset && offset < r.offset + r.size) return true;
    return false;
}

char shown(uint8_t c) {
    return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
}
} // namespace

SettingsImage SettingsImage::defaults(const char* version) {
    std::memset(&g_settings, 0, sizeof g_settings);
    apply_defaults();
    std::vector<uint8_t> file(kFileSize, 0);
    std::memcpy(file.data(), "KOBU1", 5);
    // Takes exactly three characters, so a version must have at least three; "500" completes the
    // header "KOBU1500".
    std::memcpy(file.data() + 5, version, 3);
    std::memcpy(file.data() + kHeaderSize, &g_settings, kBlockSize);
    return SettingsImage(std::move(file));
}

std::string SettingsImage::header() const {
    return std::string(file_.begin(), file_.begin() + std::min(file_.size(), kHeaderSize));
}

uint32_t SettingsImage::u32(size_t offset) const {
    const uint8_t* p = file_.data() + kHeaderSize + offset;
    // Lowest byte first: 2C 01 00 00 reads as 300. The cast keeps the top byte from being shifted
    // into an int's sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void SettingsImage::set_u32(size_t offset, uint32_t value) {
    uint8_t* p = file_.data() + kHeaderSize + offset;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string SettingsImage::text(size_t offset, size_t size) const {
    const char* p = reinterpret_cast<const char*>(file_.data() + kHeaderSize + offset);
    return std::string(p, strnlen(p, size));
}

void SettingsImage::set_text(size_t offset, size_t size, const char* text) {
    fill(offset, size, 0);
    // The field's last byte stays 0, so a 16-byte name keeps at most 15 characters.
    std::memcpy(file_.data() + kHeaderSize + offset, text, std::min(std::strlen(text), size - 1));
}

void SettingsImage::fill(size_t offset, size_t size, uint8_t byte) {
    std::memset(file_.data() + kHeaderSize + offset, byte, size);
}

SettingsImage SettingsImage::loaded_as_format_400() const {
    SettingsImage out = defaults(); // for its header; defaults() uses g_settings too
    block_from(file_);
    apply_format_500_defaults();
    std::memcpy(out.file_.data() + kHeaderSize, &g_settings, kBlockSize);
    return out;
}

std::string compare_settings(const SettingsImage& got, const SettingsImage& want,
                             std::initializer_list<Range> ignored) {
    char line[160];
    if (got.bytes().empty()) return "dKobu.dat is missing or empty";
    if (got.bytes().size() != kFileSize) {
        std::snprintf(line, sizeof line, "dKobu.dat has %zu bytes, expected %zu",
                      got.bytes().size(), kFileSize);
        return line;
    }
    if (got.header() != "KOBU1500") return "dKobu.dat starts \"" + got.header() + "\"";
    std::string out;
    int shown_count = 0, total = 0;
    for (size_t off = 0; off < kBlockSize; off += 4) {
        if (ignored_at(off, ignored) || got.u32(off) == want.u32(off)) continue;
        ++total;
        // Differences past the eighth are still counted for the total but not described.
        if (++shown_count > 8) continue;
        const uint8_t* g = got.bytes().data() + kHeaderSize + off;
        const uint8_t* w = want.bytes().data() + kHeaderSize + off;
        std::snprintf(
            line, sizeof line,
            "\n    block offset %zu: got 0x%08X \"%c%c%c%c\", expected 0x%08X \"%c%c%c%c\"", off,
            got.u32(off), shown(g[0]), shown(g[1]), shown(g[2]), shown(g[3]), want.u32(off),
            shown(w[0]), shown(w[1]), shown(w[2]), shown(w[3]));
        out += line;
    }
    if (total == 0) return "";
    std::snprintf(line, sizeof line, "dKobu.dat differs in %d words:", total);
    return line + out;
}

} // namespace e2e

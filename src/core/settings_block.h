// The settings record: the 12000 bytes that follow the header of dKobu.dat.
// Every field sits at a fixed offset; the file is this struct byte for byte.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

constexpr uint32_t kViewCount = 4;
constexpr uint32_t kPathSize = 600;
constexpr uint32_t kNameSize = 16;

#include "core/settings_table.h"

struct SettingsBlock {
#define KOBU_MEMBER(name, offset, type, dims, ...) type name dims;
    KOBU_SETTINGS(KOBU_MEMBER)
#undef KOBU_MEMBER
};

#define KOBU_AT(name, offset, ...)                                                                 \
    static_assert(offsetof(SettingsBlock, name) == (offset), #name);
KOBU_SETTINGS(KOBU_AT)
#undef KOBU_AT
static_assert(sizeof(SettingsBlock) == 12000);
static_assert(std::is_standard_layout_v<SettingsBlock>);
static_assert(std::is_trivially_copyable_v<SettingsBlock>);
static_assert(alignof(SettingsBlock) == 4);
#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the settings file is little-endian");
#endif

extern SettingsBlock g_settings;

// Settings words are read by the counting and alarm threads while the main thread may change
// them; every such access is a whole-word atomic so that the program stays free of data races.
inline uint32_t ld(const uint32_t& word) {
    return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(word)).load(std::memory_order_relaxed);
}
inline void st(uint32_t& word, uint32_t value) {
    std::atomic_ref<uint32_t>(word).store(value, std::memory_order_relaxed);
}

// How a stored word is read: a damaged file may hold anything, so the value is bounded where it
// is used, and the stored bytes stay as they were.
struct SettingRange {
    uint32_t low, high;    // what reads as itself
    uint32_t below, above; // what a value outside reads as
    constexpr uint32_t bound(uint32_t v) const { return v < low ? below : v > high ? above : v; }
};
constexpr SettingRange kAnyValue{0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu};

namespace setting_range {
#define ANY kAnyValue
#define CLAMP(lo, hi) (SettingRange{lo, hi, lo, hi})
#define READS(lo, hi, as) (SettingRange{lo, hi, as, as})
#define RANGE(lo, hi, below, above) (SettingRange{lo, hi, below, above})
#define KOBU_RANGE_OF(name, offset, type, dims, kind, flags, range, ...)                           \
    constexpr SettingRange name = range;
KOBU_SETTINGS(KOBU_RANGE_OF)
#undef KOBU_RANGE_OF
#undef ANY
#undef CLAMP
#undef READS
#undef RANGE
} // namespace setting_range

// setting::name(element) reads a stored word as its range says.
namespace setting {
template <class T> inline const uint32_t& word_of(const T& field, uint32_t element) {
    if constexpr (std::is_array_v<T>) {
        constexpr uint32_t count = static_cast<uint32_t>(std::extent_v<T>);
        return field[element < count ? element : count - 1];
    } else {
        (void)element;
        return field;
    }
}
#define KOBU_READ_WORD(name)                                                                       \
    inline uint32_t name(uint32_t element = 0) {                                                  \
        return setting_range::name.bound(ld(word_of(g_settings.name, element)));                   \
    }
#define KOBU_READ_TEXT(name)
#define KOBU_READ_BYTES(name)
#define KOBU_READ_RESERVED(name)
#define KOBU_READ(name, offset, type, dims, kind, ...) KOBU_READ_##kind(name)
KOBU_SETTINGS(KOBU_READ)
#undef KOBU_READ
#undef KOBU_READ_WORD
#undef KOBU_READ_TEXT
#undef KOBU_READ_BYTES
#undef KOBU_READ_RESERVED
} // namespace setting

inline uint32_t shown_extra_views() { return setting::extra_views(); }

/*
 * Builds, at compile time, one table row for each settings field from the KOBU_SETTINGS list, and
 * stores defaults from it into a raw record. Place and size come from SettingsBlock itself, while
 * kind, flags, range and defaults come from the list. store_defaults_where selects rows by flag
 * and passes each element to store_field_default, which writes by the field's kind.
 */
#include "core/settings_fields.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "core/settings_block.h"
#include "core/text_util.h"

namespace {

// A char array is one text, and a two-dimensional one is a text per row: char[4][600] gives 4
// elements of 600 bytes, where counting characters would give 2400.
template <class T> constexpr uint32_t element_count() {
    using Element = std::remove_all_extents_t<T>;
    if constexpr (std::is_same_v<Element, char>)
        return std::rank_v<T> == 2 ? static_cast<uint32_t>(std::extent_v<T, 0>) : 1;
    else if constexpr (std::is_array_v<T>)
        return static_cast<uint32_t>(std::extent_v<T, 0>);
    else
        return 1;
}

// Expands to the first four members of SettingsField, so their order there must match.
#define KOBU_PLACE(field)                                                                          \
    #field, static_cast<uint32_t>(offsetof(SettingsBlock, field)),                                 \
        static_cast<uint32_t>(sizeof(SettingsBlock::field)),                                       \
        element_count<decltype(SettingsBlock::field)>()

// More than kMaxDefaultValues values would index past the array, which stops the compile because
// kFields is constexpr. A single value serves every element through default_of.
constexpr SettingsField with_default(SettingsField field, std::initializer_list<uint32_t> values) {
    field.value_count = static_cast<uint32_t>(values.size());
    uint32_t i = 0;
    for (uint32_t v : values) field.values[i++] = v;
    return field;
}

// The table's columns, spelt as it spells them.
constexpr uint32_t D = kHasDefault;
constexpr uint32_t S = kSimple;
constexpr uint32_t SA = kSimpleAllViews;
constexpr uint32_t F = kFormat500 | kHasDefault;
// The value sits above the flag bits and must fit in 24 bits: SV(5) is 16 + 1280 = 1296, and 1296
// >> 8 gives 5 back.
constexpr uint32_t SV(uint32_t value) { return kSimpleOwnValue | value << kSimpleValueShift; }
#define ANY kAnyValue
#define CLAMP(lo, hi) (SettingRange{lo, hi, lo, hi})
#define READS(lo, hi, as) (SettingRange{lo, hi, as, as})
#define RANGE(lo, hi, below, above) (SettingRange{lo, hi, below, above})

#define KOBU_WORD(name, flags, range, ...)                                                         \
    with_default(SettingsField{KOBU_PLACE(name), FieldKind::word, (flags), range}, {__VA_ARGS__})
#define KOBU_BYTES(name, flags, range, ...)                                                        \
    SettingsField{KOBU_PLACE(name), FieldKind::bytes, (flags), range}
#define KOBU_TEXT(name, flags, range, initial)                                                     \
    SettingsField{KOBU_PLACE(name), FieldKind::text, (flags), range, 0, {}, (initial)}
#define KOBU_RESERVED(name, flags, range)                                                          \
    SettingsField{KOBU_PLACE(name), FieldKind::reserved, (flags), range, 1, {0}}
// __VA_OPT__ adds the comma only when a row has defaults, so that KOBU_RESERVED gets exactly its
// three arguments.
#define KOBU_ROW(name, offset, type, dims, kind, flags, range, ...)                                \
    KOBU_##kind(name, flags, range __VA_OPT__(, ) __VA_ARGS__),

constexpr SettingsField kFields[] = {KOBU_SETTINGS(KOBU_ROW)};

#undef KOBU_ROW
#undef KOBU_WORD
#undef KOBU_BYTES
#undef KOBU_TEXT
#undef KOBU_RESERVED
#undef ANY
#undef CLAMP
#undef READS
#undef RANGE
#undef KOBU_PLACE

} // namespace

const SettingsField* settings_fields() { return kFields; }
uint32_t settings_field_count() { return sizeof kFields / sizeof kFields[0]; }

// The caller keeps element below field.elements; it is not checked here.
void store_field_default(uint8_t* block, const SettingsField& field, uint32_t element,
                         bool simple) {
    const uint32_t size = field.element_size();
    uint8_t* at = block + field.offset + element * size;
    switch (field.kind) {
    case FieldKind::word: {
        uint32_t value = simple && field.has(kSimpleOwnValue) ? field.simple_value()
                                                              : field.default_of(element);
        // Stored atomically, as other threads may be reading the word; the block must therefore be
        // aligned to 4 bytes.
        st(*reinterpret_cast<uint32_t*>(at), value);
        break;
    }
    case FieldKind::text:
        // The whole field is cleared, so no tail of an older text survives.
        std::memset(at, 0, size);
        copy_text(reinterpret_cast<char*>(at), size, field.text_default);
        break;
    case FieldKind::bytes:
    case FieldKind::reserved: std::memset(at, 0, size); break;
    }
}

void store_defaults_where(uint8_t* block, uint32_t flags, uint32_t unless) {
    for (uint32_t i = 0; i < settings_field_count(); ++i) {
        const SettingsField& field = kFields[i];
        // One matching bit of flags is enough. An unless of 0 excludes nothing, since has(0) is
        // false.
        if (!field.has(flags) || field.has(unless)) continue;
        for (uint32_t e = 0; e < field.elements; ++e) store_field_default(block, field, e, false);
    }
}

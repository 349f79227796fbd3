#include "core/settings_fields.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "core/settings_block.h"
#include "core/text_util.h"

namespace {

template <class T> constexpr uint32_t element_count() {
    using Element = std::remove_all_extents_t<T>;
    if constexpr (std::is_same_v<Element, char>)
        return std::rank_v<T> == 2 ? static_cast<uint32_t>(std::extent_v<T, 0>) : 1;
    else if constexpr (std::is_array_v<T>)
        return static_cast<uint32_t>(std::extent_v<T, 0>);
    else
        return 1;
}

#define KOBU_PLACE(field)                                                                          \
    #field, static_cast<uint32_t>(offsetof(SettingsBlock, field)),                                 \
        static_cast<uint32_t>(sizeof(SettingsBlock::field)),                                       \
        element_count<decltype(SettingsBlock::field)>()
// A word field; the values after the flags are its default(s), one for all or one per element.
#define WORD(field, flags, ...)                                                                    \
    SettingsField{KOBU_PLACE(field), FieldKind::word, (flags),                                     \
                  static_cast<uint32_t>(std::initializer_list<uint32_t>{__VA_ARGS__}.size()),      \
                  {__VA_ARGS__}, nullptr, 0}
#define WORD_NO_DEFAULT(field)                                                                     \
    SettingsField{KOBU_PLACE(field), FieldKind::word, 0, 0, {}, nullptr, 0}
#define TEXT(field, flags, initial)                                                                \
    SettingsField{KOBU_PLACE(field), FieldKind::text, (flags), 0, {}, (initial), 0}
#define RESERVED(field, flags)                                                                     \
    SettingsField{KOBU_PLACE(field), FieldKind::reserved, (flags), 1, {0}, nullptr, 0}

constexpr uint32_t D = kHasDefault;
constexpr uint32_t S = kSimple;
constexpr uint32_t F = kFormat500 | kHasDefault;
constexpr char kTimeUpText[] = "The Kobu is Done";

constexpr SettingsField with_simple_value(SettingsField field, uint32_t value) {
    field.flags |= kSimpleOwnValue;
    field.simple_value = value;
    return field;
}

constexpr SettingsField kFields[] = {
    WORD(remember_times, D | S, 1),
    RESERVED(reserved_4, 0),
    with_simple_value(RESERVED(reserved_8, S), 0),
    RESERVED(reserved_12, 0),
    WORD(on_top, D | S, 0),
    RESERVED(reserved_20, 0),
    WORD(minimise_to_tray, D | S, 0),
    WORD(hide_buttons, D | S, 0),
    RESERVED(reserved_32, 0),
    WORD(edit_hours, D, 0),
    WORD(edit_minutes, D, 5),
    WORD(edit_seconds, D, 0),
    WORD(remember_position, D | S, 1),
    RESERVED(reserved_648, 0),
    WORD(quick_set_enabled, D | S, 1),
    WORD(quick_set_auto_start, D | S, 1),
    WORD(auto_reset, D | S, 0),
    WORD(auto_minimise, D | S, 0),
    WORD(show_window, D | S, 1),
    WORD(on_top_alarm, D | S, 1),
    WORD(mute, D | S, 0),
    WORD(show_seconds, D | S, 1),
    WORD_NO_DEFAULT(window_placement),
    WORD(transparent, D | S, 0),
    WORD(transparency_alpha, D, 65),
    RESERVED(reserved_1332, 0),
    RESERVED(reserved_1336, 0),
    WORD_NO_DEFAULT(custom_colours),
    RESERVED(reserved_2012, 0),
    WORD_NO_DEFAULT(random_state),
    WORD(day_view, D | S, 2),
    WORD_NO_DEFAULT(edit_days),
    RESERVED(reserved_2028, 0),
    WORD(quick_set_value, D, 30, 60, 90, 5, 10, 15, 30, 60, 90, 6, 12, 2),
    WORD(quick_set_period, D, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 3, 3),
    WORD(random_base_minutes, D, 5),
    WORD(random_spread_minutes, D, 55),
    WORD(extra_views, D | S, 0),
    WORD(view_duration, D, 300000),
    WORD(text_colour, D | S, 0x04FFFFFF, 0x04FFFF00, 0x04FF00FF, 0x0400FFFF),
    WORD(back_colour, D | S, 0),
    WORD(feature_level, D, 6),
    WORD(menu_views, D, 1),
    WORD(menu_day, D, 1),
    WORD(menu_on_top, D, 1),
    WORD(menu_transparent, D, 1),
    WORD(menu_mute, D, 1),
    WORD(menu_hide_buttons, D, 1),
    WORD(menu_seconds, D, 1),
    WORD(menu_random, D, 1),
    WORD(menu_sound, D, 1),
    WORD(menu_text, D, 1),
    TEXT(alarm_file, 0, nullptr),
    TEXT(time_up_text, D | S, kTimeUpText),
    WORD(warning, D | S, 0),
    WORD(auto_restart, D | S, 0),
    WORD(repeat_sound, D, 0),
    WORD(alarm_kind, D | S, 0),
    WORD(flash_display, D | S, 1),
    WORD(repeat_interval_ms, D | S, 1500),
    TEXT(font_face, D | S, "Arial"),
    with_simple_value(WORD(font_size, D | S, 50, 60, 60, 60), 60),
    WORD(text_size_mode, D | S, 1),
    RESERVED(reserved_9560, F),
    WORD(counts_down, F | kSimpleAllViews, 1),
    WORD(auto_start, F | kSimpleAllViews, 0),
    WORD(chess_left_minutes, F, 60),
    WORD(chess_left_seconds, F, 0),
    WORD(chess_right_minutes, F, 60),
    WORD(chess_right_seconds, F, 0),
    WORD(chess_hourglass, F, 0),
    WORD(chess_use_delay, F, 0),
    WORD(chess_delay_seconds, F, 5),
    TEXT(chess_left_name, F, "White"),
    TEXT(chess_right_name, F, "Black"),
    WORD(chess_alarm_kind, F, 0),
    TEXT(chess_alarm_file, 0, nullptr),
    WORD(start_in_chess_mode, F | S, 0),
    WORD(less_buttons, F | S, 0),
    WORD(menu_size, F, 1),
    // Newer than format 500 itself: a format-400 file gets them as zeros, the old way to play.
    WORD(chess_increment_seconds, F, 0),
    WORD(chess_delay_kind, F, 0),
    RESERVED(reserved_10280, 0),
};

#undef KOBU_PLACE
#undef WORD
#undef WORD_NO_DEFAULT
#undef TEXT
#undef RESERVED

} // namespace

const SettingsField* settings_fields() { return kFields; }
uint32_t settings_field_count() { return sizeof kFields / sizeof kFields[0]; }

void store_field_default(uint8_t* block, const SettingsField& field, uint32_t element,
                         bool simple) {
    const uint32_t size = field.element_size();
    uint8_t* at = block + field.offset + element * size;
    switch (field.kind) {
    case FieldKind::word: {
        uint32_t value = simple && field.has(kSimpleOwnValue) ? field.simple_value
                                                              : field.default_of(element);
        st(*reinterpret_cast<uint32_t*>(at), value);
        break;
    }
    case FieldKind::text:
        // The whole field is cleared, so no tail of an older text survives.
        std::memset(at, 0, size);
        copy_text(reinterpret_cast<char*>(at), size, field.text_default);
        break;
    case FieldKind::reserved: std::memset(at, 0, size); break;
    }
}

void store_defaults_where(uint8_t* block, uint32_t flags, uint32_t unless) {
    for (uint32_t i = 0; i < settings_field_count(); ++i) {
        const SettingsField& field = kFields[i];
        if (!field.has(flags) || field.has(unless)) continue;
        for (uint32_t e = 0; e < field.elements; ++e) store_field_default(block, field, e, false);
    }
}

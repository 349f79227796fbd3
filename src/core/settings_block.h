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

struct SettingsBlock {
    uint32_t remember_times;          // 0
    uint32_t reserved_4;              // 4
    uint32_t reserved_8;              // 8: cleared by the Simple profile, read by nothing
    uint32_t reserved_12;             // 12
    uint32_t on_top;                  // 16
    uint32_t reserved_20;             // 20
    uint32_t minimise_to_tray;        // 24
    uint32_t hide_buttons;            // 28
    char reserved_32[600];            // 32
    uint32_t edit_hours;              // 632
    uint32_t edit_minutes;            // 636
    uint32_t edit_seconds;            // 640
    uint32_t remember_position;       // 644
    char reserved_648[600];           // 648
    uint32_t quick_set_enabled;       // 1248
    uint32_t quick_set_auto_start;    // 1252
    uint32_t auto_reset;              // 1256
    uint32_t auto_minimise;           // 1260
    uint32_t show_window;             // 1264
    uint32_t on_top_alarm;            // 1268
    uint32_t mute;                    // 1272
    uint32_t show_seconds;            // 1276
    uint32_t window_placement[11];    // 1280: a WINDOWPLACEMENT, length word first
    uint32_t transparent;             // 1324
    uint32_t transparency_alpha;      // 1328
    uint32_t reserved_1332;           // 1332
    char reserved_1336[612];          // 1336
    uint32_t custom_colours[16];      // 1948
    uint32_t reserved_2012;           // 2012
    uint32_t random_state;            // 2016
    uint32_t day_view;                // 2020
    uint32_t edit_days;               // 2024
    uint32_t reserved_2028;           // 2028
    uint32_t quick_set_value[12];     // 2032
    uint32_t quick_set_period[12];    // 2080
    uint32_t random_base_minutes;     // 2128
    uint32_t random_spread_minutes;   // 2132
    uint32_t extra_views;             // 2136
    uint32_t view_duration[4];        // 2140
    uint32_t text_colour[4];          // 2156
    uint32_t back_colour[4];          // 2172
    uint32_t feature_level;           // 2188
    uint32_t menu_views;              // 2192
    uint32_t menu_day;                // 2196
    uint32_t menu_on_top;             // 2200
    uint32_t menu_transparent;        // 2204
    uint32_t menu_mute;               // 2208
    uint32_t menu_hide_buttons;       // 2212
    uint32_t menu_seconds;            // 2216
    uint32_t menu_random;             // 2220
    uint32_t menu_sound;              // 2224
    uint32_t menu_text;               // 2228
    char alarm_file[4][600];          // 2232
    char time_up_text[4][600];        // 4632
    uint32_t warning[4];              // 7032
    uint32_t auto_restart[4];         // 7048
    uint32_t repeat_sound[4];         // 7064
    uint32_t alarm_kind[4];           // 7080
    uint32_t flash_display[4];        // 7096
    uint32_t repeat_interval_ms[4];   // 7112
    char font_face[4][600];           // 7128
    uint32_t font_size[4];            // 9528
    uint32_t text_size_mode[4];       // 9544
    uint32_t reserved_9560;           // 9560
    uint32_t counts_down[4];          // 9564
    uint32_t auto_start[4];           // 9580
    uint32_t chess_left_minutes;      // 9596
    uint32_t chess_left_seconds;      // 9600
    uint32_t chess_right_minutes;     // 9604
    uint32_t chess_right_seconds;     // 9608
    uint32_t chess_hourglass;         // 9612
    uint32_t chess_use_delay;         // 9616
    uint32_t chess_delay_seconds;     // 9620
    char chess_left_name[16];         // 9624
    char chess_right_name[16];        // 9640
    uint32_t chess_alarm_kind;        // 9656
    char chess_alarm_file[600];       // 9660
    uint32_t start_in_chess_mode;     // 10260
    uint32_t less_buttons;            // 10264
    uint32_t menu_size;               // 10268
    uint32_t chess_increment_seconds; // 10272: added to the mover's clock, 0 = none
    uint32_t chess_delay_kind;        // 10276: 0 simple, 1 Bronstein
    char reserved_10280[1720];        // 10280
};

#define KOBU_AT(field, off) static_assert(offsetof(SettingsBlock, field) == (off), #field)
KOBU_AT(remember_times, 0);
KOBU_AT(on_top, 16);
KOBU_AT(minimise_to_tray, 24);
KOBU_AT(hide_buttons, 28);
KOBU_AT(reserved_32, 32);
KOBU_AT(edit_hours, 632);
KOBU_AT(edit_minutes, 636);
KOBU_AT(edit_seconds, 640);
KOBU_AT(remember_position, 644);
KOBU_AT(reserved_648, 648);
KOBU_AT(quick_set_enabled, 1248);
KOBU_AT(quick_set_auto_start, 1252);
KOBU_AT(auto_reset, 1256);
KOBU_AT(auto_minimise, 1260);
KOBU_AT(show_window, 1264);
KOBU_AT(on_top_alarm, 1268);
KOBU_AT(mute, 1272);
KOBU_AT(show_seconds, 1276);
KOBU_AT(window_placement, 1280);
KOBU_AT(transparent, 1324);
KOBU_AT(transparency_alpha, 1328);
KOBU_AT(reserved_1336, 1336);
KOBU_AT(custom_colours, 1948);
KOBU_AT(random_state, 2016);
KOBU_AT(day_view, 2020);
KOBU_AT(edit_days, 2024);
KOBU_AT(quick_set_value, 2032);
KOBU_AT(quick_set_period, 2080);
KOBU_AT(random_base_minutes, 2128);
KOBU_AT(random_spread_minutes, 2132);
KOBU_AT(extra_views, 2136);
KOBU_AT(view_duration, 2140);
KOBU_AT(text_colour, 2156);
KOBU_AT(back_colour, 2172);
KOBU_AT(feature_level, 2188);
KOBU_AT(menu_views, 2192);
KOBU_AT(menu_text, 2228);
KOBU_AT(alarm_file, 2232);
KOBU_AT(time_up_text, 4632);
KOBU_AT(warning, 7032);
KOBU_AT(auto_restart, 7048);
KOBU_AT(repeat_sound, 7064);
KOBU_AT(alarm_kind, 7080);
KOBU_AT(flash_display, 7096);
KOBU_AT(repeat_interval_ms, 7112);
KOBU_AT(font_face, 7128);
KOBU_AT(font_size, 9528);
KOBU_AT(text_size_mode, 9544);
KOBU_AT(reserved_9560, 9560);
KOBU_AT(counts_down, 9564);
KOBU_AT(auto_start, 9580);
KOBU_AT(chess_left_minutes, 9596);
KOBU_AT(chess_left_seconds, 9600);
KOBU_AT(chess_right_minutes, 9604);
KOBU_AT(chess_right_seconds, 9608);
KOBU_AT(chess_hourglass, 9612);
KOBU_AT(chess_use_delay, 9616);
KOBU_AT(chess_delay_seconds, 9620);
KOBU_AT(chess_left_name, 9624);
KOBU_AT(chess_right_name, 9640);
KOBU_AT(chess_alarm_kind, 9656);
KOBU_AT(chess_alarm_file, 9660);
KOBU_AT(start_in_chess_mode, 10260);
KOBU_AT(less_buttons, 10264);
KOBU_AT(menu_size, 10268);
KOBU_AT(chess_increment_seconds, 10272);
KOBU_AT(chess_delay_kind, 10276);
KOBU_AT(reserved_10280, 10280);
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

// Stored values used as counts or indexes; a damaged file may hold anything, so they are
// bounded here, where they are used, and the stored bytes stay as they were.
inline uint32_t shown_extra_views() {
    uint32_t e = ld(g_settings.extra_views);
    return e > 3 ? 3 : e;
}

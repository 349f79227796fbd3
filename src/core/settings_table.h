// Every stored field of the settings record, once: the record's layout, its offset checks, the
// field table, the defaults, the range each word is read with, Reset and the offsets the tests
// use all come from this list.
//
// KOBU_SETTINGS(X) calls X(name, offset, type, dims, kind, flags, range, defaults...) per field,
// in the order of the offsets:
//   kind      WORD (32-bit words), TEXT (NUL-terminated single-byte texts), BYTES (small numbers
//             a byte each) or RESERVED (not a setting: read by nothing, written as zeros)
//   flags     D  Reset and a first run store the default; a field without D keeps its bytes
//                 (what Misc Reset keeps: the window's place, the history, the colours chosen)
//             F  format 500 added it: a format-400 file gets its default
//             S  the Simple profile stores the default of view 0; SA of every view; SV(n) n
//   range     how a word is read: ANY; CLAMP(lo, hi); READS(lo, hi, as): outside reads as `as`;
//             RANGE(lo, hi, below, above)
//   defaults  one value for every element or one per element; a text's initial text
#pragma once

#define KOBU_SETTINGS(X)                                                                           \
    X(remember_times, 0, uint32_t, , WORD, D | S, ANY, 1)                                          \
    X(reserved_4, 4, uint32_t, , RESERVED, 0, ANY)                                                 \
    X(reserved_8, 8, uint32_t, , RESERVED, S | SV(0), ANY) /* cleared by the Simple profile */     \
    X(reserved_12, 12, uint32_t, , RESERVED, 0, ANY)                                               \
    X(on_top, 16, uint32_t, , WORD, D | S, ANY, 0)                                                 \
    X(reserved_20, 20, uint32_t, , RESERVED, 0, ANY)                                               \
    X(minimise_to_tray, 24, uint32_t, , WORD, D | S, ANY, 0)                                       \
    X(hide_buttons, 28, uint32_t, , WORD, D | S, ANY, 0)                                           \
    X(reserved_32, 32, char, [600], RESERVED, 0, ANY)                                              \
    X(edit_hours, 632, uint32_t, , WORD, D, ANY, 0)                                                \
    X(edit_minutes, 636, uint32_t, , WORD, D, ANY, 5)                                              \
    X(edit_seconds, 640, uint32_t, , WORD, D, ANY, 0)                                              \
    X(remember_position, 644, uint32_t, , WORD, D | S, ANY, 1)                                     \
    X(reserved_648, 648, char, [600], RESERVED, 0, ANY)                                            \
    X(quick_set_enabled, 1248, uint32_t, , WORD, D | S, ANY, 1)                                    \
    X(quick_set_auto_start, 1252, uint32_t, , WORD, D | S, ANY, 1)                                 \
    X(auto_reset, 1256, uint32_t, , WORD, D | S, ANY, 0)                                           \
    X(auto_minimise, 1260, uint32_t, , WORD, D | S, ANY, 0)                                        \
    X(show_window, 1264, uint32_t, , WORD, D | S, ANY, 1)                                          \
    X(on_top_alarm, 1268, uint32_t, , WORD, D | S, ANY, 1)                                         \
    X(mute, 1272, uint32_t, , WORD, D | S, ANY, 0)                                                 \
    X(show_seconds, 1276, uint32_t, , WORD, D | S, ANY, 1)                                         \
    X(window_placement, 1280, uint32_t, [11], WORD, 0, ANY) /* a WINDOWPLACEMENT */                \
    X(transparent, 1324, uint32_t, , WORD, D | S, ANY, 0)                                          \
    X(transparency_alpha, 1328, uint32_t, , WORD, D, ANY, 65)                                      \
    X(reserved_1332, 1332, uint32_t, , RESERVED, 0, ANY)                                           \
    X(reserved_1336, 1336, char, [612], RESERVED, 0, ANY)                                          \
    X(custom_colours, 1948, uint32_t, [16], WORD, 0, ANY)                                          \
    X(reserved_2012, 2012, uint32_t, , RESERVED, 0, ANY)                                           \
    X(random_state, 2016, uint32_t, , WORD, 0, ANY)                                                \
    X(day_view, 2020, uint32_t, , WORD, D | S, ANY, 2)                                             \
    X(edit_days, 2024, uint32_t, , WORD, 0, ANY)                                                   \
    X(reserved_2028, 2028, uint32_t, , RESERVED, 0, ANY)                                           \
    X(quick_set_value, 2032, uint32_t, [12], WORD, D, ANY, 30, 60, 90, 5, 10, 15, 30, 60, 90, 6,   \
      12, 2)                                                                                       \
    X(quick_set_period, 2080, uint32_t, [12], WORD, D, ANY, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 3, 3)    \
    X(random_base_minutes, 2128, uint32_t, , WORD, D, ANY, 5)                                      \
    X(random_spread_minutes, 2132, uint32_t, , WORD, D, ANY, 55)                                   \
    X(extra_views, 2136, uint32_t, , WORD, D | S, CLAMP(0, 3), 0)                                  \
    X(view_duration, 2140, uint32_t, [4], WORD, D, ANY, 300000)                                    \
    X(text_colour, 2156, uint32_t, [4], WORD, D | S, ANY, 0x04FFFFFF, 0x04FFFF00, 0x04FF00FF,      \
      0x0400FFFF)                                                                                  \
    X(back_colour, 2172, uint32_t, [4], WORD, D | S, ANY, 0)                                       \
    X(feature_level, 2188, uint32_t, , WORD, D, ANY, 6)                                            \
    X(menu_views, 2192, uint32_t, , WORD, D, ANY, 1)                                               \
    X(menu_day, 2196, uint32_t, , WORD, D, ANY, 1)                                                 \
    X(menu_on_top, 2200, uint32_t, , WORD, D, ANY, 1)                                              \
    X(menu_transparent, 2204, uint32_t, , WORD, D, ANY, 1)                                         \
    X(menu_mute, 2208, uint32_t, , WORD, D, ANY, 1)                                                \
    X(menu_hide_buttons, 2212, uint32_t, , WORD, D, ANY, 1)                                        \
    X(menu_seconds, 2216, uint32_t, , WORD, D, ANY, 1)                                             \
    X(menu_random, 2220, uint32_t, , WORD, D, ANY, 1)                                              \
    X(menu_sound, 2224, uint32_t, , WORD, D, ANY, 1)                                               \
    X(menu_text, 2228, uint32_t, , WORD, D, ANY, 1)                                                \
    X(alarm_file, 2232, char, [4][600], TEXT, 0, ANY, nullptr)                                     \
    X(time_up_text, 4632, char, [4][600], TEXT, D | S, ANY, "The Kobu is Done")                    \
    X(warning, 7032, uint32_t, [4], WORD, D | S, ANY, 0)                                           \
    X(auto_restart, 7048, uint32_t, [4], WORD, D | S, READS(0, 4, 0), 0) /* 4: count on */         \
    X(repeat_sound, 7064, uint32_t, [4], WORD, D, ANY, 0)                                          \
    X(alarm_kind, 7080, uint32_t, [4], WORD, D | S, ANY, 0)                                        \
    X(flash_display, 7096, uint32_t, [4], WORD, D | S, ANY, 1)                                     \
    X(repeat_interval_ms, 7112, uint32_t, [4], WORD, D | S, ANY, 1500)                             \
    X(font_face, 7128, char, [4][600], TEXT, D | S, ANY, "Arial")                                  \
    X(font_size, 9528, uint32_t, [4], WORD, D | S | SV(60), ANY, 50, 60, 60, 60)                   \
    X(text_size_mode, 9544, uint32_t, [4], WORD, D | S, ANY, 1)                                    \
    X(reserved_9560, 9560, uint32_t, , RESERVED, F, ANY)                                           \
    X(counts_down, 9564, uint32_t, [4], WORD, F | SA, ANY, 1)                                      \
    X(auto_start, 9580, uint32_t, [4], WORD, F | SA, ANY, 0)                                       \
    X(chess_left_minutes, 9596, uint32_t, , WORD, F, ANY, 60)                                      \
    X(chess_left_seconds, 9600, uint32_t, , WORD, F, ANY, 0)                                       \
    X(chess_right_minutes, 9604, uint32_t, , WORD, F, ANY, 60)                                     \
    X(chess_right_seconds, 9608, uint32_t, , WORD, F, ANY, 0)                                      \
    X(chess_hourglass, 9612, uint32_t, , WORD, F, ANY, 0)                                          \
    X(chess_use_delay, 9616, uint32_t, , WORD, F, ANY, 0)                                          \
    X(chess_delay_seconds, 9620, uint32_t, , WORD, F, ANY, 5)                                      \
    X(chess_left_name, 9624, char, [16], TEXT, F, ANY, "White")                                    \
    X(chess_right_name, 9640, char, [16], TEXT, F, ANY, "Black")                                   \
    X(chess_alarm_kind, 9656, uint32_t, , WORD, F, ANY, 0)                                         \
    X(chess_alarm_file, 9660, char, [600], TEXT, 0, ANY, nullptr)                                  \
    X(start_in_chess_mode, 10260, uint32_t, , WORD, F | S, ANY, 0)                                 \
    X(less_buttons, 10264, uint32_t, , WORD, F | S, ANY, 0)                                        \
    X(menu_size, 10268, uint32_t, , WORD, F, ANY, 1)                                               \
    /* Newer than format 500 itself: a format-400 file gets them as zeros, the old way to play. */ \
    X(chess_increment_seconds, 10272, uint32_t, , WORD, F, CLAMP(0, 99), 0)                        \
    X(chess_delay_kind, 10276, uint32_t, , WORD, F, ANY, 0) /* 0 simple, 1 Bronstein */            \
    /* From here on, fields that a file of an older Kobu holds as zeros: zero keeps the old way. */ \
    X(recent_times, 10280, char, [8][32], TEXT, 0, ANY, nullptr) /* most recent first */          \
    X(snooze_minutes, 10536, uint32_t, [4], WORD, D, RANGE(1, 1440, 5, 1440), 0)                   \
    X(warn_minutes, 10552, uint32_t, [4], WORD, D, CLAMP(0, 999), 0)                               \
    X(alarm_volume, 10568, uint32_t, [4], WORD, D, RANGE(1, 100, 100, 100), 0)                     \
    X(allow_several_copies, 10584, uint32_t, , WORD, D, ANY, 0)                                    \
    X(hot_keys, 10588, uint32_t, [5], WORD, D, ANY, 0) /* virtual key, then HOTKEYF_ bits */       \
    X(view_name, 10608, char, [4][32], TEXT, D, ANY, "")                                           \
    X(sequence_steps, 10736, uint8_t, [16], BYTES, D, ANY, 0) /* 1..4 each, 0 ends the list */    \
    X(sequence_repeat, 10752, uint32_t, , WORD, D, ANY, 0)                                         \
    X(no_resume, 10756, uint32_t, , WORD, D, ANY, 0)                                               \
    X(wake_for_alarms, 10760, uint32_t, , WORD, D, ANY, 0)                                         \
    X(keep_awake, 10764, uint32_t, , WORD, D, ANY, 0)                                              \
    X(chess_stage_after, 10768, uint32_t, [2], WORD, D, CLAMP(0, 200), 0)                          \
    X(chess_stage_add_minutes, 10776, uint32_t, [2], WORD, D, CLAMP(0, 600), 0)                    \
    X(chess_stage_increment, 10784, uint32_t, [2], WORD, D, CLAMP(0, 99), 0)                       \
    X(chess_time_control, 10792, uint32_t, , WORD, D, READS(0, 8, 0), 0) /* 0 = Custom */          \
    X(chess_warn_seconds, 10796, uint32_t, , WORD, D, CLAMP(0, 99), 0) /* 0 = off */               \
    X(reserved_10800, 10800, char, [1200], RESERVED, 0, ANY)

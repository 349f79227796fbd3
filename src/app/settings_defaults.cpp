// The defaults of every setting. Kept apart from the file code so that tools can build a
// default record without the rest of the program.
#include <cstring>

#include "app/settings_block.h"
#include "app/settings_file.h"
#include "app/text_util.h"

SettingsBlock g_settings;

namespace {
constexpr char kDefaultTimeUpText[] = "The Kobu is Done";

template <size_t N> void fill(uint32_t (&field)[N], uint32_t value) {
    for (auto& w : field) st(w, value);
}
}  // namespace

void apply_format_500_defaults() {
    SettingsBlock& s = g_settings;
    st(s.reserved_9560, 0);
    fill(s.counts_down, 1);
    fill(s.auto_start, 0);
    st(s.chess_left_minutes, 60);
    st(s.chess_left_seconds, 0);
    st(s.chess_right_minutes, 60);
    st(s.chess_right_seconds, 0);
    st(s.chess_hourglass, 0);
    st(s.chess_use_delay, 0);
    st(s.chess_delay_seconds, 5);
    std::memset(s.chess_left_name, 0, sizeof s.chess_left_name);
    std::memset(s.chess_right_name, 0, sizeof s.chess_right_name);
    copy_text(s.chess_left_name, kNameSize, "White");
    copy_text(s.chess_right_name, kNameSize, "Black");
    st(s.chess_alarm_kind, 0);
    st(s.start_in_chess_mode, 0);
    st(s.less_buttons, 0);
    st(s.menu_size, 1);
}

void apply_defaults() {
    SettingsBlock& s = g_settings;
    st(s.remember_times, 1);
    st(s.on_top, 0);
    st(s.minimise_to_tray, 0);
    st(s.hide_buttons, 0);
    st(s.edit_hours, 0);
    st(s.edit_minutes, 5);
    st(s.edit_seconds, 0);
    st(s.remember_position, 1);
    st(s.quick_set_enabled, 1);
    st(s.quick_set_auto_start, 1);
    st(s.auto_reset, 0);
    st(s.auto_minimise, 0);
    st(s.show_window, 1);
    st(s.on_top_alarm, 1);
    st(s.mute, 0);
    st(s.show_seconds, 1);
    st(s.transparent, 0);
    st(s.transparency_alpha, 65);
    st(s.day_view, 2);
    static constexpr uint32_t kQuickValues[12] = {30, 60, 90, 5, 10, 15, 30, 60, 90, 6, 12, 2};
    static constexpr uint32_t kQuickPeriods[12] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 3, 3};
    for (int i = 0; i < 12; ++i) {
        st(s.quick_set_value[i], kQuickValues[i]);
        st(s.quick_set_period[i], kQuickPeriods[i]);
    }
    st(s.random_base_minutes, 5);
    st(s.random_spread_minutes, 55);
    st(s.extra_views, 0);
    fill(s.view_duration, 300000);
    static constexpr uint32_t kTextColours[4] = {0x04FFFFFF, 0x04FFFF00, 0x04FF00FF, 0x0400FFFF};
    static constexpr uint32_t kFontSizes[4] = {50, 60, 60, 60};
    for (int v = 0; v < 4; ++v) {
        st(s.text_colour[v], kTextColours[v]);
        st(s.font_size[v], kFontSizes[v]);
        std::memset(s.time_up_text[v], 0, kPathSize);
        copy_text(s.time_up_text[v], kPathSize, kDefaultTimeUpText);
        std::memset(s.font_face[v], 0, kPathSize);
        copy_text(s.font_face[v], kPathSize, "Arial");
    }
    fill(s.back_colour, 0);
    st(s.feature_level, 6);
    for (uint32_t* flag = &s.menu_views; flag <= &s.menu_text; ++flag) st(*flag, 1);
    fill(s.warning, 0);
    fill(s.auto_restart, 0);
    fill(s.repeat_sound, 0);
    fill(s.alarm_kind, 0);
    fill(s.flash_display, 1);
    fill(s.repeat_interval_ms, 1500);
    fill(s.text_size_mode, 1);
    apply_format_500_defaults();
}


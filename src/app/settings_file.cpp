#include "app/settings_file.h"

#include <cstring>

#include "app/app_state.h"
#include "app/simple_mode.h"
#include "app/text_util.h"
#include "timing/views.h"

namespace {

constexpr char kMagic[] = "KOBU1";
constexpr char kVersion[] = "500";
constexpr char kDefaultTimeUpText[] = "The Kobu is Done";

void settings_path(char* out) {
    copy_text(out, kPathSize, g_app.data_folder);
    append_text(out, kPathSize, kSettingsFileName);
}

template <size_t N> void fill(uint32_t (&field)[N], uint32_t value) {
    for (auto& w : field) st(w, value);
}

}  // namespace

uint32_t check_settings_header(PlatFile file) {
    char magic[5] = {};
    char version[4] = {};
    uint32_t got = plat_read(file, magic, 5);
    if (got != 5 || std::memcmp(magic, kMagic, 5) != 0) return kHeaderBadMagic;
    got = plat_read(file, version, 3);
    version[got] = 0;
    if (got == 3 && std::memcmp(version, kVersion, 3) == 0) return kHeaderCurrent;
    return read_decimal(version);
}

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

void terminate_setting_texts() {
    SettingsBlock& s = g_settings;
    for (int v = 0; v < 4; ++v) {
        terminate_field(s.alarm_file[v]);
        terminate_field(s.time_up_text[v]);
        terminate_field(s.font_face[v]);
    }
    terminate_field(s.chess_left_name);
    terminate_field(s.chess_right_name);
    terminate_field(s.chess_alarm_file);
}

void load_settings() {
    char path[kPathSize];
    settings_path(path);
    PlatFile file = plat_open_read(path);
    if (file == kNoFile) {
        apply_defaults();
        run_first_run_question();
        return;
    }
    uint32_t header = check_settings_header(file);
    if (header == kHeaderBadMagic) {
        apply_defaults();
    } else {
        auto* block = reinterpret_cast<uint8_t*>(&g_settings);
        uint32_t filled = 0;
        while (filled < sizeof(SettingsBlock)) {
            uint32_t got = plat_read(file, block + filled, sizeof(SettingsBlock) - filled);
            if (got == 0) break;
            filled += got;
        }
    }
    plat_close(file);
    if (header == 400) apply_format_500_defaults();
    else if (header < 400) apply_defaults();
    terminate_setting_texts();
}

void build_settings_file(uint8_t out[kSettingsFileSize]) {
    std::memcpy(out, kMagic, 5);
    std::memcpy(out + 5, kVersion, 3);
    std::memcpy(out + 8, &g_settings, sizeof(SettingsBlock));
    // Reserved bytes are not settings: whatever a damaged or newer file held there, the writer
    // stores zeros.
    SettingsBlock* block = reinterpret_cast<SettingsBlock*>(out + 8);
    block->reserved_4 = block->reserved_8 = block->reserved_12 = block->reserved_20 = 0;
    block->reserved_1332 = block->reserved_2012 = block->reserved_2028 = block->reserved_9560 = 0;
    std::memset(block->reserved_32, 0, sizeof block->reserved_32);
    std::memset(block->reserved_648, 0, sizeof block->reserved_648);
    std::memset(block->reserved_1336, 0, sizeof block->reserved_1336);
    std::memset(block->reserved_10272, 0, sizeof block->reserved_10272);
    if (g_app.cmdline_time_up_text) {
        // The command line's text is for this run only; the file keeps view 0's own text.
        char* field = reinterpret_cast<char*>(out + 8 + offsetof(SettingsBlock, time_up_text));
        std::memcpy(field, g_app.saved_time_up_text, kPathSize);
    }
}

void save_settings() {
    if (g_app.window_mode.load() == 0) {
        uint32_t placement[11];
        if (plat_get_window_placement(placement))
            for (int i = 0; i < 11; ++i) st(g_settings.window_placement[i], placement[i]);
    }
    normalise_time_boxes();
    static uint8_t bytes[kSettingsFileSize];
    build_settings_file(bytes);
    char path[kPathSize];
    settings_path(path);
    plat_write_file_replacing(path, bytes, kSettingsFileSize);
}

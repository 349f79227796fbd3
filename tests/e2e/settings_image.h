// dKobu.dat as the cases prepare it and expect it back, built from the program's own defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/settings_offsets.h"

namespace e2e {

constexpr size_t kHeaderSize = 8;
constexpr size_t kBlockSize = 12000;
constexpr size_t kFileSize = kHeaderSize + kBlockSize;

// Block offsets the cases use, as the program describes its record.
enum : size_t {
    kEditHours = settings_offset::edit_hours,
    kEditMinutes = settings_offset::edit_minutes,
    kEditSeconds = settings_offset::edit_seconds,
    kShowWindow = settings_offset::show_window,
    kMute = settings_offset::mute,
    kWindowPlacement = settings_offset::window_placement,
    kWindowPlacementSize = 44,
    kDayView = settings_offset::day_view,
    kEditDays = settings_offset::edit_days,
    kExtraViews = settings_offset::extra_views,
    kViewDuration = settings_offset::view_duration,
    kTextColour = settings_offset::text_colour,
    kBackColour = settings_offset::back_colour,
    kFeatureLevel = settings_offset::feature_level,
    kAlarmFile = settings_offset::alarm_file,
    kTimeUpText = settings_offset::time_up_text,
    // Per-view words, four each: view v's at offset + 4 * v.
    kAutoRestart = settings_offset::auto_restart,
    kRepeatSound = settings_offset::repeat_sound,
    kAlarmKind = settings_offset::alarm_kind,
    kRepeatIntervalMs = settings_offset::repeat_interval_ms,
    kFontSize = settings_offset::font_size,
    kFormat500First = 9560, // 9560..9659 and 10260..10279 are new in format 500
    kFormat500FirstEnd = 9660,
    kCountsDown = settings_offset::counts_down,
    kChessDelaySeconds = settings_offset::chess_delay_seconds,
    kChessLeftName = settings_offset::chess_left_name,
    kChessRightName = settings_offset::chess_right_name,
    kChessAlarmFile = settings_offset::chess_alarm_file,
    kFormat500Second = 10260,
    kFormat500SecondEnd = 10280,
    kMenuSize = settings_offset::menu_size,
    kTextSize = 600,
    kNameSize = 16,
};

struct Range {
    size_t offset;
    size_t size;
};

class SettingsImage {
  public:
    // "KOBU1" + version and the record that apply_defaults() makes.
    static SettingsImage defaults(const char* version = "500");
    // A file as read from disk; any size.
    explicit SettingsImage(std::vector<uint8_t> file) : file_(std::move(file)) {}

    const std::vector<uint8_t>& bytes() const { return file_; }
    std::string header() const;
    uint32_t u32(size_t offset) const;
    void set_u32(size_t offset, uint32_t value);
    std::string text(size_t offset, size_t size) const;          // up to the first NUL in the field
    void set_text(size_t offset, size_t size, const char* text); // zero-fills the field first
    void fill(size_t offset, size_t size, uint8_t byte);
    // What a format-400 file turns into once loaded: apply_format_500_defaults() over its block.
    SettingsImage loaded_as_format_400() const;

  private:
    std::vector<uint8_t> file_;
};

// Empty when `got` is a complete current-format file whose block equals `want`'s outside the
// ignored ranges; otherwise a description of the first differences.
std::string compare_settings(const SettingsImage& got, const SettingsImage& want,
                             std::initializer_list<Range> ignored);

} // namespace e2e

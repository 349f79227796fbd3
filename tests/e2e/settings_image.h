// dKobu.dat as the cases prepare it and expect it back, built from the program's own defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace e2e {

constexpr size_t kHeaderSize = 8;
constexpr size_t kBlockSize = 12000;
constexpr size_t kFileSize = kHeaderSize + kBlockSize;

// Block offsets the cases use.
enum : size_t {
    kEditHours = 632,
    kEditMinutes = 636,
    kEditSeconds = 640,
    kShowWindow = 1264,
    kMute = 1272,
    kWindowPlacement = 1280,
    kWindowPlacementSize = 44,
    kDayView = 2020,
    kEditDays = 2024,
    kExtraViews = 2136,
    kViewDuration = 2140,
    kTextColour = 2156,
    kBackColour = 2172,
    kFeatureLevel = 2188,
    kAlarmFile = 2232,
    kTimeUpText = 4632,
    // Per-view words, four each: view v's at offset + 4 * v.
    kAutoRestart = 7048,
    kRepeatSound = 7064,
    kAlarmKind = 7080,
    kRepeatIntervalMs = 7112,
    kFontSize = 9528,
    kFormat500First = 9560, // 9560..9659 and 10260..10271 are new in format 500
    kFormat500FirstEnd = 9660,
    kCountsDown = 9564,
    kChessDelaySeconds = 9620,
    kChessLeftName = 9624,
    kChessRightName = 9640,
    kChessAlarmFile = 9660,
    kFormat500Second = 10260,
    kFormat500SecondEnd = 10272,
    kMenuSize = 10268,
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

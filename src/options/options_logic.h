// What the options sheet decides without a window: its opening and closing steps, the
// conversions of its entries, its enabling rules and the actions of its buttons.
#pragma once

#include <cstdint>

#include "core/word_file.h"  // kWordFileName

constexpr uint32_t kShortestRepeatMs = 100;
constexpr uint32_t kFaceNameChars = 31; // what a LOGFONT holds
constexpr char kRandomPattern[] = "/*.*";

// --- the sheet ---------------------------------------------------------------------------
// Marks the sheet open and, in Simple mode, asks whether to leave it. False when the sheet must
// not be shown (the mark is then cleared again).
bool begin_options();
// Whatever closed the sheet: clears the mark, applies a Simple mode chosen meanwhile, saves.
void end_options();
// The view the Timer page edits, always 0..3.
uint32_t options_view();
void set_options_view(uint32_t v);

// --- conversions of stored entries ------------------------------------------------------
uint32_t stored_repeat_interval(uint32_t entered);
uint32_t stored_random_spread(uint32_t entered);
// The Timer page's snooze (1..1440), warning (0..999, 0 off) and volume (1..100) entries.
uint32_t stored_snooze_minutes(uint32_t entered);
uint32_t stored_warn_minutes(uint32_t entered);
uint32_t stored_alarm_volume(uint32_t entered);
// The font chooser works in the screen's pixels at `dpi`, the setting is a height at 96 DPI.
// The chooser is given the stored size as its height (lfHeight); it gives back the character
// height as -h, and the setting keeps the complement of that at 96 DPI, h - 1 there. Both ways
// round to the nearest pixel, so at 96 DPI and above a size taken to the screen and back is the
// same size.
int32_t chooser_height(uint32_t font_size, uint32_t dpi);
uint32_t font_size_from_chooser(int32_t chosen_height, uint32_t dpi);

// --- enabling rules -----------------------------------------------------------------------
struct TimerEnabling {
    bool file;         // the file edit and its "Change"
    bool interval;     // the repeat interval
    bool time_up_text; // off for every view while the command line gave the text
};
TimerEnabling timer_enabling(uint32_t v);
bool quick_set_rows_enabled();

// --- buttons --------------------------------------------------------------------------------
// "Test": the given kind and file (or folder) become the action in use and are performed once.
void test_alarm_action(uint32_t kind, const char* file, uint32_t volume = 100);
// The Timer page's alarm text, file and kind for view v, stored under the alarm texts' lock;
// the texts are whole 600-byte fields, cleared beyond their end.
void store_alarm_texts(uint32_t v, const char* text, const char* file, uint32_t kind);
// Each asks first; true when the user confirmed and the change was made.
bool reset_settings_if_confirmed();
bool enter_simple_mode_if_confirmed();
void edit_word_file();

#include "options/options_logic.h"

#include <cstdint>
#include <cstring>

#include "core/app_state.h"
#include "core/closing.h"
#include "core/message_box.h"
#include "ui/open_file.h"
#include "core/settings_file.h"
#include "core/simple_mode.h"
#include "core/states.h"
#include "core/text_util.h"
#include "engine/actions.h"
#include "engine/sequence.h"
#include "engine/views.h"
#include "platform/platform.h"

namespace {

constexpr char kAreYouSure[] = "Are you sure that you want to do this?";

// Lines may be null; only kResultOk counts as consent.
bool confirmed(const char* line1, const char* line2, const char* line3, const char* line4) {
    MessageRequest question;
    question.msg_kind = 1;
    question.msg_line1 = line1;
    question.msg_line2 = line2;
    question.msg_line3 = line3;
    question.msg_line4 = line4;
    return show_message(true, question) == kResultOk;
}

bool all_views_idle() {
    for (uint32_t v = 0; v < kViewCount; ++v)
        if (!view_stopped(g_app.view_state[v].load())) return false;
    return true;
}

} // namespace

bool begin_options() {
    g_app.options_open = 1;
    if (ld(g_settings.feature_level) == 0) {
        if (!confirmed("This will cancel Simple mode.", nullptr, kAreYouSure, nullptr)) {
            g_app.options_open = 0;
            return false;
        }
        st(g_settings.feature_level, 6);
    }
    return true;
}

void end_options() {
    g_app.options_open = 0;
    if (ld(g_settings.feature_level) == 0) {
        AlarmTextGuard guard;  // the profile resets view 0's alarm text
        apply_simple_profile();
    }
    // The program's closing save has been made; what follows it was never confirmed.
    if (program_closing()) return;
    save_settings();
    if (all_views_idle()) plat_invalidate_window(false);
}

uint32_t options_view() {
    // The mask needs kViewCount to be a power of two: with 4 views, 5 & 3 gives 1.
    return g_app.options_view.load() & (kViewCount - 1);
}

void set_options_view(uint32_t v) {
    g_app.options_view = v & (kViewCount - 1);
}

uint32_t stored_repeat_interval(uint32_t entered) {
    return entered < kShortestRepeatMs ? kShortestRepeatMs : entered;
}

uint32_t stored_random_spread(uint32_t entered) {
    return entered == 0 ? 1 : entered;
}

namespace {

uint32_t clamped(uint32_t v, uint32_t low, uint32_t high) {
    return v < low ? low : v > high ? high : v;
}

}  // namespace

// An entry is kept within what the field reads as itself, so that the page shows it again.
uint32_t stored_snooze_minutes(uint32_t entered) {
    return clamped(entered, setting_range::snooze_minutes.low, setting_range::snooze_minutes.high);
}

uint32_t stored_warn_minutes(uint32_t entered) {
    return clamped(entered, setting_range::warn_minutes.low, setting_range::warn_minutes.high);
}

uint32_t stored_alarm_volume(uint32_t entered) {
    return clamped(entered, setting_range::alarm_volume.low, setting_range::alarm_volume.high);
}

namespace {

constexpr int64_t kDpiOfSizes = 96;

// a * num / den to the nearest whole number, halves away from zero, kept within 32 bits.
int32_t rescaled(int64_t a, int64_t num, int64_t den) {
    int64_t magnitude = ((a < 0 ? -a : a) * num + den / 2) / den;
    int64_t r = a < 0 ? -magnitude : magnitude;
    if (r > INT32_MAX) return INT32_MAX;
    if (r < -INT32_MAX) return -INT32_MAX;
    return static_cast<int32_t>(r);
}

int64_t usable_dpi(uint32_t dpi) { return dpi == 0 ? kDpiOfSizes : dpi; }

} // namespace

int32_t chooser_height(uint32_t font_size, uint32_t dpi) {
    // A size that reads as negative (a damaged file) stays a character height, as it always was.
    return rescaled(static_cast<int32_t>(font_size), usable_dpi(dpi), kDpiOfSizes);
}

uint32_t font_size_from_chooser(int32_t chosen_height, uint32_t dpi) {
    return ~static_cast<uint32_t>(rescaled(chosen_height, kDpiOfSizes, usable_dpi(dpi)));
}

TimerEnabling timer_enabling(uint32_t v) {
    v &= kViewCount - 1;
    return {ld(g_settings.alarm_kind[v]) != alarm_kind::kSystemSound,
            ld(g_settings.repeat_sound[v]) == 1, g_app.cmdline_time_up_text != 1};
}

bool quick_set_rows_enabled() {
    return ld(g_settings.quick_set_enabled) == 1;
}

void test_alarm_action(uint32_t kind, const char* file, uint32_t volume) {
    perform_action_once(kind, file, stored_alarm_volume(volume));
}

void store_alarm_texts(uint32_t v, const char* text, const char* file, uint32_t kind) {
    v &= kViewCount - 1;
    SettingsBlock& s = g_settings;
    AlarmTextGuard guard;
    // Clearing first removes the tail of a longer old text. The kind is stored under the same
    // guard, so text, file and kind change together.
    std::memset(s.time_up_text[v], 0, kPathSize);
    copy_text(s.time_up_text[v], kPathSize, text);
    std::memset(s.alarm_file[v], 0, kPathSize);
    copy_text(s.alarm_file[v], kPathSize, file);
    st(s.alarm_kind[v], kind);
}

bool reset_settings_if_confirmed() {
    if (!confirmed("This will reset all settings to default.", nullptr, kAreYouSure, nullptr))
        return false;
    end_sequence();  // its steps are cleared with the rest
    {
        AlarmTextGuard guard;  // the defaults replace the alarm texts too
        apply_defaults();
    }
    fill_time_boxes();
    plat_invalidate_window(false);
    return true;
}

bool enter_simple_mode_if_confirmed() {
    if (!confirmed("In Simple mode most settings are disabled.",
                   "(To change this open the options window.)", nullptr, kAreYouSure))
        return false;
    st(g_settings.feature_level, 0);
    return true;
}

void edit_word_file() {
    char path[kFolderPathSize];
    copy_text(path, sizeof path, g_app.data_folder);
    append_text(path, sizeof path, kWordFileName);
    open_or_tell(path, "The word file could not be opened.");
}

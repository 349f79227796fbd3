/*
 * Offers Simple mode on the first run and applies its profile. The profile overwrites chosen
 * fields of g_settings in memory and leaves the others as they are, so defaults must already be in
 * place; nothing here writes the settings file.
 */
#include "app/simple_mode.h"

#include <cstring>

#include "app/app_state.h"
#include "app/message_box.h"
#include "app/text_util.h"
#include "platform/platform.h"

void apply_simple_profile() {
    SettingsBlock& s = g_settings;
    st(s.remember_times, 1);
    st(s.reserved_8, 0);
    st(s.mute, 0);
    st(s.flash_display[0], 1);
    st(s.on_top, 0);
    st(s.minimise_to_tray, 0);
    st(s.hide_buttons, 0);
    st(s.remember_position, 1);
    st(s.auto_reset, 0);
    st(s.quick_set_enabled, 1);
    st(s.quick_set_auto_start, 1);
    st(s.auto_minimise, 0);
    st(s.show_window, 1);
    st(s.show_seconds, 1);
    st(s.on_top_alarm, 1);
    st(s.transparent, 0);
    st(s.warning[0], 0);
    st(s.less_buttons, 0);
    st(s.start_in_chess_mode, 0);
    st(s.auto_restart[0], 0);
    st(s.extra_views, 0);
    g_app.current_view = 0;
    st(s.alarm_kind[0], 0);
    st(s.back_colour[0], 0);
    st(s.repeat_interval_ms[0], 1500);
    st(s.text_colour[0], 0x04FFFFFF);
    st(s.font_size[0], 60);
    st(s.text_size_mode[0], 1);
    st(s.day_view, 2);
    for (uint32_t v = 0; v < kViewCount; ++v) {
        st(s.counts_down[v], 1);
        st(s.auto_start[v], 0);
    }
    // The field is saved whole, so it is cleared first; otherwise the tail of a longer old text
    // would stay behind the new one.
    std::memset(s.time_up_text[0], 0, kPathSize);
    copy_text(s.time_up_text[0], kPathSize, "The Kobu is Done");
    std::memset(s.font_face[0], 0, kPathSize);
    copy_text(s.font_face[0], kPathSize, "Arial");
    // Without a main window there is nothing to update, and the stored values are all that
    // changes.
    if (plat_has_main_window()) {
        plat_apply_on_top(ld(g_settings.on_top) == 1);
        plat_invalidate_window(true);
    }
}

void run_first_run_question() {
    MessageRequest question;
    // Kind 1 shows the Cancel button, which serves as "no": any result but OK leads to level 6 and
    // the hint.
    question.msg_kind = 1;
    question.msg_line1 = "Thanks for trying Kobu. We hope you like it.";
    question.msg_line3 = "Do you want Kobu to be in Simple mode?";
    if (show_message(false, question) == kResultOk) {
        st(g_settings.feature_level, 0);
        apply_simple_profile();
        return;
    }
    st(g_settings.feature_level, 6);
    MessageRequest hint;
    hint.msg_line1 = "To set advanced options or see the help file";
    hint.msg_line2 = "Right Click on the main window or press 'M'";
    show_message(false, hint);
}

/*
 * Asks on a first run whether to use the reduced mode, and stores the profile's defaults over the
 * marked settings if the answer is yes.
 */
#include "core/simple_mode.h"

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/settings_fields.h"
#include "core/state_changes.h"
#include "platform/system.h"

void apply_simple_profile() {
    auto* block = reinterpret_cast<uint8_t*>(&g_settings);
    for (uint32_t i = 0; i < settings_field_count(); ++i) {
        const SettingsField& field = settings_fields()[i];
        if (!field.has(kSimple | kSimpleAllViews)) continue;
        // The profile is about view 0, apart from the fields it sets for every view.
        uint32_t elements = field.has(kSimpleAllViews) ? field.elements : 1;
        // Flags decide the reach: warning, marked S, is stored for element 0 only, while
        // counts_down, marked SA, is stored for all 4.
        for (uint32_t e = 0; e < elements; ++e) store_field_default(block, field, e, true);
    }
    g_app.current_view = 0;
    // Until a poster is set, this only notes the change for later.
    show_change(ui_change::kOnTop);
    plat_invalidate_window(true);
}

void run_first_run_question() {
    MessageRequest question;
    question.msg_kind = 1;
    question.msg_line1 = "Thanks for trying Kobu. We hope you like it.";
    question.msg_line3 = "Do you want Kobu to be in Simple mode?";
    if (show_message(false, question) == kResultOk) {
        // The profile skips feature_level, which has no S mark, so it is set here.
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

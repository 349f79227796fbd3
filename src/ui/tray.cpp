/*
 * Converts a transparency percentage to an alpha value and back, and composes the minimised title
 * and the tray tip. Both texts follow title_view() and fall back to a fixed one when it names no
 * view.
 */
#include "ui/tray.h"

#include "core/app_state.h"
#include "core/text_util.h"
#include "core/states.h"
#include "core/view_names.h"
#include "engine/sequence.h"
#include "engine/count_until.h"
#include "engine/time_text.h"

uint32_t alpha_from_percent(uint32_t percent) {
    if (percent > 99) return 5;
    if (percent == 0) return 255;
    // 1 gives 255, 50 gives 130 and 99 gives 5; 100 also stays at 5, so the result never reaches
    // 0.
    return (101 - percent) * 255 / 100;
}

uint32_t bounded_alpha(uint32_t alpha) { return alpha > 255 ? 255 : alpha; }

// Rounding undoes the 101 above: 130 gives 50 again, but 5 gives 99, so 100 does not come back.
uint32_t percent_from_alpha(uint32_t alpha) { return 100 - (bounded_alpha(alpha) * 100 / 255); }

void compose_title_text(uint32_t v, char* out, size_t cap) {
    if (cap == 0) return;
    out[0] = 0;
    if (v >= kViewCount) return;
    char text[kTimeTextSize];
    copy_view_text(v, text, nullptr);
    bool chess = g_app.chess_mode.load() != chess_phase::kOff;
    if (!chess && view_has_name(v)) {
        compose_view_label(v, out, cap);
        append_text(out, cap, " ");
    }
    append_text(out, cap, text);
    uint32_t step, count;
    // step and count are read only after sequence_progress has returned true.
    if (!chess && sequence_step_view() == v && sequence_progress(&step, &count)) {
        append_text(out, cap, " (");
        append_number(out, cap, step);
        append_text(out, cap, " of ");
        append_number(out, cap, count);
        append_text(out, cap, ")");
    }
}

void minimised_title_text(char out[kTipSize]) {
    uint32_t v = title_view();
    if (v >= kViewCount) copy_text(out, kTipSize, "Kobu");
    else compose_title_text(v, out, kTipSize);
}

void tray_tip_text(char out[kTipSize]) {
    uint32_t v = title_view();
    if (v >= kViewCount) {
        copy_text(out, kTipSize, kTrayTip);
        return;
    }
    compose_title_text(v, out, kTipSize);
    char until[32];
    if (compose_until_text(v, until, sizeof until)) {
        append_text(out, kTipSize, " ");
        append_text(out, kTipSize, until);
    }
}

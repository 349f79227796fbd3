#include "ui/tray.h"

#include "core/app_state.h"
#include "core/text_util.h"
#include "engine/time_text.h"

uint32_t alpha_from_percent(uint32_t percent) {
    if (percent > 99) return 5;
    if (percent == 0) return 255;
    return (101 - percent) * 255 / 100;
}

uint32_t bounded_alpha(uint32_t alpha) { return alpha > 255 ? 255 : alpha; }

uint32_t percent_from_alpha(uint32_t alpha) { return 100 - (bounded_alpha(alpha) * 100 / 255); }

void minimised_title_text(char out[kTimeTextSize]) {
    uint32_t v = title_view();
    if (v >= kViewCount) copy_text(out, kTimeTextSize, "Kobu");
    else copy_view_text(v, out, nullptr);
}

void tray_tip_text(char out[kTipSize]) {
    uint32_t v = title_view();
    if (v >= kViewCount) {
        copy_text(out, kTipSize, kTrayTip);
        return;
    }
    char text[kTimeTextSize];
    uint32_t weight;
    copy_view_text(v, text, &weight);
    copy_text(out, kTipSize, text);
}

/*
 * Lists a start task for each quick-set preset that is not zero, packed without gaps, and ends
 * with the fixed task for setting a time.
 */
#include "ui/jump_list.h"

#include "core/settings_block.h"
#include "core/text_util.h"

uint32_t jump_list_tasks(JumpTask out[kJumpTaskMax]) {
    uint32_t n = 0;
    for (uint32_t k = 0; k < kQuickSetCount; ++k) {
        if (ld(g_settings.quick_set_value[k]) == 0) continue;
        char label[kQuickSetLabelSize];
        quick_set_label(k, label);
        copy_text(out[n].title, kJumpTextSize, "Start ");
        append_text(out[n].title, kJumpTextSize, label);
        copy_text(out[n].arguments, kJumpTextSize, "/t=");
        append_text(out[n].arguments, kJumpTextSize, label);
        append_text(out[n].arguments, kJumpTextSize, " g");
        ++n;
    }
    // At most kQuickSetCount tasks precede it, so n still lies inside the array.
    copy_text(out[n].title, kJumpTextSize, "Set Time...");
    copy_text(out[n].arguments, kJumpTextSize, "/settime");
    return n + 1;
}

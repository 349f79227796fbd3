#include "ui/jump_list.h"

#include <cstdio>

#include "core/settings_block.h"

uint32_t jump_list_tasks(JumpTask out[kJumpTaskMax]) {
    uint32_t n = 0;
    for (uint32_t k = 0; k < kQuickSetCount; ++k) {
        if (ld(g_settings.quick_set_value[k]) == 0) continue;
        char label[kQuickSetLabelSize];
        quick_set_label(k, label);
        std::snprintf(out[n].title, kJumpTextSize, "Start %s", label);
        std::snprintf(out[n].arguments, kJumpTextSize, "/t=%s g", label);
        ++n;
    }
    std::snprintf(out[n].title, kJumpTextSize, "Set Time...");
    std::snprintf(out[n].arguments, kJumpTextSize, "/settime");
    return n + 1;
}

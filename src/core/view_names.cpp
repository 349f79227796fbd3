#include "core/view_names.h"

#include "core/settings_block.h"
#include "core/text_util.h"

static_assert(sizeof(SettingsBlock::view_name[0]) == kViewNameSize);

bool view_has_name(uint32_t v) { return v < kViewCount && g_settings.view_name[v][0] != 0; }

void compose_view_label(uint32_t v, char* out, size_t cap) {
    if (cap == 0) return;
    if (view_has_name(v)) {
        char name[kViewNameSize];
        // The field is copied whole first: a page storing a new name never leaves it open here.
        for (size_t i = 0; i < kViewNameSize; ++i) name[i] = g_settings.view_name[v][i];
        name[kViewNameSize - 1] = 0;
        copy_text(out, cap, name);
        return;
    }
    copy_text(out, cap, "Timer ");
    append_number(out, cap, v + 1);
}

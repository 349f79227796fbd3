/*
 * Turns stored presets into button labels and, once the popup closes, a chosen button id into a
 * time. The amounts, units and time boxes are all in the shared g_settings, read through ld and
 * written through st. A choice fills the boxes at once, while the reset and start are posted as
 * commands to run later.
 */
#include "ui/quick_set.h"

#include "core/app_state.h"
#include "core/states.h"
#include "core/text_util.h"
#include "engine/views.h"
#include "platform/platform.h"
#include "resources/ids_commands.h"
#include "resources/ids_quick_set.h"
#include "ui/layout.h"

namespace {

constexpr uint32_t kLastClosingId = 1299;
constexpr uint32_t kFallbackAmount = 5;

// A stored 0 or 1000 gives 5, while 1 to 999 pass unchanged.
uint32_t amount_to_set(uint32_t k) {
    uint32_t amount = ld(g_settings.quick_set_value[k]);
    return amount == 0 || amount > 999 ? kFallbackAmount : amount;
}

} // namespace

uint32_t quick_set_unit(uint32_t k) {
    if (k >= kQuickSetCount) return 3;
    uint32_t unit = ld(g_settings.quick_set_period[k]);
    return unit > 3 ? 3 : unit;
}

// The text is ended before the range check, so k = 12 leaves an empty label.
void quick_set_label(uint32_t k, char out[kQuickSetLabelSize]) {
    static const char* const kLetters[] = {"s", "m", "h", "d"};
    out[0] = 0;
    if (k >= kQuickSetCount) return;
    append_number(out, kQuickSetLabelSize, ld(g_settings.quick_set_value[k]));
    append_text(out, kQuickSetLabelSize, kLetters[quick_set_unit(k)]);
}

uint32_t quick_set_command_result(uint32_t id) {
    if (id == kQuickSetCancel) return kQuickSetCancel;
    if (id >= IDC_QUICK_SET_FIRST && id <= kLastClosingId) return id;
    return 0;
}

void apply_quick_set_choice(uint32_t result) {
    // Drops 0, Cancel and closing ids past the last preset, so k below stays a valid preset index.
    if (result < IDC_QUICK_SET_FIRST || result > IDC_QUICK_SET_LAST) return;
    uint32_t k = result - IDC_QUICK_SET_FIRST;
    SettingsBlock& s = g_settings;
    // The order matches the unit numbers: unit 1 picks edit_minutes.
    uint32_t* boxes[] = {&s.edit_seconds, &s.edit_minutes, &s.edit_hours, &s.edit_days};
    for (uint32_t* box : boxes)
        st(*box, 0);
    st(*boxes[quick_set_unit(k)], amount_to_set(k));
    fill_time_boxes();
    // Read before the posted Reset runs: a running view is only reset, never toggled.
    bool stopped = view_stopped(current_view_state());
    plat_post_command(CMD_RESET);
    if (ld(s.quick_set_auto_start) == 1 && stopped) plat_post_command(CMD_START_STOP);
}

ScreenPoint quick_set_origin(ScreenPoint cursor, uint32_t dpi) {
    int offset = scale_px(kQuickSetOffset, dpi);
    return {cursor.x - offset, cursor.y - offset};
}

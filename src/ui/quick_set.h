// The quick-set popup's rules: twelve preset times, two clicks to set and start a countdown.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kQuickSetCount = 12;
constexpr uint32_t kQuickSetCancel = 2;
constexpr uint32_t kQuickSetLabelSize = 16;
// The popup's top-left corner lies this far above and left of the cursor.
constexpr int kQuickSetOffset = 50;

// The unit of preset k: 0 seconds, 1 minutes, 2 hours, 3 days (any stored value above 3).
uint32_t quick_set_unit(uint32_t k);
// Button 1201 + k's text: the stored amount unchanged and the unit letter s, m, h or d.
void quick_set_label(uint32_t k, char out[kQuickSetLabelSize]);
// The result a WM_COMMAND with `id` gives the popup: 2 for Cancel, the id for 1201..1299,
// 0 when the command does not close the popup.
uint32_t quick_set_command_result(uint32_t id);
// After the popup: a preset 1201..1212 goes into the time boxes, then Reset and, with
// "Auto Start after QuickSet" on a stopped view, Start are posted. Anything else does nothing.
void apply_quick_set_choice(uint32_t result);

struct ScreenPoint {
    int x, y;
};
// At `dpi`, the offset is scaled from its size at 96 DPI.
ScreenPoint quick_set_origin(ScreenPoint cursor, uint32_t dpi = 96);

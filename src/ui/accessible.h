// What a screen reader is told of the painted display: each shown view is a static text named
// "Timer 1" to "Timer 4" (the players' names in chess mode), its value the text it shows and
// its state ("running", "stopped", "alarm", and when it counts to a time of day "running until
// 17:30") its description. Children are numbered from 1, as
// the accessibility interfaces number them; 0 is the display itself.
#pragma once

#include <cstdint>

#include "core/app_state.h"
#include "ui/layout.h"

constexpr uint32_t kAccessibleNameSize = 32;
constexpr uint32_t kNoAccessibleChild = 0xFFFFFFFF;

struct AccessibleView {
    char name[kAccessibleNameSize];
    char value[kTimeTextSize];
    char description[kAccessibleNameSize];  // with "until 17:30" and the step of a sequence
    bool current;  // the view the keys and buttons act on, while several are shown
};

uint32_t accessible_child_count();
// False for a child that is not shown.
bool describe_accessible_child(uint32_t child, AccessibleView* out);
// In client coordinates; the display's rectangle for child 0.
Rect accessible_child_rect(uint32_t child);
// The child under the client point: 0 on the display outside the views (the chess bar),
// kNoAccessibleChild outside the display.
uint32_t accessible_child_at(int x, int y);

// The events raised, numbered as the system numbers its WinEvents.
namespace accessible_event {
constexpr uint32_t kAlert = 0x0002;              // EVENT_SYSTEM_ALERT
constexpr uint32_t kReorder = 0x8004;            // EVENT_OBJECT_REORDER
constexpr uint32_t kNameChange = 0x800C;         // EVENT_OBJECT_NAMECHANGE
constexpr uint32_t kDescriptionChange = 0x800D;  // EVENT_OBJECT_DESCRIPTIONCHANGE
constexpr uint32_t kValueChange = 0x800E;        // EVENT_OBJECT_VALUECHANGE
}  // namespace accessible_event

// Compares the display with what listeners were last told and raises an event for each
// difference that matters to them (plat_accessible_event): the set of views, a name, a view
// starting, stopping or ending, the text's pattern of digits (not each second), and an alarm
// that began. The first call after forget_screen_readers only takes note. Main thread only.
void tell_screen_readers();
void forget_screen_readers();

// How the engine tells the main window that shared state changed, without knowing the window.
// The change is noted and one "state changed" message is posted, from whichever thread: the
// main window turns it into the caption, the strip's layout, the system menu, the time boxes
// and the title. Posted on the main thread too, so that a change made by a command is shown
// after the commands posted before it.
#pragma once

#include <cstdint>

namespace ui_change {
constexpr uint32_t kCaption = 1u << 0;      // the Start/Stop caption
constexpr uint32_t kStrip = 1u << 1;        // the strip's controls and the display's layout
constexpr uint32_t kSystemMenu = 1u << 2;   // the system menu's Start/Stop entry
constexpr uint32_t kTimeBoxes = 1u << 3;    // the time boxes show edit_days..edit_seconds
constexpr uint32_t kTitle = 1u << 4;        // the minimised window's title
constexpr uint32_t kMediaWatch = 1u << 5;   // has the media sound reached its end?
constexpr uint32_t kTaskbar = 1u << 6;      // the taskbar button's progress
constexpr uint32_t kAttention = 1u << 7;    // an alarm began (alarms_begun counts them) or its
                                            // window closed
constexpr uint32_t kPower = 1u << 8;        // the wake timer and staying awake follow the views
}  // namespace ui_change

using ChangeApplier = void (*)(uint32_t what);
// The main window says how it shows changes once it exists. Before that, and before any
// window exists, a change made on the main thread is shown at once.
void set_change_applier(ChangeApplier apply);

void show_change(uint32_t what);
// The main window's handler of the "state changed" message.
void apply_state_changes();

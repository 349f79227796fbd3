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
constexpr uint32_t kTaskbar = 1u << 6;      // the taskbar button's progress
constexpr uint32_t kAttention = 1u << 7;    // an alarm began (alarms_begun counts them) or its
                                            // window closed
constexpr uint32_t kOnTop = 1u << 16;       // the window is on top as the settings say
constexpr uint32_t kMinimise = 1u << 17;    // the main window goes to the taskbar (a Start)
constexpr uint32_t kPower = 1u << 8;        // the wake timer and staying awake follow the views
}  // namespace ui_change

// Work a worker asks of the main thread that changes nothing shown; it travels in the same
// message as the changes.
namespace main_task {
constexpr uint32_t kWatchMedia = 1u << 31;  // has the media sound reached its end?
}  // namespace main_task

using ChangeApplier = void (*)(uint32_t what);
// Sends the "state changed" message, or, where no message loop would take it, shows the noted
// changes at once; false when the message could not be sent (a full queue).
using ChangePoster = bool (*)();
// The main window says how it shows changes and how they reach it once it exists. Until then
// changes are only noted.
void set_change_applier(ChangeApplier apply, ChangePoster post);

void show_change(uint32_t what);
void ask_main_thread(uint32_t task);
// The main window's handler of the "state changed" message.
void apply_state_changes();

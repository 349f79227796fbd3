// The taskbar button's progress: which view it follows and what it shows of it.
#pragma once

#include <cstdint>

// The states as the taskbar list's flags number them.
namespace taskbar_state {
constexpr uint32_t kNone = 0;
constexpr uint32_t kNormal = 2;
constexpr uint32_t kError = 4;
constexpr uint32_t kPaused = 8;
}  // namespace taskbar_state

struct TaskbarProgress {
    uint32_t state = taskbar_state::kNone;
    uint32_t percent = 0;  // of the count that has passed; 0 with no progress
};

// The title view while one counts down (its alarm phases red and full), otherwise the first of
// the current view and the shown views that is in its alarm or stopped part-way; no progress
// in chess mode or for a view that counts up.
TaskbarProgress taskbar_progress();

// The counting thread, after every pass: asks the main window to show the progress when it
// differs from what was last noted.
void note_taskbar_progress();
// The main thread: tells the taskbar what changed since it was last told.
void show_taskbar_progress();
// A new taskbar list knows nothing yet: the next show tells it all that there is.
void forget_taskbar_progress();

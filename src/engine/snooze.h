// Around a count's end: a minute more, the snooze, and the warning some minutes ahead.
#pragma once

#include <cstdint>

// "+1 Minute" on view v: a count down gets 60 s more (a view in its alarm, or counting on past
// its end, is snoozed for a minute instead). Nothing on a count up or in chess mode.
void add_minute(uint32_t v);
// Ends view v's alarm, if any, by counting `minutes` down from now, for this run only: its own
// time and the time boxes stay. False for a view that counts up, which is left alone.
bool snooze_view(uint32_t v, uint32_t minutes);

// The counting thread's tick of a running count down with `shown` ms left, under the view's
// lock: true once per count, when the time left first reads the view's warning minutes.
bool warn_ahead_step(uint32_t v, uint32_t shown);
// Gives that warning (outside the view's lock): a beep, and the watcher's notice.
void warn_ahead(uint32_t v);
// What the main window's side does about the warning: registered by it before any count runs.
using WarnAheadWatcher = void (*)(uint32_t v, uint32_t minutes);
void set_warn_ahead_watcher(WarnAheadWatcher watcher);

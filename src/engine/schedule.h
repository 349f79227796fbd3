// When the counting thread wakes: each running view is ticked at the moment its shown whole
// second changes and half a second later, on its own phase. Plain numbers only, so the rules
// can be checked without a clock; every difference of ticks is taken modulo 2^32.
#pragma once

#include <cstdint>

// The spacing of a view's ticks: twice a second, which the warning beeps count on.
constexpr uint32_t kTickSpacingMs = 500;
// The least time from a tick to a half-second tick after it.
constexpr uint32_t kHalfTickGapMs = 250;

// The milliseconds a view shows: the time left of a count down, the time counted up.
uint32_t shown_ms(uint32_t now, uint32_t start, uint32_t offset, uint32_t total, bool counts_down);

// The elapsed time at which a count down ends: its shown time would read 0, which is a second
// before its total (at once for a count shorter than a second).
uint32_t count_end_ms(uint32_t total);
// Whether a count down has ended. The signed test keeps a count whose start mark lies slightly
// ahead (an automatic restart at the old deadline) from ending at once.
bool count_ended(uint32_t elapsed, uint32_t total);

// The time a view that counts on past its end has run since that end (a wrapped difference
// when the start mark lies ahead).
uint32_t overtime_ms(uint32_t now, uint32_t start, uint32_t offset, uint32_t total);

// Milliseconds (0..999) since the shown second last changed. The text rounds down, so a count
// down changes when its time left first ends in 999 ms, and its end falls on such a change.
uint32_t ms_since_second_change(uint32_t shown, bool counts_down);

// A view is due when its second has changed since its last tick, `since_tick` ms ago, when
// that tick is half a second old, or when its second has turned half a second old since and
// neither that tick nor the next change is within kHalfTickGapMs (`ticked` is false when the
// view has not been ticked since it began to run).
bool view_tick_due(uint32_t since_change, bool ticked, uint32_t since_tick);

// Milliseconds (1..1000) from now to the view's next tick moment. The half-second tick is left
// out when it would follow the last one closely, as after a first tick out of phase.
uint32_t ms_to_next_view_tick(uint32_t since_change, uint32_t since_tick);

// Milliseconds from `now` to the first tick past `end`, or `longest` when that is later or
// `end` has gone by.
uint32_t ms_to_pass(uint32_t now, uint32_t end, uint32_t longest);

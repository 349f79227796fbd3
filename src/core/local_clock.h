// The local clock: the moment at which it next shows a time of day, by the zone's rules of
// daylight-saving time. Moments are milliseconds since 1601-01-01; UTC unless called local.
#pragma once

#include <cstdint>

#include "platform/system.h"

constexpr uint64_t kLocalDayMs = 86400000;

int64_t local_offset_ms(const ClockZone& zone, uint64_t utc);
uint64_t local_of(const ClockZone& zone, uint64_t utc);

// The first moment at which the local clock shows `local` or, where a change of the clock
// skips it, the first moment after the gap. A local time the clock shows twice has two;
// returns how many (1 or 2), earliest first.
int moments_showing(const ClockZone& zone, uint64_t local, uint64_t out[2]);

struct NextMoment {
    uint64_t utc;        // when the clock shows the time
    uint64_t local;      // the local date and time it was asked for
    uint32_t days_ahead; // 0 today, 1 tomorrow (2 only just before midnight)
};
// The next moment at least a second after `now` at which the local clock shows
// `seconds_of_day` (0..86399).
NextMoment next_moment_showing(const ClockZone& zone, uint64_t now, uint32_t seconds_of_day);

// Of the moments at which the clock shows `local` by `zone`, the one nearest to `before`:
// the same moment again after the clock was set, or the zone changed.
uint64_t moment_showing_near(const ClockZone& zone, uint64_t local, uint64_t before);

// "17:30", or "17:30:15" when the seconds are not 0.
void compose_clock_time(uint32_t seconds_of_day, char* out, uint32_t cap);

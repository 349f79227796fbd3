// Counts that end when the local clock shows a time of day ("at 17:30"). The view counts as
// any other; only its length is worked out from the wall clock, at its start and whenever the
// system's clock is set or its zone changes.
#pragma once

#include <cstdint>

// View v, running and counting down, ends at the moment `utc`, when the local clock shows
// `local` (`seconds_of_day` after midnight). A view that does not run or counts up is left alone.
void count_until(uint32_t v, uint64_t utc, uint64_t local, uint32_t seconds_of_day);
// The system's clock was set or its zone changed: every count to a time of day still ends
// when the local clock shows its time.
void follow_clock_change();
// View v no longer counts to a time of day: it stopped, ended, was reset or reversed.
void forget_count_until(uint32_t v);
// "until 17:30" for a view counting to a time of day; false and "" for any other.
bool compose_until_text(uint32_t v, char* out, uint32_t cap);
// The display's tip over such a view: its time and "until 17:30"; false and "" for any other.
bool compose_until_tip(uint32_t v, char* out, uint32_t cap);
// Start-up has started view 0: a time of day given on the command line makes it a count to
// that moment. Once.
void apply_startup_until();

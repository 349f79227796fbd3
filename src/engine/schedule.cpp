#include "engine/schedule.h"

uint32_t shown_ms(uint32_t now, uint32_t start, uint32_t offset, uint32_t total, bool counts_down) {
    uint32_t elapsed = now - start + offset;
    return counts_down ? total - elapsed : elapsed;
}

// A count shorter than a second ends at once instead of wrapping to a 49-day count.
uint32_t count_end_ms(uint32_t total) { return total > 1000 ? total - 1000 : 0; }

bool count_ended(uint32_t elapsed, uint32_t total) {
    uint32_t limit = count_end_ms(total);
    return elapsed > limit && static_cast<int32_t>(elapsed - limit) >= 0;
}

uint32_t overtime_ms(uint32_t now, uint32_t start, uint32_t offset, uint32_t total) {
    return now - start + offset - count_end_ms(total);
}

uint32_t ms_since_second_change(uint32_t shown, bool counts_down) {
    return counts_down ? 999 - shown % 1000 : shown % 1000;
}

bool view_tick_due(uint32_t since_change, bool ticked, uint32_t since_tick) {
    if (!ticked || since_tick > since_change || since_tick >= kTickSpacingMs) return true;
    // A half second that came since the last tick, unless that tick is recent or the next
    // change is close: that change is the tick then.
    return since_change >= kTickSpacingMs && since_tick > since_change - kTickSpacingMs &&
           since_tick >= kHalfTickGapMs && since_change <= 1000 - kHalfTickGapMs;
}

uint32_t ms_to_next_view_tick(uint32_t since_change, uint32_t since_tick) {
    if (since_change < kTickSpacingMs) {
        uint32_t half = kTickSpacingMs - since_change;
        if (half >= kHalfTickGapMs || since_tick >= kHalfTickGapMs - half) return half;
    }
    return 1000 - since_change;
}

uint32_t ms_to_pass(uint32_t now, uint32_t end, uint32_t longest) {
    int32_t left = static_cast<int32_t>(end - now);
    if (left < 0 || static_cast<uint32_t>(left) >= longest) return longest;
    return static_cast<uint32_t>(left) + 1;
}

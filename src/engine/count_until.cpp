/*
 * Ties a running countdown to a wall-clock moment by rewriting its total length. A non-zero
 * until_time marks such a view; until_local keeps the time wanted and until_utc the moment it
 * falls on. Starting and clock changes both go through end_at under the view's lock, then wake the
 * counting thread.
 */
#include "engine/count_until.h"

#include "core/app_state.h"
#include "core/states.h"
#include "core/text_util.h"
#include "core/local_clock.h"
#include "engine/time_text.h"
#include "platform/system.h"

namespace {

constexpr uint32_t kLongest = 0xFFFFFFFF;

// Under the view's lock. A count ends once less than a second is left, so its length runs a
// second past the moment: the alarm then comes as the clock shows the time.
void end_at(uint32_t v, uint64_t utc, uint64_t now) {
    uint64_t left = utc > now ? utc - now : 0;
    uint32_t elapsed = plat_tick() - g_app.view_mark[v].load() + g_app.view_offset[v].load();
    // Summed in 64 bits so that the cap below sees an overflow. With 5000 ms elapsed and 60000
    // left the total is 66000; a moment already past leaves just the extra second.
    uint64_t total = uint64_t{elapsed} + left + 1000;
    g_app.view_total[v] = total > kLongest ? kLongest : static_cast<uint32_t>(total);
}

bool counts_towards_end(uint32_t v) {
    return view_counts(g_app.view_state[v].load()) && ld(g_settings.counts_down[v]) == 1;
}

} // namespace

void count_until(uint32_t v, uint64_t utc, uint64_t local, uint32_t seconds_of_day) {
    if (v >= kViewCount) return;
    {
        ViewGuard guard(v);
        if (!counts_towards_end(v)) return;
        g_app.until_local[v] = local;
        g_app.until_utc[v] = utc;
        // Stored one higher because 0 means no target: midnight is 1, 17:30 is 63001. Readers
        // subtract the 1.
        g_app.until_time[v] = seconds_of_day % 86400 + 1;
        end_at(v, utc, plat_utc_now());
    }
    note_view_changed(v);
    // The view's seconds now fall at another phase.
    plat_wake_counting();
}

void follow_clock_change() {
    ClockZone zone;
    plat_clock_zone(&zone);
    uint64_t now = plat_utc_now();
    bool changed = false;
    for (uint32_t v = 0; v < kViewCount; ++v) {
        if (g_app.until_time[v].load() == 0) continue;
        ViewGuard guard(v);
        // Asked again under the lock, since the counting thread may have ended the count after the
        // first look.
        if (g_app.until_time[v].load() == 0) continue;
        if (!counts_towards_end(v)) {
            g_app.until_time[v] = 0;
            continue;
        }
        // Worked out from the local time kept, near the last moment, which is then replaced for
        // the next change.
        g_app.until_utc[v] = moment_showing_near(zone, g_app.until_local[v], g_app.until_utc[v]);
        end_at(v, g_app.until_utc[v], now);
        note_view_changed(v);
        changed = true;
    }
    if (changed) plat_wake_counting();
}

void forget_count_until(uint32_t v) {
    if (v < kViewCount) g_app.until_time[v] = 0;
}

bool compose_until_text(uint32_t v, char* out, uint32_t cap) {
    // Emptied before any return, so `cap` must be at least 1.
    out[0] = 0;
    if (v >= kViewCount) return false;
    uint32_t until = g_app.until_time[v].load();
    if (until == 0 || !view_counts(g_app.view_state[v].load())) return false;
    char clock[16];
    compose_clock_time(until - 1, clock, sizeof clock);
    copy_text(out, cap, "until ");
    append_text(out, cap, clock);
    return true;
}

void apply_startup_until() {
    uint32_t until = g_app.startup_until_time;
    // Cleared before use, so a second call does nothing.
    g_app.startup_until_time = 0;
    if (until != 0) count_until(0, g_app.startup_until_utc, g_app.startup_until_local, until - 1);
}

bool compose_until_tip(uint32_t v, char* out, uint32_t cap) {
    char until[32];
    out[0] = 0;
    if (!compose_until_text(v, until, sizeof until)) return false;
    char time[kTimeTextSize];
    copy_view_text(v, time, nullptr);
    copy_text(out, cap, time);
    append_text(out, cap, " ");
    append_text(out, cap, until);
    return true;
}

#include "engine/power.h"

#include "engine/count_until.h"

#include <cstdint>

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/states.h"
#include "engine/run_keeping.h"
#include "platform/system.h"

namespace {

// A moment this close to the armed one is not worth arming again: the wake comes either way.
constexpr int64_t kRearmBeyondMs = 1000;

// A wake by the timer keeps the computer up until the alarm it woke for has been answered;
// an alarm must first have begun, as the counting thread may not have seen the end yet.
enum class Hold { none, woken, alarm_seen };

struct PowerState {
    bool armed = false;
    int64_t armed_at = 0;
    bool refusal_told = false;
    int awake = 0;
    Hold hold = Hold::none;
};
PowerState g_power;

void tell_refusal(void*) {
    MessageRequest box;
    box.msg_line1 = "This computer cannot be woken for alarms:";
    box.msg_line2 = "alarms come only while it is awake.";
    show_message(true, box);
}

void arm_for(int64_t end) {
    int64_t off = end - g_power.armed_at;
    if (g_power.armed && off <= kRearmBeyondMs && off >= -kRearmBeyondMs) return;
    if (plat_arm_wake_timer(end)) {
        g_power.armed = true;
        g_power.armed_at = end;
        return;
    }
    g_power.armed = false;
    if (!g_power.refusal_told) {
        g_power.refusal_told = true;
        plat_start_thread(tell_refusal, nullptr);
    }
}

} // namespace

void update_power() {
    int64_t now = plat_utc_now_ms();
    uint32_t tick = plat_tick();
    bool counting = false, counting_down = false, alarm = false;
    int64_t earliest = 0;
    for (uint32_t v = 0; v < kViewCount; ++v) {
        uint32_t s = g_app.view_state[v].load();
        if (view_in_alarm(s)) alarm = true;
        if (!view_counts(s)) continue;
        counting = true;
        int64_t end = 0;
        if (!view_end_moment(v, now, tick, end)) continue;
        if (!counting_down || end < earliest) earliest = end;
        counting_down = true;
    }

    if (ld(g_settings.wake_for_alarms) == 1 && counting_down) {
        arm_for(earliest);
    } else if (g_power.armed) {
        plat_cancel_wake_timer();
        g_power.armed = false;
    }

    // A wake by the timer holds the computer awake until its alarm has come and gone (or no
    // count is left to alarm).
    if (g_power.hold == Hold::woken && alarm)
        g_power.hold = Hold::alarm_seen;
    else if ((g_power.hold == Hold::woken && !counting_down) ||
             (g_power.hold == Hold::alarm_seen && !alarm))
        g_power.hold = Hold::none;

    bool awake = (ld(g_settings.keep_awake) == 1 && counting) || g_power.hold != Hold::none;
    if (g_power.awake != static_cast<int>(awake)) {
        plat_keep_awake(awake);
        g_power.awake = awake;
    }
}

void power_resumed() {
    // Shown times are due again at once, and a count that ended asleep ends now.
    plat_wake_counting();
    // A count to a time of day ends when the local clock shows it, whatever the clock did
    // while the computer slept.
    follow_clock_change();
    if (g_power.armed && plat_wake_timer_fired()) g_power.hold = Hold::woken;
    update_power();
}

void power_at_close() {
    g_power.hold = Hold::none;
    if (g_power.awake != 0) plat_keep_awake(false);
    g_power.awake = 0;
}

void forget_power_state() {
    g_power = PowerState{};
}

#include "alarm/alarm.h"

#include "app/app_state.h"
#include "platform/platform.h"

// The alarm thread and the alarm actions hook in here; until they exist an ended count stays
// in its first alarm phase until Start/Stop ends it.
void start_alarm(uint32_t) {}
void alarm_step(uint32_t v) { take_alarm_view(v); }

uint32_t warning_step(uint32_t, uint32_t s, uint32_t shown) {
    if (shown < 4600 && s == 10) return 17;
    if (s > 16) {
        if (s == 17 || s == 19 || s == 21) plat_beep();
        return s + 1;
    }
    return s;
}

void take_alarm_view(uint32_t v) {
    if (v < kViewCount) {
        g_app.step_interval = ld(g_settings.repeat_interval_ms[v]);
        uint32_t s = g_app.view_state[v].load();
        if (s == 0 || s == 10) {
            if (g_app.alarm_view.load() != kNoView) g_app.alarm_view = kNoView;
        } else if (g_app.alarm_view.load() == kNoView) {
            g_app.alarm_view = v;
        }
        return;
    }
    if (v == kNoView) g_app.alarm_view = kNoView;
}

void release_alarm_view() { take_alarm_view(kNoView); }

void stop_sound() {
    g_app.sound_window = 0;
    g_app.sound_end = 0;
}

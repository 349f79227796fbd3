#include "engine/random.h"

#include "core/settings_block.h"
#include "platform/system.h"

namespace {

uint32_t fallback_draw(uint32_t n) {
    uint32_t state = ld(g_settings.random_state);
    uint32_t tick = plat_tick();
    if (state != 0) state = ((state & 0xFFFFu) * state >> 1) + (tick & 0xFFu);
    if (state == 0) state = (tick & 0xFFFFu) * tick;
    st(g_settings.random_state, state);
    uint32_t r = (state * n) >> 12;
    while (r > n) r -= n;
    // The shift leaves 0 for small products; every caller needs 1..n.
    if (r == 0) r = state % n + 1;
    return r;
}

}  // namespace

uint32_t random_number(uint32_t n) {
    if (n <= 1) return 1;
    // A draw the provider fails leaves the previous state to be reduced.
    uint32_t bytes = ld(g_settings.random_state);
    if (!plat_random_bytes(&bytes)) return fallback_draw(n);
    uint32_t r = bytes % n + 1;
    st(g_settings.random_state, r);
    return r;
}

uint32_t random_minutes() {
    return random_number(ld(g_settings.random_spread_minutes)) + ld(g_settings.random_base_minutes);
}

/*
 * Holds the state that the main, counting and alarm threads share, with the locks and change notes
 * around it. A per-thread bit records which view locks a thread holds, so nested ViewGuards on one
 * view take and free its lock once. Text changes gather as bits in views_changed until
 * invalidate_changed_views passes them on together.
 */
#include "core/app_state.h"

#include <cstring>
#include <new>

#include "core/states.h"
#include "platform/platform.h"

AppState g_app;

const char* const kAlarmKindNames[alarm_kind::kCount] = {
    "System Sound", "Audio File", "Random Audio File From Folder", "Run File",
    "Random File From Folder"};

void PlatLock::lock() {
    while (flag_.test_and_set(std::memory_order_acquire)) plat_yield();
}

namespace {
// The views whose lock this thread holds, one bit each.
thread_local uint32_t t_views_held = 0;
}  // namespace

ViewGuard::ViewGuard(uint32_t v) : v_(v) {
    // An out-of-range view, or one this thread already holds, leaves the guard untaken, and its
    // release then does nothing.
    if (v >= kViewCount || (t_views_held & (1u << v))) return;
    g_app.view_lock[v].lock();
    t_views_held |= 1u << v;
    taken_ = true;
}

void ViewGuard::release() {
    if (!taken_) return;
    taken_ = false;
    t_views_held &= ~(1u << v_);
    g_app.view_lock[v_].unlock();
}

void reset_app_state() {
    std::memset(&g_settings, 0, sizeof g_settings);
    // Rebuilding in place also replaces the locks, so no other thread may be using g_app here.
    g_app.~AppState();
    new (&g_app) AppState();
}

uint32_t current_view_state() {
    uint32_t v = g_app.current_view.load();
    return v < kViewCount ? g_app.view_state[v].load() : view_phase::kStopped;
}

void invalidate_display(bool erase) {
    plat_invalidate_display(g_app.display_top.load(), g_app.display_width.load(),
                            g_app.display_height.load(), erase);
}

void note_view_changed(uint32_t v) {
    if (v < kViewCount) g_app.views_changed.fetch_or(1u << v);
}

void note_all_views_changed() { g_app.views_changed.fetch_or((1u << kViewCount) - 1); }

void invalidate_changed_views() {
    // The exchange reads and clears in one step, so a change noted meanwhile stays for the next
    // call.
    uint32_t views = g_app.views_changed.exchange(0);
    if (views != 0) plat_invalidate_views(views);
}

void set_view_state(uint32_t view, uint32_t value) {
    if (view < kViewCount) g_app.view_state[view] = value;
}

void release_alarm_view() {
    g_app.alarm_view = kNoView;
    plat_wake_alarm_waiters();
}

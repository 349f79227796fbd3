#include "core/state_changes.h"

#include <atomic>

#include "core/app_state.h"

namespace {
std::atomic<ChangeApplier> g_applier{nullptr};
std::atomic<ChangePoster> g_poster{nullptr};
}

void set_change_applier(ChangeApplier apply, ChangePoster post) {
    g_applier = apply;
    g_poster = post;
}

void show_change(uint32_t what) {
    // One message carries every change noted until the main thread takes them. A post that
    // fails (a full queue) leaves the changes noted for the next one to carry.
    g_app.ui_pending.fetch_or(what);
    ChangePoster post = g_poster.load();
    if (!post) return;
    if (g_app.ui_posted.exchange(1) == 0 && !post()) g_app.ui_posted = 0;
}

void ask_main_thread(uint32_t task) { show_change(task); }

void apply_state_changes() {
    // Cleared first: a change noted from here on posts a message of its own.
    g_app.ui_posted = 0;
    uint32_t what = g_app.ui_pending.exchange(0);
    if (ChangeApplier apply = g_applier.load()) apply(what);
}

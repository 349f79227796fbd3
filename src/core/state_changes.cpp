#include "core/state_changes.h"

#include <atomic>

#include "core/app_state.h"
#include "platform/platform.h"

namespace {
std::atomic<ChangeApplier> g_applier{nullptr};
}

void set_change_applier(ChangeApplier apply) { g_applier = apply; }

void show_change(uint32_t what) {
    if (plat_on_main_thread() && !plat_has_main_window()) {
        // No message loop would take the post.
        if (ChangeApplier apply = g_applier.load()) apply(what);
        return;
    }
    // One message carries every change noted until the main thread takes them. A post that
    // fails (a full queue) leaves the changes noted for the next one to carry.
    g_app.ui_pending.fetch_or(what);
    if (g_app.ui_posted.exchange(1) == 0 && !plat_post_state_changed()) g_app.ui_posted = 0;
}

void ask_main_thread(uint32_t task) { show_change(task); }

void apply_state_changes() {
    // Cleared first: a change noted from here on posts a message of its own.
    g_app.ui_posted = 0;
    uint32_t what = g_app.ui_pending.exchange(0);
    if (ChangeApplier apply = g_applier.load()) apply(what);
}

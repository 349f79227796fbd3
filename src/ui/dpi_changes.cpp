/*
 * Keeps one pending change in a single slot: a newer one overwrites it, and the flag alone says
 * whether the slot counts.
 */
#include "ui/dpi_changes.h"

namespace {
// The main thread alone notes and takes.
DpiChange g_newest;
bool g_waiting = false;
} // namespace

bool note_dpi_change(const DpiChange& change) {
    g_newest = change;
    bool first = !g_waiting;
    g_waiting = true;
    return first;
}

bool take_dpi_change(DpiChange& out) {
    if (!g_waiting) return false;
    out = g_newest;
    g_waiting = false;
    return true;
}

void drop_dpi_changes() { g_waiting = false; }

// Changes of DPI that wait to be applied. Any program may post WM_DPICHANGED, thousands at a
// time; laying the window out for each would keep a close posted after them waiting for
// seconds. Only the newest is applied, once the queue has reached it.
#pragma once

#include <cstdint>

#include "ui/layout.h"

struct DpiChange {
    uint32_t x_dpi = 0, y_dpi = 0;
    bool suggested_given = false;
    Rect suggested{};
};

// Keeps the change as the newest waiting; true when none waited before, so that the caller
// posts the one request that applies it.
bool note_dpi_change(const DpiChange& change);
// The newest change waiting, which then no longer waits; false when none does.
bool take_dpi_change(DpiChange& out);
// A change applied at once (one the system sent) makes the waiting ones stale.
void drop_dpi_changes();

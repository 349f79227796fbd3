// What the program calls a view where it names one to the user: its own name when it has one,
// otherwise "Timer 1" to "Timer 4".
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kViewNameSize = 32; // a name's field, its terminator included

bool view_has_name(uint32_t v);
// The view's name, or "Timer N" for a view without one.
void compose_view_label(uint32_t v, char* out, size_t cap);

// Random numbers for random times and random files.
#pragma once

#include <cstdint>

// A number in 1..n (1 when n <= 1).
uint32_t random_number(uint32_t n);
// base + 1 .. base + spread minutes.
uint32_t random_minutes();

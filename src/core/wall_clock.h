// Calendar days counted from 1 January 1601, the first day of the system's file times.
#pragma once

#include <cstdint>

constexpr int64_t kMsPerDay = 86400000;

int64_t days_from_civil(uint32_t year, uint32_t month, uint32_t day);
void civil_from_days(int64_t days, uint32_t* year, uint32_t* month, uint32_t* day);
// The month's short English name, "Jan" to "Dec"; "" outside 1..12.
const char* month_short_name(uint32_t month);

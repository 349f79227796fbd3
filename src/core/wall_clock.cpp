/*
 * Converts Gregorian dates to day numbers and back, with 1 January 1601 as day 0. Both directions
 * work in eras of 400 years, 146097 days each, and do not check their input.
 */
#include "core/wall_clock.h"

namespace {
// Days from 1 March of year 0 of the proleptic Gregorian calendar to 1 January 1601.
constexpr int64_t kDaysTo1601 = 584694;
} // namespace

// Counted from 1 March, so that the leap day falls at the end of a counted year.
int64_t days_from_civil(uint32_t year, uint32_t month, uint32_t day) {
    int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so a negative year is shifted first to round down: -1 falls
    // in era -1 as year 399.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t year_of_era = y - era * 400;
    int64_t m = month > 2 ? month - 3 : month + 9;
    // Yields the days before each month counted from March: 0, 31, 61, 92 and so on.
    int64_t day_of_year = (153 * m + 2) / 5 + day - 1;
    int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - kDaysTo1601;
}

void civil_from_days(int64_t days, uint32_t* year, uint32_t* month, uint32_t* day) {
    int64_t z = days + kDaysTo1601;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t day_of_era = z - era * 146097;
    // Takes out the leap days before dividing; otherwise the era's last day, 146096, would give
    // year 400 instead of 399.
    int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    int64_t mp = (5 * day_of_year + 2) / 153;
    int64_t d = day_of_year - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<uint32_t>(year_of_era + era * 400 + (m <= 2 ? 1 : 0));
    *month = static_cast<uint32_t>(m);
    *day = static_cast<uint32_t>(d);
}

const char* month_short_name(uint32_t month) {
    static const char* const kNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

/*
 * Converts between UTC and local time by a zone's two offsets and its yearly change rules.
 * Calendar helpers turn a rule into a local moment, and daylight_at compares two such moments in
 * UTC to choose the offset. The way back, moments_showing, tries each offset and keeps those the
 * forward conversion confirms; the functions that look for a time of day or a nearest moment
 * choose among its answers. No state is kept between calls.
 */
#include "core/local_clock.h"

#include "core/text_util.h"

namespace {

constexpr int64_t kMsPerMinute = 60000;
// 1601-01-01 to 1970-01-01.
constexpr int64_t kDaysTo1970 = 134774;

// Days since 1601-01-01 of a date of the proleptic Gregorian calendar.
int64_t days_of(int64_t year, uint32_t month, uint32_t day) {
    // Counting the year from March puts the leap day last, so it shifts no other month. 1970-01-01
    // becomes year 1969 with day_of_year 306, and the result is 134774.
    year -= month <= 2;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t year_of_era = year - era * 400;
    int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468 + kDaysTo1970;
}

// The inverse of days_of, for the year alone. An mp of 10 or 11 is January or February, which
// belongs to the next calendar year.
int64_t year_of(int64_t days) {
    int64_t z = days - kDaysTo1970 + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t day_of_era = z - era * 146097;
    int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    int64_t mp = (5 * day_of_year + 2) / 153;
    return year_of_era + era * 400 + (mp >= 10 ? 1 : 0);
}

// 0 Sunday: 1601-01-01 was a Monday.
uint32_t weekday_of(int64_t days) {
    return static_cast<uint32_t>(((days + 1) % 7 + 7) % 7);
}

uint32_t days_in_month(int64_t year, uint32_t month) {
    return static_cast<uint32_t>(days_of(month == 12 ? year + 1 : year, month % 12 + 1, 1) -
                                 days_of(year, month, 1));
}

// The local moment of a rule in `year`.
int64_t rule_moment(const ClockChangeRule& r, int64_t year) {
    uint32_t month = r.month > 12 ? 12 : r.month;
    int64_t day;
    // With a year set, week holds a day of the month; otherwise it says which day_of_week of the
    // month is meant, 5 being the last.
    if (r.year != 0) {
        uint32_t last = days_in_month(year, month);
        day = days_of(year, month, r.week < 1 ? 1 : (r.week > last ? last : r.week));
    } else {
        int64_t first = days_of(year, month, 1);
        uint32_t week = r.week < 1 ? 1 : (r.week > 5 ? 5 : r.week);
        day = first + (r.day_of_week % 7 + 7 - weekday_of(first)) % 7 + 7 * (week - 1);
        // A fifth one may not exist: the first Sunday of October 2024 is the 6th, week 5 gives day
        // 34, and one step back gives the 27th.
        while (day - first >= days_in_month(year, month))
            day -= 7;
    }
    return day * static_cast<int64_t>(kLocalDayMs) +
           ((static_cast<int64_t>(r.hour) * 60 + r.minute) * 60 + r.second) * 1000 + r.millisecond;
}

int64_t standard_offset(const ClockZone& z) {
    // A bias is the minutes added to local time to get UTC, hence the sign: -60 gives +3600000 ms.
    return -(int64_t{z.bias} + z.standard_bias) * kMsPerMinute;
}
int64_t daylight_offset(const ClockZone& z) {
    return -(int64_t{z.bias} + z.daylight_bias) * kMsPerMinute;
}

bool has_daylight_time(const ClockZone& z) {
    return z.standard_begins.month != 0 && z.daylight_begins.month != 0 &&
           z.standard_bias != z.daylight_bias;
}

bool daylight_at(const ClockZone& z, int64_t utc) {
    int64_t year = year_of((utc + standard_offset(z)) / static_cast<int64_t>(kLocalDayMs));
    // Each rule is in the local time that holds just before its change. With offsets of +1 and +2
    // hours, a start at 02:00 and an end at 03:00 both fall at 01:00 UTC.
    int64_t begins = rule_moment(z.daylight_begins, year) - standard_offset(z);
    int64_t ends = rule_moment(z.standard_begins, year) - daylight_offset(z);
    if (begins < ends) return utc >= begins && utc < ends;
    // Where daylight time runs over New Year, it holds outside the stretch from ends to begins.
    return utc < ends || utc >= begins;
}

} // namespace

int64_t local_offset_ms(const ClockZone& zone, uint64_t utc) {
    if (!has_daylight_time(zone)) return standard_offset(zone);
    return daylight_at(zone, static_cast<int64_t>(utc)) ? daylight_offset(zone)
                                                        : standard_offset(zone);
}

uint64_t local_of(const ClockZone& zone, uint64_t utc) {
    return static_cast<uint64_t>(static_cast<int64_t>(utc) + local_offset_ms(zone, utc));
}

int moments_showing(const ClockZone& zone, uint64_t local, uint64_t out[2]) {
    int64_t l = static_cast<int64_t>(local);
    int64_t offsets[2] = {standard_offset(zone), daylight_offset(zone)};
    int count = 0;
    for (int i = 0; i < (has_daylight_time(zone) ? 2 : 1); ++i) {
        int64_t u = l - offsets[i];
        // An offset counts only if the zone has it at the very moment it leads to.
        if (local_offset_ms(zone, static_cast<uint64_t>(u)) == offsets[i])
            out[count++] = static_cast<uint64_t>(u);
    }
    if (count == 2 && out[1] < out[0]) {
        uint64_t first = out[1];
        out[1] = out[0];
        out[0] = first;
    }
    if (count > 0) return count;
    // Skipped: the clock jumps over it somewhere between the two readings; find the jump.
    int64_t low = l - (offsets[0] > offsets[1] ? offsets[0] : offsets[1]);
    int64_t high = l - (offsets[0] > offsets[1] ? offsets[1] : offsets[0]);
    // As neither offset fitted, the clock shows less than l at low and at least l at high, and
    // each halving keeps that. For 02:30 in a gap from 02:00 to 03:00, at +1 hour before it, 00:30
    // and 01:30 UTC close in on 01:00.
    while (low + 1 < high) {
        int64_t mid = low + (high - low) / 2;
        if (mid + local_offset_ms(zone, static_cast<uint64_t>(mid)) >= l)
            high = mid;
        else
            low = mid;
    }
    out[0] = static_cast<uint64_t>(high);
    return 1;
}

NextMoment next_moment_showing(const ClockZone& zone, uint64_t now, uint32_t seconds_of_day) {
    uint64_t today = local_of(zone, now) / kLocalDayMs;
    uint64_t earliest = now + 1000;
    for (uint32_t ahead = 0;; ++ahead) {
        uint64_t local = (today + ahead) * kLocalDayMs + uint64_t{seconds_of_day % 86400} * 1000;
        uint64_t moments[2];
        int count = moments_showing(zone, local, moments);
        // There is at least one moment for each day, so the limit on ahead ends the loop. At
        // exactly 17:30:00, a request for 17:30 finds today's moment too early and takes
        // tomorrow's.
        for (int i = 0; i < count; ++i)
            if (moments[i] >= earliest || ahead >= 3) return {moments[i], local, ahead};
    }
}

uint64_t moment_showing_near(const ClockZone& zone, uint64_t local, uint64_t before) {
    uint64_t moments[2];
    int count = moments_showing(zone, local, moments);
    if (count == 1) return moments[0];
    auto distance = [before](uint64_t m) { return m > before ? m - before : before - m; };
    return distance(moments[1]) < distance(moments[0]) ? moments[1] : moments[0];
}

void compose_clock_time(uint32_t seconds_of_day, char* out, uint32_t cap) {
    uint32_t s = seconds_of_day % 86400;
    // The appends start from an empty text. 3665 gives "1:01:05", the hour without a leading zero.
    out[0] = 0;
    append_number(out, cap, s / 3600);
    append_text(out, cap, s / 60 % 60 < 10 ? ":0" : ":");
    append_number(out, cap, s / 60 % 60);
    if (s % 60 == 0) return;
    append_text(out, cap, s % 60 < 10 ? ":0" : ":");
    append_number(out, cap, s % 60);
}

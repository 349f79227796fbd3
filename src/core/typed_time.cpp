/*
 * Reads a typed text as a duration or a time of day, and splits a count of seconds into days,
 * hours, minutes and seconds. The text is lower-cased into a local buffer and offered to one
 * reader after another; the first that accepts it to its end decides the kind. Each reader gets
 * its own copy of the pointer and writes its result only on success, so a refusal leaves the next
 * one a clean start. The small helpers instead move the caller's pointer past what they consumed.
 * Fractions are carried in microseconds and rounded once, at the end.
 */
#include "core/typed_time.h"

#include <cstring>
#include <initializer_list>

#include "core/text_util.h"

namespace {

// Longer texts are no time anyone types; they are not read rather than cut.
constexpr size_t kLongestText = 96;
constexpr uint64_t kMicro = 1000000;
// Keeps a long run of digits from wrapping: ten times this plus 9 still fits 64 bits, and the
// clamped value is far above kLongestTypedSeconds, so the range checks refuse it.
constexpr uint64_t kSaturated = 0xFFFFFFFFull;

bool digit(char c) {
    return c >= '0' && c <= '9';
}
// Knows lower case only, which is enough because read_typed_time lowers the text first.
bool letter(char c) {
    return c >= 'a' && c <= 'z';
}
void skip_spaces(const char*& p) {
    while (*p == ' ' || *p == '\t')
        ++p;
}

// A whole part (saturated) and a fraction of up to six digits, numerator / scale.
struct Number {
    uint64_t whole = 0;
    uint64_t fraction = 0;
    uint64_t scale = 1;
};

// Point and comma both start a fraction, but only with a digit behind them: "1,25" gives whole 1,
// fraction 25, scale 100, and ".5" counts as a number, while "1." leaves its point unread for the
// caller to refuse.
bool read_number(const char*& p, Number& n) {
    const char* start = p;
    bool any = false;
    for (; digit(*p); ++p, any = true) {
        n.whole = n.whole * 10 + static_cast<uint64_t>(*p - '0');
        if (n.whole > kSaturated) n.whole = kSaturated;
    }
    if ((*p == '.' || *p == ',') && digit(p[1])) {
        ++p;
        for (; digit(*p); ++p) {
            // Digits past the sixth are consumed but not counted, so p still ends up behind the
            // whole number.
            if (n.scale >= kMicro) continue;
            n.fraction = n.fraction * 10 + static_cast<uint64_t>(*p - '0');
            n.scale *= 10;
        }
        any = true;
    }
    if (!any) p = start;
    return any;
}

// The number in microseconds of `unit` seconds each; false when it is plainly too long.
bool micros_of(const Number& n, uint64_t unit, uint64_t& out) {
    // Checked before multiplying: with this bound even days, at 86400 * 1000000 each, stay well
    // inside 64 bits.
    if (n.whole > kLongestTypedSeconds) return false;
    out = n.whole * unit * kMicro + n.fraction * unit * kMicro / n.scale;
    return true;
}

bool seconds_of(uint64_t micros, uint32_t& out) {
    // Rounds half up: 0.5 s becomes 1, while 0.4 s becomes 0 and is refused as no duration.
    uint64_t seconds = (micros + kMicro / 2) / kMicro;
    if (seconds == 0 || seconds > kLongestTypedSeconds) return false;
    out = static_cast<uint32_t>(seconds);
    return true;
}

// The letters at p, as a word of up to `cap` - 1 letters; false for none or a longer one.
bool read_word(const char*& p, char* word, size_t cap) {
    size_t n = 0;
    const char* start = p;
    for (; letter(*p); ++p) {
        if (n + 1 >= cap) {
            p = start;
            return false;
        }
        word[n++] = *p;
    }
    word[n] = 0;
    return n > 0;
}

struct Unit {
    const char* names[5];
    uint32_t seconds;
};

// A row's index is also its bit in read_units' `seen`, and unit_index loops over exactly these
// four rows; a new unit needs that bound raised.
const Unit kUnits[] = {
    {{"d", "day", "days", nullptr, nullptr}, 86400},
    {{"h", "hr", "hrs", "hour", "hours"}, 3600},
    {{"m", "min", "mins", "minute", "minutes"}, 60},
    {{"s", "sec", "secs", "second", "seconds"}, 1},
};

int unit_index(const char* word) {
    for (int u = 0; u < 4; ++u)
        for (const char* name : kUnits[u].names)
            if (name && std::strcmp(name, word) == 0) return u;
    return -1;
}

// A number without a unit means minutes: "25" gives 1500 seconds and "0.5" gives 30.
bool read_bare_minutes(const char* p, uint32_t& out) {
    Number n;
    if (!read_number(p, n)) return false;
    skip_spaces(p);
    uint64_t micros;
    return *p == 0 && micros_of(n, 60, micros) && seconds_of(micros, out);
}

// Sums number and unit pairs in any order, each unit at most once: "1h30m" is 3600 + 1800 = 5400
// seconds, "1h 2h" is refused, and so is "1h30", whose last number has no unit.
bool read_units(const char* p, uint32_t& out) {
    uint64_t total = 0;
    uint32_t seen = 0;
    while (*p) {
        Number n;
        char word[12];
        if (!read_number(p, n)) return false;
        skip_spaces(p);
        if (!read_word(p, word, sizeof word)) return false;
        int u = unit_index(word);
        if (u < 0 || (seen & (1u << u))) return false;
        seen |= 1u << u;
        uint64_t micros;
        if (!micros_of(n, kUnits[u].seconds, micros)) return false;
        total += micros;
        // One second of slack leaves the exact limit to seconds_of, which judges the rounded sum.
        if (total > (kLongestTypedSeconds + 1ull) * kMicro) return false;
        skip_spaces(p);
    }
    return seen != 0 && seconds_of(total, out);
}

// "m:ss", "h:mm:ss" or "d:hh:mm:ss": every field after the first is 0..59.
bool read_colon_form(const char* p, uint32_t& out) {
    // The row is picked by the number of fields less two, so the last field is seconds in each
    // form: "1:30" is 90 seconds, "1:02:03" is 3723.
    static const uint64_t kWeights[3][4] = {{60, 1}, {3600, 60, 1}, {86400, 3600, 60, 1}};
    uint64_t fields[4];
    int count = 0;
    for (;;) {
        // Refuses a fifth field before it could be stored, and an empty one as in "1:" or ":30".
        if (count == 4 || !digit(*p)) return false;
        uint64_t value = 0;
        int digits = 0;
        for (; digit(*p); ++p, ++digits) {
            value = value * 10 + static_cast<uint64_t>(*p - '0');
            if (value > kSaturated) value = kSaturated;
        }
        if (count > 0 && (digits > 2 || value > 59)) return false;
        fields[count++] = value;
        if (*p != ':') break;
        ++p;
    }
    skip_spaces(p);
    if (*p != 0 || count < 2) return false;
    // Bounds the one field without a 59 limit before it is multiplied by up to 86400.
    if (fields[0] > kLongestTypedSeconds) return false;
    uint64_t seconds = 0;
    for (int i = 0; i < count; ++i)
        seconds += fields[i] * kWeights[count - 2][i];
    if (seconds == 0 || seconds > kLongestTypedSeconds) return false;
    out = static_cast<uint32_t>(seconds);
    return true;
}

bool read_two_digits(const char*& p, uint32_t& out) {
    if (!digit(p[0]) || !digit(p[1])) return false;
    out = static_cast<uint32_t>((p[0] - '0') * 10 + (p[1] - '0'));
    p += 2;
    // A third digit fails the read, so "at 5:300" is not taken as 5:30.
    return !digit(*p);
}

// "at", "until" or "@" before a time of day.
bool read_prefix(const char*& p) {
    if (*p == '@') {
        ++p;
        return true;
    }
    for (const char* word : {"until", "at"}) {
        size_t n = std::strlen(word);
        // The word must not run on into another letter: "at5" has a prefix, "attic" has none.
        if (std::strncmp(p, word, n) == 0 && !letter(p[n])) {
            p += n;
            return true;
        }
    }
    return false;
}

// Accepts a clock time only when a prefix, an am/pm mark or the words noon and midnight show it is
// one. A plain "17:30" is refused here and becomes a duration of 17 minutes 30 seconds in
// read_colon_form.
bool read_time_of_day(const char* p, uint32_t& out) {
    bool prefixed = read_prefix(p);
    skip_spaces(p);
    char word[12];
    const char* at_word = p;
    if (read_word(p, word, sizeof word)) {
        skip_spaces(p);
        if (*p != 0) return false;
        if (std::strcmp(word, "noon") == 0)
            out = 12 * 3600;
        else if (std::strcmp(word, "midnight") == 0)
            out = 0;
        else
            return false;
        return true;
    }
    p = at_word;
    uint32_t hour = 0, minute = 0, second = 0;
    int digits = 0;
    for (; digit(*p); ++p, ++digits) {
        if (digits == 2) return false;
        hour = hour * 10 + static_cast<uint32_t>(*p - '0');
    }
    if (digits == 0) return false;
    if (*p == ':') {
        ++p;
        if (!read_two_digits(p, minute)) return false;
        if (*p == ':') {
            ++p;
            if (!read_two_digits(p, second)) return false;
        }
    } else if (*p == '.') {
        // A point separates hours and minutes only, with no seconds after it: "5.30pm" is 17:30.
        ++p;
        if (!read_two_digits(p, minute)) return false;
    }
    skip_spaces(p);
    int meridiem = 0; // 1 am, 2 pm
    if (read_word(p, word, sizeof word)) {
        if (std::strcmp(word, "a") == 0 || std::strcmp(word, "am") == 0)
            meridiem = 1;
        else if (std::strcmp(word, "p") == 0 || std::strcmp(word, "pm") == 0)
            meridiem = 2;
        else
            return false;
    }
    skip_spaces(p);
    if (*p != 0 || (!prefixed && meridiem == 0)) return false;
    if (minute > 59 || second > 59) return false;
    if (meridiem != 0) {
        if (hour > 12) return false;
        // The remainder turns 12 into 0 before the afternoon's 12 is added: 12am is 0, 12pm is 12,
        // 5pm is 17.
        hour = hour % 12 + (meridiem == 2 ? 12 : 0);
    } else if (hour > 23) {
        return false;
    }
    out = (hour * 60 + minute) * 60 + second;
    return true;
}

} // namespace

TypedTime read_typed_time(const char* text) {
    TypedTime result;
    if (!text) return result;
    char lowered[kLongestText + 1];
    size_t n = 0;
    for (; text[n]; ++n) {
        // Reached only when a 97th character exists, so 96 characters and the terminator just fill
        // the buffer.
        if (n == kLongestText) return result;
        lowered[n] = lower_ascii(text[n]);
    }
    lowered[n] = 0;
    const char* p = lowered;
    skip_spaces(p);
    if (*p == 0) return result;
    uint32_t seconds = 0;
    if (read_time_of_day(p, seconds)) {
        // The kind, not the seconds, tells success: midnight is a valid time of day with 0
        // seconds.
        result.kind = TypedKind::time_of_day;
    } else if (read_colon_form(p, seconds) || read_bare_minutes(p, seconds) ||
               read_units(p, seconds)) {
        result.kind = TypedKind::duration;
    } else {
        return result;
    }
    result.seconds = seconds;
    return result;
}

BoxTime box_time_of(uint32_t seconds) {
    // For example, 90061 seconds become 1 day, 1 hour, 1 minute and 1 second.
    return {seconds / kSecondsPerDay, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
}

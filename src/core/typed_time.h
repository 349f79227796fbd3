// A time typed as people say it: "25", "1h30m", "1:30", "at 17:30", "5pm", "noon". The Set
// Time dialog, the command line's /t= and a text handed over by another start all read it here.
#pragma once

#include <cstdint>

enum class TypedKind : uint32_t { none, duration, time_of_day };

// The longest count Kobu can hold, in whole seconds (2^32 - 1 ms).
constexpr uint32_t kLongestTypedSeconds = 4294967;
constexpr uint32_t kSecondsPerDay = 86400;

struct TypedTime {
    TypedKind kind = TypedKind::none;
    // A duration's length (1 .. kLongestTypedSeconds), or a time of day's seconds after
    // midnight (0 .. 86399).
    uint32_t seconds = 0;
};

// Case-insensitive; TypedKind::none for a text it cannot read.
TypedTime read_typed_time(const char* text);

// A duration's seconds as the four time boxes hold them once normalised.
struct BoxTime {
    uint32_t days, hours, minutes, seconds;
};
BoxTime box_time_of(uint32_t seconds);

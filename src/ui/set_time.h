// The Set Time dialog's rules: what a typed text is read as, what OK does with it, and the
// list of the last texts used.
#pragma once

#include <cstdint>

constexpr uint32_t kRecentTimeCount = 8;
constexpr uint32_t kRecentTimeSize = 32;
constexpr uint32_t kTypedPreviewSize = 96;

// Whether the dialog, its key and its command may act now: not in chess or random mode, and
// not while a modal window of Kobu's is open.
bool set_time_allowed();
// What Kobu understood of `text`, as the dialog shows it while the user types; false (with the
// hint of what it reads) for a text it cannot read.
bool compose_typed_preview(const char* text, char out[kTypedPreviewSize]);
// OK: the time goes into the time boxes and the current view is reset to it and started; a
// time of day makes it a count to that moment. The text heads the recent list. False, and
// nothing changes, for a text that cannot be read or in chess or random mode.
bool apply_typed_time(const char* text);
// Recent entry i (most recent first), "" for none; always terminated.
void recent_time(uint32_t i, char out[kRecentTimeSize]);
// Puts `text` at the top of the recent list, without repeats; a text too long for the list is
// not kept.
void remember_recent_time(const char* text);

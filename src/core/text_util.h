// Text operations with the exact effects the program relies on.
#pragma once

#include <cstddef>
#include <cstdint>

// Each character adds (c - '0') to ten times the value so far: nothing is rejected.
uint32_t read_decimal(const char* text);
// Copies at most cap - 1 bytes and always terminates.
void copy_text(char* dst, size_t cap, const char* src);
void append_text(char* dst, size_t cap, const char* src);
void append_number(char* dst, size_t cap, uint32_t value);
// Lower-cases A to Z only.
char lower_ascii(char c);
// Terminates a fixed text field that a damaged file may have left open.
template <size_t N> void terminate_field(char (&field)[N]) { field[N - 1] = 0; }

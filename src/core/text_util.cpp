/*
 * Small helpers for NUL-terminated text, where cap counts the terminator and whatever does not fit
 * is silently cut.
 */
#include "core/text_util.h"

#include <cstring>

uint32_t read_decimal(const char* text) {
    uint32_t value = 0;
    for (; *text; ++text) {
        // Characters are not checked: a space counts as 240, and the total wraps at 32 bits.
        uint8_t digit = static_cast<uint8_t>(static_cast<uint8_t>(*text) - '0');
        value = value * 10u + digit;
    }
    return value;
}

void copy_text(char* dst, size_t cap, const char* src) {
    if (cap == 0) return;
    size_t n = 0;
    while (n + 1 < cap && src[n]) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = 0;
}

void append_text(char* dst, size_t cap, const char* src) {
    // Without a terminator inside cap, used equals cap and dst stays unchanged.
    size_t used = strnlen(dst, cap);
    if (used < cap) copy_text(dst + used, cap - used, src);
}

void append_number(char* dst, size_t cap, uint32_t value) {
    char digits[11];
    int n = 0;
    // Digits come out last first; zero still yields one.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    char text[11];
    for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = 0;
    append_text(dst, cap, text);
}

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

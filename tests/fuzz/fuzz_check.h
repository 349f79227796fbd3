// What the fuzz targets share: a failed invariant aborts, so that libFuzzer keeps the input that
// broke it as a reproducer.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define FUZZ_CHECK(cond, what)                                                                     \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", what, __FILE__, __LINE__);      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

template <size_t N> bool fuzz_terminated(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

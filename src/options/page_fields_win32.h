// An options page's controls bound to the stored words they show, a row each: a setting joins
// a page with its row here, its control in the page's .rc and its use.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

enum class ControlKind : uint8_t {
    check,      // a check box: 1 checked, 0 not
    number,     // an edit of an unsigned number
    selection,  // a drop-down list's index
};

struct ControlField {
    int id;
    ControlKind kind;
    size_t offset;          // the word's settings_offset (plus 4 for each element after the first)
    bool per_view = false;  // a [kViewCount] field: the word of the view the page shows
    uint32_t (*stored)(uint32_t entered) = nullptr;  // what an entry stores, when not itself
    uint32_t (*shown)(uint32_t stored) = nullptr;    // what a control shows, when not the word
};

// Every row's control from its word, and every word from its control, for view `view`.
void fill_rows(HWND page, const ControlField* rows, size_t count, uint32_t view);
void store_rows(HWND page, const ControlField* rows, size_t count, uint32_t view);

template <size_t N>
void fill_fields(HWND page, const ControlField (&rows)[N], uint32_t view = 0) {
    fill_rows(page, rows, N, view);
}
template <size_t N>
void store_fields(HWND page, const ControlField (&rows)[N], uint32_t view = 0) {
    store_rows(page, rows, N, view);
}

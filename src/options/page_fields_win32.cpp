/*
 * Copies values between a page's controls and the words of g_settings, following a table of rows.
 * Both directions find the word through the same offset calculation, so a row cannot show one
 * setting and store another. A row's optional conversions apply on the way: one between word and
 * control, the other between entry and word.
 */
#include "options/page_fields_win32.h"

#include "core/app_state.h"
#include "options/options_pages_win32.h"

namespace {

uint32_t& word_of(const ControlField& row, uint32_t view) {
    // Elements are 4 bytes apart, so view 2 of a per-view row lies 8 bytes past the row's offset.
    // The remainder keeps a view number that is too high inside the field.
    size_t offset = row.offset + (row.per_view ? 4 * (view % kViewCount) : 0);
    return *reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(&g_settings) + offset);
}

}  // namespace

void fill_rows(HWND page, const ControlField* rows, size_t count, uint32_t view) {
    for (size_t i = 0; i < count; ++i) {
        const ControlField& row = rows[i];
        uint32_t value = ld(word_of(row, view));
        if (row.shown) value = row.shown(value);
        switch (row.kind) {
        case ControlKind::check: set_check(page, row.id, value); break;
        case ControlKind::number: SetDlgItemInt(page, row.id, value, FALSE); break;
        case ControlKind::selection: set_selection(page, row.id, value); break;
        }
    }
}

void store_rows(HWND page, const ControlField* rows, size_t count, uint32_t view) {
    for (size_t i = 0; i < count; ++i) {
        const ControlField& row = rows[i];
        uint32_t value = 0;
        switch (row.kind) {
        case ControlKind::check: value = read_check(page, row.id); break;
        case ControlKind::number: value = read_number(page, row.id); break;
        case ControlKind::selection: value = read_selection(page, row.id); break;
        }
        uint32_t& word = word_of(row, view);
        // A word the user left as it was shown keeps its bytes, so a file of zeros stays one.
        if (row.shown && value == row.shown(ld(word))) continue;
        st(word, row.stored ? row.stored(value) : value);
    }
}

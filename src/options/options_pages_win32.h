// What the options sheet and its three pages share.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "ui/tooltips_win32.h"

// Opens the sheet on the main window and returns when it has closed, saved and repainted.
void open_options(HWND main_window);

// One table per page: what it shows and how it behaves. The sheet runs every page through one
// procedure that follows its table.
struct OptionsPage {
    int template_id;
    const Tip* tips;
    size_t tip_count;
    void (*init)(HWND page);  // lists, ranges and tips of its own, before the first fill
    void (*fill)(HWND page);  // every control from the settings
    void (*enabling)(HWND page);  // null when every control stays enabled
    void (*command)(HWND page, int id, int notification);
    void (*store)(HWND page);  // every control into the settings, as the page is left
    void (*paint)(HWND page);  // null when the page draws nothing of its own
    // Where a page may refuse to be left: false keeps it, after telling the user why.
    bool (*accepts)(HWND page) = nullptr;
};
extern const OptionsPage kTimerPage;
extern const OptionsPage kQuickSetPage;
extern const OptionsPage kSequencePage;
extern const OptionsPage kMiscPage;
extern const OptionsPage kDesktopPage;

// Sets every control of the page from the settings, then its enabling rules.
void fill_options_page(HWND page);
void update_options_enabling(HWND page);
// True while a page fills itself: the notifications that causes are not the user's.
bool options_page_filling();

uint32_t read_number(HWND page, int id);    // unsigned; 0 for a text that is not a number
uint32_t read_check(HWND page, int id);     // 1 checked, 0 not
uint32_t read_selection(HWND page, int id); // the index; 0xFFFFFFFF without a selection
void read_text(HWND page, int id, char* field, int size);
void set_check(HWND page, int id, uint32_t value);
void set_selection(HWND page, int id, uint32_t index);
void set_list(HWND page, int id, const char* const* entries, size_t count);
void set_spin_range(HWND page, int id, int low, int high);
void enable_item(HWND page, int id, bool enabled);

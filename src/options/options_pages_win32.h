// What the options sheet and its three pages share.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Opens the sheet on the main window and returns when it has closed, saved and repainted.
void open_options(HWND main_window);

INT_PTR CALLBACK timer_page_procedure(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK quick_set_page_procedure(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK misc_page_procedure(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

// Sets every control of the page from the settings, then its enabling rules.
void fill_options_page(HWND page);
void update_options_enabling(HWND page);
// True while a page fills itself: the notifications that causes are not the user's.
bool options_page_filling();

void fill_timer_page(HWND page);
void update_timer_enabling(HWND page);
void store_timer_page(HWND page);
void fill_quick_set_page(HWND page);
void update_quick_set_enabling(HWND page);
void store_quick_set_page(HWND page);
void fill_misc_page(HWND page);
void store_misc_page(HWND page);

// --- what every page does the same way ---------------------------------------------------
// A page's own handlers; the page procedure itself is shared.
struct PageHooks {
    void (*init)(HWND page, LPARAM lparam);
    void (*command)(HWND page, int id, int notification);
    void (*store)(HWND page);
    void (*paint)(HWND page);  // null when the page draws nothing of its own
};
INT_PTR run_page_message(HWND page, UINT message, WPARAM wparam, LPARAM lparam,
                         const PageHooks& hooks);
// WM_INITDIALOG: remembers which page this is (the template id in the page's lParam).
void begin_page(HWND page, LPARAM lparam);
// WM_NOTIFY: fills on activation and stores on leaving, never refusing; false for others.
bool on_page_notify(HWND page, LPARAM lparam, void (*store)(HWND));
// WM_DESTROY: takes the page's controls out of the program's tooltip window.
void end_page(HWND page);

struct Tip {
    int id;
    const char* text;
};
void add_tooltips(HWND page, const Tip* tips, size_t count);

uint32_t read_number(HWND page, int id);    // unsigned; 0 for a text that is not a number
uint32_t read_check(HWND page, int id);     // 1 checked, 0 not
uint32_t read_selection(HWND page, int id); // the index; 0xFFFFFFFF without a selection
void read_text(HWND page, int id, char* field, int size);
void set_check(HWND page, int id, uint32_t value);
void set_selection(HWND page, int id, uint32_t index);
void set_list(HWND page, int id, const char* const* entries, size_t count);
void set_spin_range(HWND page, int id, int low, int high);
void enable_item(HWND page, int id, bool enabled);

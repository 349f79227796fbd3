// The options sheet: three pages built anew at every opening, and what the pages share.
#include "options/options_pages_win32.h"

#include <commctrl.h>

#include <cstring>

#include "core/message_box.h"
#include "options/options_logic.h"
#include "platform/handles_win32.h"
#include "platform/messages_win32.h"
#include "platform/platform.h"
#include "resources/ids_main_window.h"
#include "ui/desktop_win32.h"
#include "ui/tooltips_win32.h"

namespace {

// This is a count and not a flag because a fill can run inside another: the inner one brings it
// from 2 back to 1, and the page still counts as filling until the outer one ends. Filling changes
// controls, which can send WM_COMMAND to the page, and the command handlers drop what arrives
// while this is not 0.
int g_filling = 0;

// The order here is the order of the tabs, and the sheet opens on the first entry.
const OptionsPage* const kPages[] = {&kTimerPage, &kQuickSetPage, &kDesktopPage, &kSequencePage,
                                      &kMiscPage};
constexpr UINT kPageCount = sizeof kPages / sizeof kPages[0];

// The result is null until on_page_init has stored the table. A dialog gets messages such as
// WM_SETFONT before WM_INITDIALOG, so callers test for null.
const OptionsPage* page_table(HWND page) {
    return reinterpret_cast<const OptionsPage*>(GetWindowLongPtrA(page, DWLP_USER));
}

INT_PTR CALLBACK options_page_procedure(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

void run_sheet(HWND main_window) {
    HPROPSHEETPAGE pages[kPageCount] = {};
    for (UINT i = 0; i < kPageCount; ++i) {
        PROPSHEETPAGEA page = {};
        page.dwSize = sizeof page;
        page.hInstance = g_instance;
        page.pszTemplate = MAKEINTRESOURCEA(kPages[i]->template_id);
        page.pfnDlgProc = options_page_procedure;
        page.lParam = reinterpret_cast<LPARAM>(kPages[i]);
        pages[i] = CreatePropertySheetPageA(&page);
        if (!pages[i]) {
            // PropertySheetA would destroy the pages handed to it, but it is not reached here, so
            // the handles made so far are destroyed by hand. A failure at i = 2 destroys pages 0
            // and 1.
            for (UINT j = 0; j < i; ++j)
                DestroyPropertySheetPage(pages[j]);
            return;
        }
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    // Without PSH_PROPSHEETPAGE among the flags, phpage is read as an array of handles, which is
    // what the loop built.
    header.dwFlags = PSH_NOAPPLYNOW;
    header.hwndParent = main_window;
    header.hInstance = g_instance;
    header.pszCaption = KOBU_TITLE;
    header.nPages = kPageCount;
    header.nStartPage = 0;
    header.phpage = pages;
    ModalScope modal;
    PropertySheetA(&header);
}

} // namespace

// A refused begin opens nothing and must not be ended. After an accepted one end_options runs even
// when run_sheet gave up on a page.
void open_options(HWND main_window) {
    if (!begin_options()) return;
    run_sheet(main_window);
    end_options();
}

void plat_open_options() {
    open_options(g_main_window);
}

void fill_options_page(HWND page) {
    const OptionsPage* table = page_table(page);
    if (!table) return;
    // The enabling runs under the count too, and after the fill, so it has the last word on which
    // controls are usable.
    ++g_filling;
    table->fill(page);
    update_options_enabling(page);
    --g_filling;
}

void update_options_enabling(HWND page) {
    const OptionsPage* table = page_table(page);
    if (table && table->enabling) table->enabling(page);
}

bool options_page_filling() {
    return g_filling != 0;
}

namespace {

// Fills on activation and stores on leaving, unless the page refuses what it holds.
bool on_page_notify(HWND page, LPARAM lparam, const OptionsPage& table) {
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    switch (header->code) {
    case PSN_SETACTIVE:
        fill_options_page(page);
        break;
    // The sheet sends this on a change of page and also on OK, so PSN_APPLY needs no case of its
    // own.
    case PSN_KILLACTIVE:
        if (table.accepts && !table.accepts(page)) {
            // The return value only says that the notification was handled; the answer itself goes
            // into DWL_MSGRESULT. TRUE there keeps the page active, and its store is skipped.
            SetWindowLongA(page, DWL_MSGRESULT, TRUE);
            return true;
        }
        table.store(page);
        break;
    default:
        return false;
    }
    SetWindowLongA(page, DWL_MSGRESULT, 0);
    return true;
}

void on_page_init(HWND page, LPARAM lparam) {
    const auto* description = reinterpret_cast<const PROPSHEETPAGEA*>(lparam);
    const auto* table = reinterpret_cast<const OptionsPage*>(description->lParam);
    // The table must be in place before fill_options_page, which finds it through page_table. The
    // init comes before the fill too, since a selection can only be set in a list that has its
    // entries.
    SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(table));
    add_tooltips(page, table->tips, table->tip_count);
    if (table->init) table->init(page);
    fill_options_page(page);
    // By the time it arrives the sheet has its final size and place.
    PostMessageA(page, WM_KOBU_PLACE_SHEET, 0, 0);
}

INT_PTR CALLBACK options_page_procedure(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        on_page_init(page, lparam);
        return TRUE;
    }
    const OptionsPage* table = page_table(page);
    if (!table) return FALSE;
    switch (message) {
    case WM_KOBU_PLACE_SHEET:
        keep_on_screen(GetParent(page));
        return TRUE;
    case WM_COMMAND:
        table->command(page, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_NOTIFY:
        return on_page_notify(page, lparam, *table);
    case WM_PAINT:
        // FALSE leaves the painting to the dialog's default handling.
        if (!table->paint) return FALSE;
        table->paint(page);
        return TRUE;
    case WM_DESTROY:
        // The tools of destroyed controls would pile up in the one tooltip window.
        remove_tooltips(page);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

uint32_t read_number(HWND page, int id) {
    // With no place given for the success flag, an empty or unreadable field and an entry of 0
    // both come back as 0.
    return GetDlgItemInt(page, id, nullptr, FALSE);
}

uint32_t read_check(HWND page, int id) {
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

uint32_t read_selection(HWND page, int id) {
    // With nothing selected CB_ERR, which is -1, comes back as 0xFFFFFFFF. Callers compare with
    // that or with the length of their list.
    return static_cast<uint32_t>(SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0));
}

// The whole field is cleared first, so no tail of a longer earlier text stays in the file.
void read_text(HWND page, int id, char* field, int size) {
    std::memset(field, 0, static_cast<size_t>(size));
    GetDlgItemTextA(page, id, field, size);
}

void set_check(HWND page, int id, uint32_t value) {
    // Only the word 1 shows as checked; a stored 2 shows as unchecked.
    CheckDlgButton(page, id, value == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// An index outside the list leaves it without a selection.
void set_selection(HWND page, int id, uint32_t index) {
    // The cast through int turns 0xFFFFFFFF back into -1 at any width of WPARAM, and -1 clears the
    // selection.
    SendDlgItemMessageA(page, id, CB_SETCURSEL, static_cast<WPARAM>(static_cast<int>(index)), 0);
}

void set_list(HWND page, int id, const char* const* entries, size_t count) {
    // Emptying the list also drops its selection, so callers select afterwards. CB_INSERTSTRING
    // never sorts, which keeps an entry's index equal to its place in the array.
    SendDlgItemMessageA(page, id, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < count; ++i)
        SendDlgItemMessageA(page, id, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(entries[i]));
}

void set_spin_range(HWND page, int id, int low, int high) {
    // The message wants the maximum in the low word and the minimum in the high one: 1 to 1440
    // becomes 0x000105A0. Both are signed 16-bit values, so 32767 is the highest limit.
    SendDlgItemMessageA(page, id, UDM_SETRANGE, 0, MAKELONG(high, low));
}

void enable_item(HWND page, int id, bool enabled) {
    EnableWindow(GetDlgItem(page, id), enabled);
}

// The options sheet: three pages built anew at every opening, and what the pages share.
#include "options/options_pages_win32.h"

#include <commctrl.h>

#include <cstring>

#include "core/message_box.h"
#include "options/options_logic.h"
#include "platform/messages_win32.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "ui/desktop_win32.h"
#include "ui/main_window_win32.h"

namespace {

int g_filling = 0;

struct PageSpec {
    int template_id;
    DLGPROC procedure;
};

const PageSpec kPages[] = {
    {IDD_TIMER_PAGE, timer_page_procedure},
    {IDD_QUICK_SET_PAGE, quick_set_page_procedure},
    {IDD_MISC_PAGE, misc_page_procedure},
};
constexpr UINT kPageCount = sizeof kPages / sizeof kPages[0];

int page_template(HWND page) {
    return static_cast<int>(GetWindowLongPtrA(page, DWLP_USER));
}

void run_sheet(HWND main_window) {
    HPROPSHEETPAGE pages[kPageCount] = {};
    for (UINT i = 0; i < kPageCount; ++i) {
        PROPSHEETPAGEA page = {};
        page.dwSize = sizeof page;
        page.hInstance = g_instance;
        page.pszTemplate = MAKEINTRESOURCEA(kPages[i].template_id);
        page.pfnDlgProc = kPages[i].procedure;
        page.lParam = kPages[i].template_id;
        pages[i] = CreatePropertySheetPageA(&page);
        if (!pages[i]) {
            for (UINT j = 0; j < i; ++j)
                DestroyPropertySheetPage(pages[j]);
            return;
        }
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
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

void open_options(HWND main_window) {
    if (!begin_options()) return;
    run_sheet(main_window);
    end_options();
}

void plat_open_options() {
    open_options(g_main_window);
}

void fill_options_page(HWND page) {
    ++g_filling;
    switch (page_template(page)) {
    case IDD_TIMER_PAGE:
        fill_timer_page(page);
        break;
    case IDD_QUICK_SET_PAGE:
        fill_quick_set_page(page);
        break;
    case IDD_MISC_PAGE:
        fill_misc_page(page);
        break;
    default:
        break;
    }
    update_options_enabling(page);
    --g_filling;
}

void update_options_enabling(HWND page) {
    switch (page_template(page)) {
    case IDD_TIMER_PAGE:
        update_timer_enabling(page);
        break;
    case IDD_QUICK_SET_PAGE:
        update_quick_set_enabling(page);
        break;
    default:
        break; // the Misc page is always enabled
    }
}

bool options_page_filling() {
    return g_filling != 0;
}

void begin_page(HWND page, LPARAM lparam) {
    const auto* description = reinterpret_cast<const PROPSHEETPAGEA*>(lparam);
    SetWindowLongPtrA(page, DWLP_USER, description ? description->lParam : 0);
}

bool on_page_notify(HWND page, LPARAM lparam, void (*store)(HWND)) {
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    switch (header->code) {
    case PSN_SETACTIVE:
        fill_options_page(page);
        break;
    case PSN_KILLACTIVE:
        store(page);
        break;
    default:
        return false;
    }
    SetWindowLongA(page, DWL_MSGRESULT, 0);
    return true;
}

INT_PTR run_page_message(HWND page, UINT message, WPARAM wparam, LPARAM lparam,
                         const PageHooks& hooks) {
    switch (message) {
    case WM_INITDIALOG:
        hooks.init(page, lparam);
        // By the time it arrives the sheet has its final size and place.
        PostMessageA(page, WM_KOBU_PLACE_SHEET, 0, 0);
        return TRUE;
    case WM_KOBU_PLACE_SHEET:
        keep_on_screen(GetParent(page));
        return TRUE;
    case WM_COMMAND:
        hooks.command(page, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_NOTIFY:
        return on_page_notify(page, lparam, hooks.store);
    case WM_PAINT:
        if (!hooks.paint) return FALSE;
        hooks.paint(page);
        return TRUE;
    case WM_DESTROY:
        end_page(page);
        return FALSE;
    default:
        return FALSE;
    }
}

void end_page(HWND page) {
    remove_tooltips(page);
}

void add_tooltips(HWND page, const Tip* tips, size_t count) {
    for (size_t i = 0; i < count; ++i)
        add_tooltip(page, tips[i].id, tips[i].text);
}

uint32_t read_number(HWND page, int id) {
    return GetDlgItemInt(page, id, nullptr, FALSE);
}

uint32_t read_check(HWND page, int id) {
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

uint32_t read_selection(HWND page, int id) {
    return static_cast<uint32_t>(SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0));
}

// The whole field is cleared first, so no tail of a longer earlier text stays in the file.
void read_text(HWND page, int id, char* field, int size) {
    std::memset(field, 0, static_cast<size_t>(size));
    GetDlgItemTextA(page, id, field, size);
}

void set_check(HWND page, int id, uint32_t value) {
    CheckDlgButton(page, id, value == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// An index outside the list leaves it without a selection.
void set_selection(HWND page, int id, uint32_t index) {
    SendDlgItemMessageA(page, id, CB_SETCURSEL, static_cast<WPARAM>(static_cast<int>(index)), 0);
}

void set_list(HWND page, int id, const char* const* entries, size_t count) {
    SendDlgItemMessageA(page, id, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < count; ++i)
        SendDlgItemMessageA(page, id, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(entries[i]));
}

void set_spin_range(HWND page, int id, int low, int high) {
    SendDlgItemMessageA(page, id, UDM_SETRANGE, 0, MAKELONG(high, low));
}

void enable_item(HWND page, int id, bool enabled) {
    EnableWindow(GetDlgItem(page, id), enabled);
}

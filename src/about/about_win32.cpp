// Dialog 1025, the About box: the program's folders, the system description, mail and web.
#include <windows.h>

#include <commctrl.h>

#include "about/about.h"
#include "core/app_state.h"
#include "core/message_box.h"
#include "ui/open_file.h"
#include "platform/handles_win32.h"
#include "platform/platform.h"
#include "platform/shell_win32.h"
#include "resources/ids_about.h"
#include "ui/desktop_win32.h"
#include "ui/tooltips_win32.h"

namespace {

constexpr const char* kOpenDirsTip = "Opens the directory where the program was installed as well "
                                     "as the directory where the program data is stored.";

// The page switches back and forth, but the button needs its tooltip only once.
void give_open_dirs_tip(HWND dialog) {
    if (!has_tooltip(dialog, IDC_ABOUT_OPEN_DIRS))
        add_tooltip(dialog, IDC_ABOUT_OPEN_DIRS, kOpenDirsTip);
}

// The scroll bar appears only when the wrapped text is longer than the edit.
void fit_scroll_bar(HWND edit) {
    // The bar goes first so that the rectangle and the wrapped line count are taken at full width;
    // a bar left from the page before would narrow the text and could add lines.
    ShowScrollBar(edit, SB_VERT, FALSE);
    RECT area = {};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    HDC dc = GetDC(edit);
    // A DC from GetDC starts with the system font, so the edit's own font is selected before
    // measuring, and the old one is put back before the release.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    // If the metrics could not be read, the height is still zero and 1 stands in for it.
    LONG line = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
    LONG lines = static_cast<LONG>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    // With a line height of 16, ten lines need 160 pixels: an area 150 high gets the bar, one 160
    // high does not.
    if (lines * line > area.bottom - area.top) ShowScrollBar(edit, SB_VERT, TRUE);
}

void show_about_page(HWND dialog, uint32_t page) {
    page = page == kAboutPageDiagnostics ? kAboutPageDiagnostics : kAboutPageProgDirs;
    // CB_SETCURSEL sends no CBN_SELCHANGE, so setting the selection here does not lead back into
    // on_command.
    SendDlgItemMessageA(dialog, IDC_ABOUT_PAGE, CB_SETCURSEL, page, 0);
    HWND open_dirs = GetDlgItem(dialog, IDC_ABOUT_OPEN_DIRS);
    if (page == kAboutPageProgDirs) {
        SetWindowTextA(open_dirs, "Open &Dirs");
        give_open_dirs_tip(dialog);
        ShowWindow(open_dirs, SW_SHOW);
    } else {
        ShowWindow(open_dirs, SW_HIDE);
    }
    char text[kAboutTextSize];
    about_page_text(page, text, sizeof text);
    SetDlgItemTextA(dialog, IDC_ABOUT_TEXT, text);
    // Fitting follows the new text, because the line count is that of the text now in the edit.
    fit_scroll_bar(GetDlgItem(dialog, IDC_ABOUT_TEXT));
    SetDlgItemTextA(dialog, IDC_ABOUT_SITE, web_site_address);
}

void on_init(HWND dialog) {
    g_app.about_open = 1;
    SetDlgItemTextA(dialog, IDC_ABOUT_MAIL, support_mail_address);
    // CB_INSERTSTRING puts each name at its page number, even in a sorted list, so a selection
    // index can be used directly as a page.
    for (uint32_t page = 0; page < kAboutPageCount; ++page)
        SendDlgItemMessageA(dialog, IDC_ABOUT_PAGE, CB_INSERTSTRING, page,
                            reinterpret_cast<LPARAM>(about_page_name(page)));
    show_about_page(dialog, kAboutPageProgDirs);
    keep_on_screen(dialog);
}

void on_command(HWND dialog, int id) {
    switch (id) {
    case IDC_ABOUT_PAGE: {
        // With nothing selected this is CB_ERR, which the comparison below turns into the folders
        // page.
        LRESULT page = SendDlgItemMessageA(dialog, IDC_ABOUT_PAGE, CB_GETCURSEL, 0, 0);
        show_about_page(dialog,
                        page == kAboutPageDiagnostics ? kAboutPageDiagnostics : kAboutPageProgDirs);
        break;
    }
    case IDC_ABOUT_OPEN_DIRS:
        open_or_tell(g_app.program_folder, "The folder could not be opened.");
        open_or_tell(g_app.data_folder, "The folder could not be opened.");
        show_about_page(dialog, kAboutPageProgDirs);
        break;
    case IDC_ABOUT_EMAIL_US: {
        // The longest link fits: 7 characters of "mailto:", 19 of address, 25 of subject and
        // version, at most 199 of system text and a final space make 251 of the 400.
        char link[kMailLinkSize];
        about_mail_link(link, sizeof link);
        shell_open_text(dialog, link);
        break;
    }
    case IDC_ABOUT_GO_TO_SITE: {
        char site[kPathSize] = {};
        GetDlgItemTextA(dialog, IDC_ABOUT_SITE, site, sizeof site);
        shell_open_text(dialog, site);
        break;
    }
    case IDOK:
    case IDCANCEL: // Esc
        g_app.about_open = 0;
        EndDialog(dialog, IDOK);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK about_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        on_init(dialog);
        // The focus starts on OK, not in the mail box with its text selected.
        SetFocus(GetDlgItem(dialog, IDOK));
        // FALSE tells the dialog manager to leave the focus where SetFocus put it; TRUE would move
        // it to the default control.
        return FALSE;
    case WM_COMMAND:
        on_command(dialog, LOWORD(wparam));
        return TRUE;
    case WM_DESTROY:
        remove_tooltips(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void plat_open_about() {
    ModalScope modal;
    // The call returns only after EndDialog, so `modal` lasts as long as the box is open.
    DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_ABOUT), g_main_window, about_procedure, 0);
}

// The four choosers that the options pages and the chess clock options share.
#include "options/choosers_win32.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include "core/app_state.h"
#include "core/closing.h"
#include "core/text_util.h"
#include "options/options_logic.h"
#include "platform/handles_win32.h"
#include "resources/ids_main_window.h"
#include "ui/layout.h"
#include "ui/tooltips_win32.h"

namespace {

constexpr DWORD kOpenFileNameSize = 76; // the layout before Windows 2000
constexpr DWORD kOpenFlags =
    OFN_EXPLORER | OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
constexpr char kAudioFilter[] = "Audio Files\0*.mid;*.wav;*.mp3;*.rmi;*.aif;*.au;*.snd;*.wma\0"
                                "All Files\0*.*\0";

// One record for every use, so the chooser reopens with the filter chosen last.
DWORD g_filter_index = 1;

bool file_opens(const char* path) {
    HANDLE file =
        CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

} // namespace

// A chooser that the program's end closed reports a choice under Wine; none was made. Each
// chooser below counts it as cancelled.

bool choose_audio_file(HWND owner, char* path) {
    char file[kPathSize];
    copy_text(file, sizeof file, path);
    // The chooser starts beside the current file, or in Documents when there is none. The
    // trailing backslash makes the folder the starting place rather than a name to open.
    if (!file_opens(file)) {
        if (SHGetSpecialFolderPathA(owner, file, CSIDL_PERSONAL, FALSE))
            append_text(file, sizeof file, "\\");
        else
            file[0] = 0;
    }
    OPENFILENAMEA record = {};
    record.lStructSize = kOpenFileNameSize;
    record.hwndOwner = owner;
    record.hInstance = g_instance;
    record.lpstrFilter = kAudioFilter;
    record.nFilterIndex = g_filter_index;
    record.lpstrFile = file;
    record.nMaxFile = sizeof file;
    record.lpstrTitle = KOBU_TITLE;
    record.Flags = kOpenFlags;
    bool chosen = GetOpenFileNameA(&record) != 0 && !program_closing();
    g_filter_index = record.nFilterIndex;
    if (chosen) copy_text(path, kPathSize, file);
    return chosen;
}

bool choose_folder(HWND owner, char* path) {
    // The folder chooser needs COM on this thread.
    HRESULT com = CoInitialize(nullptr);
    char display_name[MAX_PATH];
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = display_name;
    info.lpszTitle = "Choose Directory:";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_EDITBOX;
    bool chosen = false;
    if (LPITEMIDLIST item = SHBrowseForFolderA(&info)) {
        char folder[MAX_PATH];
        if (!program_closing() && SHGetPathFromIDListA(item, folder)) {
            copy_text(path, kPathSize, folder);
            chosen = true;
        }
        CoTaskMemFree(item);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return chosen;
}

bool choose_font(HWND owner, char* face, uint32_t* size, uint32_t* colour) {
    LOGFONTA font = {};
    copy_text(font.lfFaceName, kFaceNameChars + 1, face);
    uint32_t dpi = layout_dpi();
    font.lfHeight = chooser_height(*size, dpi);
    static_assert(sizeof(CHOOSEFONTA) == 60 && sizeof(LOGFONTA) == 60);
    CHOOSEFONTA record = {};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.hInstance = g_instance;
    record.lpLogFont = &font;
    record.rgbColors = *colour;
    // Without CF_EFFECTS the chooser offers no colour, so `colour` stays as it was.
    record.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontA(&record) || program_closing()) return false;
    copy_text(face, kPathSize, font.lfFaceName);
    *size = font_size_from_chooser(font.lfHeight, dpi);
    return true;
}

bool choose_colour(HWND owner, uint32_t* colour) {
    static_assert(sizeof(CHOOSECOLORA) == 36);
    static_assert(sizeof(COLORREF) == sizeof g_settings.custom_colours[0]);
    CHOOSECOLORA record = {};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.hInstance = reinterpret_cast<HWND>(g_instance);
    record.rgbResult = *colour;
    record.lpCustColors = reinterpret_cast<COLORREF*>(g_settings.custom_colours);
    record.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&record) || program_closing()) return false;
    *colour = record.rgbResult;
    return true;
}

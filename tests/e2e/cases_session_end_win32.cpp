// The end of a session (the user logs off or shuts Windows down) with each kind of Kobu's windows
// open: Kobu saves the settings it had, changes nothing that the open window would have
// changed, shows nothing, waits for no one and ends. Listed in KOBU_E2E_CASES_SESSION_END in
// tests/e2e/e2e.cmake.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

enum : int {
    kTimerChangeFile = 1016,
    kTimerFont = 1027,
    kTimerBackColour = 1029,
    kMiscReset = 10,
};

// Settings that differ from the defaults in what each open window could change: the Reset
// question would bring back the defaults, the font chooser a font size, the chess options a game.
SettingsImage users_settings() {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kEditMinutes, 7);
    file.set_u32(kMute, 1);
    file.set_u32(kFontSize, 60);
    file.set_text(kTimeUpText, kTextSize, "The user's own text");
    return file;
}

// The names in a folder, sorted, one after another.
std::string file_names(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(found.cFileName);
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

HWND open_options_page(Kobu& k, HWND main, int index) {
    post_command(main, kOptionsCommand);
    return show_sheet_page(wait_options_sheet(k), index, "the options page");
}

// Starts Kobu on the user's settings, opens a window with `open`, ends the session, and checks
// that Kobu ended by itself with the settings it had before the window opened.
void end_session_with(Kobu& k, const SettingsImage& file, const std::string& args,
                      const std::function<void(HWND main)>& open) {
    k.put_file(kSettings, file.bytes());
    k.start(args);
    HWND main = k.wait_main_window();
    open(main);
    end_session(k);
    k.wait_exit();
    check_settings(k.file(kSettings), file);
}

void end_session_with(Kobu& k, const std::function<void(HWND main)>& open) {
    end_session_with(k, users_settings(), "", open);
}

E2E_CASE(session_end_with_reset_question) {
    end_session_with(k, [&](HWND main) {
        press(open_options_page(k, main, kMiscPageIndex), kMiscReset);
        wait_message_box(k, {{"This will reset all settings to default.", "",
                              "Are you sure that you want to do this?", ""}},
                         true);
    });
}

E2E_CASE(session_end_with_font_chooser) {
    end_session_with(k, [&](HWND main) {
        press(open_options_page(k, main, 0), kTimerFont);
        k.wait_dialog("Font");
    });
}

E2E_CASE(session_end_with_colour_chooser) {
    end_session_with(k, [&](HWND main) {
        press(open_options_page(k, main, 0), kTimerBackColour);
        k.wait_dialog("Color");
    });
}

E2E_CASE(session_end_with_folder_chooser) {
    SettingsImage file = users_settings();
    file.set_u32(kAlarmKind, 2); // "Random Audio File From Folder": Change picks a folder
    end_session_with(k, file, "", [&](HWND main) {
        press(open_options_page(k, main, 0), kTimerChangeFile);
        k.wait_dialog("Browse for Folder");
    });
}

E2E_CASE(session_end_with_options_sheet) {
    end_session_with(k, [&](HWND main) { open_options_page(k, main, 1); });
}

E2E_CASE(session_end_with_context_menu) {
    end_session_with(k, [&](HWND main) {
        post_key(main, 'M');
        wait_popup_menu(k, "the context menu");
    });
}

E2E_CASE(session_end_with_about_box) {
    end_session_with(k, [&](HWND main) {
        post_command(main, kAboutCommand);
        k.wait_dialog("About Kobu");
    });
}

E2E_CASE(session_end_with_chess_options) {
    end_session_with(k, [&](HWND main) {
        post_command(main, kChessCommand);
        k.wait_dialog("Chess Clock Options");
    });
}

E2E_CASE(session_end_with_quick_set_popup) {
    end_session_with(k, [&](HWND main) {
        post_key(main, 'Q');
        HWND popup = k.wait_window("#32770");
        check(GetDlgItem(popup, 1201) != nullptr, "the dialog that opened is not the popup");
    });
}

// The alarm window belongs to an alarm thread, not to the main window's.
E2E_CASE(session_end_with_alarm_window) {
    SettingsImage file = users_settings();
    file.set_u32(kMute, 0);
    file.set_u32(kViewDuration, 2000);
    end_session_with(k, file, "g", [&](HWND) {
        wait_message_box(k, {{"", "The user's own text", "", ""}}, false);
    });
}

// A save that fails at the end of a session is not told: the box would hold up the end of the
// session. The old file stays whole.
E2E_CASE(session_end_with_failed_save) {
    SettingsImage file = users_settings();
    k.put_file(kSettings, file.bytes());
    const std::string path = k.folder() + kSettings;
    k.start();
    k.wait_main_window();
    std::string before = file_names(k.folder());
    // Held open without sharing, as another program that reads it may hold it.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    check(held != INVALID_HANDLE_VALUE, "cannot hold %s", path.c_str());
    end_session(k);
    k.wait_exit();
    CloseHandle(held);
    check(k.file(kSettings) == file.bytes(), "dKobu.dat changed");
    check_text(file_names(k.folder()), before, "the files in Kobu's folder (a temporary copy?)");
}

} // namespace

// Cases of the settings file under conditions other programs make: a dKobu.dat held open
// without sharing while Kobu starts or closes, a temporary name taken by a folder, a stray copy.
#include "cases_win32.h"

using namespace e2e;

namespace {

constexpr char kSaveFailed[] = "The settings could not be saved to";

// The file is the user's, only unreadable for the moment: Kobu asks no first-run question, runs
// on the defaults, and at close says it could not save instead of writing the defaults over it,
// even though the other program has let go by then.
E2E_CASE(settings_held_at_start_stay_unchanged) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kEditMinutes, 7);
    file.set_text(kTimeUpText, kTextSize, "The user's own text");
    k.put_file(kSettings, file.bytes());
    const std::string path = k.folder() + kSettings;
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    check(held != INVALID_HANDLE_VALUE, "cannot hold %s", path.c_str());
    k.start();
    HWND main = k.wait_main_window();
    CloseHandle(held);
    check(!k.find_dialog(kMessageCaption), "a message box was shown at start");
    check_text(item_text(main, kMinutesBox), "5", "minutes box (the defaults)");

    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND box = k.wait_dialog(kMessageCaption);
    check_text(item_text(box, 850), kSaveFailed, "first line of the box at close");
    std::string where = item_text(box, 851);
    check(where.size() > 9 && where.substr(where.size() - 9) == "dKobu.dat",
          "the box names \"%s\", not the settings file", where.c_str());
    check(GetWindow(box, GW_OWNER) == main, "the box is not owned by the main window");
    press(box, IDOK);
    k.wait_exit();
    check(k.file(kSettings) == file.bytes(), "dKobu.dat changed");
    check(!file_exists(path + ".new"), "a temporary copy was left behind");
}

// A folder holds the first temporary name: the save goes through another, and a copy that an
// earlier save left under a third name is gone afterwards.
E2E_CASE(settings_saved_past_a_held_temporary_name) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kEditMinutes, 7);
    k.put_file(kSettings, file.bytes());
    const std::string path = k.folder() + kSettings;
    check(CreateDirectoryA((path + ".new").c_str(), nullptr), "cannot make the folder");
    write_text_file(path + ".tmp", "KOBU1500 cut short");
    k.start();
    HWND main = k.wait_main_window();
    check_text(item_text(main, kMinutesBox), "7", "minutes box");
    k.close();
    check_settings(k.file(kSettings), file);
    check(!file_exists(path + ".tmp"), "the stray copy is still there");
    check(!file_exists(path + ".new1") && !file_exists(path + ".new2"),
          "a temporary copy was left behind");
}

// A save that fails (another program holds the file by the time Kobu closes) is told once, in
// Kobu's own box, and closing still ends the program; the old file stays whole and no temporary
// copy is left.
E2E_CASE(settings_save_failing_is_told_at_close) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kEditMinutes, 7);
    k.put_file(kSettings, file.bytes());
    const std::string path = k.folder() + kSettings;
    k.start();
    HWND main = k.wait_main_window();
    check_text(item_text(main, kMinutesBox), "7", "minutes box");
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    check(held != INVALID_HANDLE_VALUE, "cannot hold %s", path.c_str());
    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND box = k.wait_dialog(kMessageCaption);
    check_text(item_text(box, 850), kSaveFailed, "first line of the box at close");
    press(box, IDOK);
    k.wait_exit();
    CloseHandle(held);
    check(k.file(kSettings) == file.bytes(), "dKobu.dat changed");
    for (const char* suffix : {".new", ".new1", ".new2", ".tmp"})
        check(!file_exists(path + suffix), "a temporary copy %s was left behind", suffix);
}

} // namespace

// Cases of the folders Kobu keeps its files in: names outside the ANSI code page, a folder
// near the old path limit, a folder Kobu cannot write to, and a temporary name that is a link.
#include "cases_win32.h"

#include <commctrl.h>

#include <cstring>

using namespace e2e;

namespace {

// Folder names the Western code page (1252) cannot spell: Cyrillic, and Chinese.
constexpr const char* kForeignNames[] = {
    "\xD0\x9A\xD0\xBE\xD0\xB1\xD1\x83 \xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0",  // Кобу папка
    "\xE5\xB0\x8F\xE9\x83\xA8 \xE8\xAE\xA1\xE6\x97\xB6\xE5\x99\xA8",                // 小部 计时器
};

void check_western_code_page() {
    check(GetACP() == 1252, "the ANSI code page is %u, not the Western 1252", GetACP());
}

// A run that reads the settings it was given and saves a change: minutes 7 in, 9 out, and no
// temporary copy left but the one named `left_alone`.
void check_read_and_saved(Kobu& run, const std::string& settings_path,
                          const char* left_alone = "") {
    SettingsImage given = SettingsImage::defaults();
    given.set_u32(kEditMinutes, 7);
    write_file(settings_path, given.bytes());
    run.start();
    HWND main = run.wait_main_window();
    check(!run.find_dialog(kMessageCaption), "a message box was shown at start");
    check_text(item_text(main, kMinutesBox), "7", "minutes box (the settings given)");
    set_item_text(main, kMinutesBox, "9");
    run.close();
    SettingsImage want = given;
    want.set_u32(kEditMinutes, 9);
    check_settings(read_file(settings_path), want);
    for (const char* suffix : {".new", ".new1", ".new2", ".tmp"})
        check(std::strcmp(suffix, left_alone) == 0 || !file_exists(settings_path + suffix),
              "a temporary copy was left behind");
}

// The per-user folder moved for the case, as a user's profile might be named, and put back.
class MovedAppData {
  public:
    explicit MovedAppData(const std::string& folder) {
        make_folder(folder);
        for (Saved& s : saved_) {
            s.had = read(s.key, s.value);
            write(s.key, utf8_to_wide(folder));
        }
    }
    ~MovedAppData() {
        for (Saved& s : saved_) {
            if (s.had) write(s.key, s.value);
            else erase(s.key);
        }
    }

  private:
    static constexpr const wchar_t* kUser =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static constexpr const wchar_t* kShell =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    static bool read(const wchar_t* key, std::wstring& out) {
        wchar_t buf[1024] = {};
        DWORD size = sizeof buf;
        if (RegGetValueW(HKEY_CURRENT_USER, key, L"AppData",
                         RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, buf,
                         &size) != ERROR_SUCCESS)
            return false;
        out = buf;
        return true;
    }
    static void erase(const wchar_t* key) {
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS) return;
        RegDeleteValueW(k, L"AppData");
        RegCloseKey(k);
    }
    static void write(const wchar_t* key, const std::wstring& value) {
        HKEY k = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                            nullptr) != ERROR_SUCCESS)
            return;
        DWORD type = key == kUser ? REG_EXPAND_SZ : REG_SZ;
        RegSetValueExW(k, L"AppData", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(k);
    }
    struct Saved {
        const wchar_t* key;
        std::wstring value;
        bool had;
    };
    Saved saved_[2] = {{kUser, L"", false}, {kShell, L"", false}};
};

} // namespace

// A program folder named outside the code page reads its settings and saves them.
E2E_CASE(program_folder_outside_the_code_page) {
    check_western_code_page();
    for (const char* name : kForeignNames) {
        Kobu run("program_folder_outside_the_code_page", k.program_dir(), name);
        note("folder %s", run.folder().c_str());
        check_read_and_saved(run, run.folder() + kSettings);
    }
}

// The same for the per-user folder that DefSet.txt asks for; the word file is copied into it.
E2E_CASE(user_folder_outside_the_code_page) {
    check_western_code_page();
    for (const char* name : kForeignNames) {
        Kobu run("user_folder_outside_the_code_page", k.program_dir(), "program");
        std::string appdata = run.folder() + name;
        MovedAppData moved(appdata);
        std::string user = appdata + "\\Valtor\\Kobu\\";
        check(user_data_folder() == user, "the application-data folder did not move");
        make_folder(appdata + "\\Valtor");
        make_folder(user);
        run.put_text("DefSet.txt", "");
        note("per-user folder %s", user.c_str());
        check_read_and_saved(run, user + kSettings);
        check(!file_exists(run.folder() + kSettings), "dKobu.dat was written beside Kobu.exe");
        Bytes shipped = run.file(kWords);
        if (!shipped.empty())
            check(read_file(user + kWords) == shipped, "the per-user folder has no dWords.txt");
    }
}

// A program folder of 250 characters (its trailing backslash counted): dKobu.dat fits the old
// path limit, its temporary names do not; the save works all the same.
E2E_CASE(program_folder_of_250_characters) {
    // The run's own folder is the case's, named "pf250" instead of the case's name.
    size_t base = k.folder().size() - std::strlen("program_folder_of_250_characters") + 5;
    check(base + 20 < 250, "the build folder's path is too long for this case");
    std::string leaf;
    for (size_t left = 250 - base; left > 0;) {
        // Each part and its backslash; never a last part of one character, which would be an
        // empty name.
        size_t part = left > 101 ? (left == 102 ? 99 : 100) : left - 1;
        if (!leaf.empty()) leaf += "\\";
        leaf += std::string(part, 'f');
        left -= part + 1;
    }
    Kobu run("pf250", k.program_dir(), leaf);
    check(run.folder().size() == 250, "the folder has %u characters", unsigned(run.folder().size()));
    check_read_and_saved(run, run.folder() + kSettings);
}

// A temporary name that is a link (made from the Linux side) to a file outside the data folder:
// the save never writes through it and the link's target stays as it was. Wine shows such a
// link as the file it points to, and deleting it would delete the target: the link stays too,
// and the save takes the next name.
E2E_CASE(temporary_name_link_not_followed) {
    make_folder(k.folder() + "elsewhere");
    std::string target = k.folder() + "elsewhere\\precious.txt";
    write_text_file(target, "the user's own file");
    std::string link = k.folder() + kSettings + ".new";
    run_unix("/bin/ln", {"-s", linux_path(target), linux_path(link)});
    wait_until([&] { return read_file(link) == read_file(target); }, "the link to be made");
    check_read_and_saved(k, k.folder() + kSettings, ".new");
    Bytes kept = read_file(target);
    check(std::string(kept.begin(), kept.end()) == "the user's own file",
          "the link's target was written or removed (%u bytes)", unsigned(kept.size()));
    check(read_file(link) == kept, "the link no longer leads to its target");
    // Removed from the Linux side too: Wine would remove the target instead.
    run_unix("/bin/rm", {linux_path(link)});
    wait_until([&] { return !file_exists(link); }, "the link to be removed");
}

namespace {

// The folder without write permission from the Linux side, and with it again at the end so
// that it can be removed. The case's desktop runs a wineserver without root's override of file
// permissions, so the folder is read-only for Kobu too.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::string& folder)
        : unix_(linux_path(folder.substr(0, folder.size() - 1))) {
        run_unix("/bin/chmod", {"a-w", unix_});
        std::string probe = folder + "probe.txt";
        wait_until(
            [&] {
                HANDLE f = CreateFileW(wide_path(probe).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
                if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
                return f == INVALID_HANDLE_VALUE;
            },
            "the folder to be read-only (a wineserver with root's override writes anywhere)");
    }
    ~ReadOnlyFolder() { run_unix("/bin/chmod", {"u+w", unix_}); }

  private:
    std::string unix_;
};

const MessageLines kQuestion = {{"Thanks for trying Kobu. We hope you like it.", "",
                                 "Do you want Kobu to be in Simple mode?", ""}};

HWND wait_kept_in_user_folder_box(Kobu& run) {
    std::string user = user_data_folder();
    MessageLines told = {{"The settings are kept in", user.c_str(),
                          "Kobu's own folder is read-only.", ""}};
    HWND box = wait_message_box(run, told, false);
    check(!run.find_window("VuzOviv"), "the main window came before the box");
    return box;
}

} // namespace

// Without DefSet.txt, a program folder that cannot be written keeps the settings in the
// per-user folder: the first start says so once, a settings file beside the program comes
// along, the first-run question is asked once, and nothing is ever written beside Kobu.exe.
E2E_CASE(read_only_program_folder) {
    clean_user_data_folder();
    const std::string user = user_data_folder();
    {
        Kobu run("read_only_program_folder", k.program_dir(), "shared");
        SettingsImage beside = SettingsImage::defaults();
        beside.set_u32(kEditMinutes, 7);
        run.put_file(kSettings, beside.bytes());
        ReadOnlyFolder read_only(run.folder());
        run.start();
        press(wait_kept_in_user_folder_box(run), IDOK);
        HWND main = run.wait_main_window();
        check_text(item_text(main, kMinutesBox), "7", "minutes box (the settings beside Kobu)");
        check(!run.find_dialog(kMessageCaption), "a message box is open beside the main window");
        set_item_text(main, kMinutesBox, "9");
        run.close();
        SettingsImage want = beside;
        want.set_u32(kEditMinutes, 9);
        check_settings(read_file(user + kSettings), want);
        check(run.file(kSettings) == beside.bytes(), "the file beside Kobu.exe changed");

        run.start();
        main = run.wait_main_window();
        check(!run.find_dialog(kMessageCaption), "the move was told again");
        check_text(item_text(main, kMinutesBox), "9", "minutes box (the per-user settings)");
        run.close();
    }
    clean_user_data_folder();
    {
        // No settings anywhere: the box, then the first-run question, each once.
        Kobu run("read_only_program_folder_new", k.program_dir(), "shared");
        ReadOnlyFolder read_only(run.folder());
        run.start();
        HWND box = wait_kept_in_user_folder_box(run);
        press(box, IDOK);
        run.wait_gone(box, "the box to close");
        press(wait_message_box(run, kQuestion, true), IDOK);  // Simple mode: no hint follows
        run.wait_main_window();
        run.close();
        check(read_file(user + kSettings).size() == 12008, "no settings in the per-user folder");
        check(!file_exists(run.folder() + kSettings), "dKobu.dat was written beside Kobu.exe");
        run.start();
        run.wait_main_window();
        check(!run.find_dialog(kMessageCaption), "a box was shown at the second start");
        run.close();
    }
    clean_user_data_folder();
}

namespace {

struct NotepadSearch {
    DWORD not_pid;  // Kobu's own windows are no match
    HWND found;
};

BOOL CALLBACK match_notepad(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<NotepadSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == s->not_pid || !IsWindowVisible(w) || class_of(w) != "Notepad") return TRUE;
    s->found = w;
    return FALSE;
}

BOOL CALLBACK match_sheet(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<NotepadSearch*>(lp);  // here: Kobu's pid, and its sheet
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->not_pid || !IsWindowVisible(w) || class_of(w) != "#32770") return TRUE;
    if (!GetDlgItem(w, 12320)) return TRUE;  // the property sheet's tab control
    s->found = w;
    return FALSE;
}

HWND find_sheet(const Kobu& run) {
    NotepadSearch s{run.pid(), nullptr};
    EnumWindows(match_sheet, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND find_notepad(const Kobu& run) {
    NotepadSearch s{run.pid(), nullptr};
    EnumWindows(match_notepad, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

} // namespace

// The Misc page's "Open dWords.txt" opens the word file of a folder named outside the code page
// with its program (Notepad in the test's prefix), through the shell's wide function.
E2E_CASE(word_file_opened_from_a_folder_outside_the_code_page) {
    check_western_code_page();
    for (const char* name : kForeignNames) {
        Kobu run("word_file_opened_from_a_folder_outside_the_code_page", k.program_dir(), name);
        const std::string words = "* Sounds\r\n# opened from " + std::string(name) + "\r\n";
        run.put_text(kWords, words);
        run.put_file(kSettings, SettingsImage::defaults().bytes());
        run.start();
        HWND main = run.wait_main_window();
        post_command(main, kOptionsCommand);
        HWND sheet = nullptr;
        wait_until([&] { return (sheet = find_sheet(run)) != nullptr; }, "the options sheet");
        send(sheet, PSM_SETCURSEL, kMiscPageIndex, 0);
        HWND page = nullptr;
        wait_until(
            [&] {
                page = reinterpret_cast<HWND>(send(sheet, PSM_GETCURRENTPAGEHWND));
                return page && GetDlgItem(page, 11);
            },
            "the Misc page");
        check(!find_notepad(run), "a Notepad is open already");
        press(page, 11);
        HWND notepad = nullptr;
        wait_until([&] { return (notepad = find_notepad(run)) != nullptr; }, "Notepad to open");
        HWND edit = FindWindowExA(notepad, nullptr, "Edit", nullptr);
        check(edit != nullptr, "Notepad has no edit control");
        std::string shown;
        // The text as Notepad holds it, in UTF-16: the file's bytes are ANSI and ASCII here
        // except the folder's name, which Notepad reads as the code page's characters.
        wait_until([&] { return try_window_text(edit, shown) && !shown.empty(); },
                   "Notepad to show the file");
        check(shown.rfind("* Sounds\r\n# opened from ", 0) == 0, "Notepad shows \"%s\"",
              shown.c_str());
        PostMessageA(notepad, WM_CLOSE, 0, 0);
        wait_until([&] { return !IsWindow(notepad); }, "Notepad to close");
        press(sheet, IDCANCEL);
        run.wait_gone(sheet, "the options sheet to close");
        run.close();
    }
}

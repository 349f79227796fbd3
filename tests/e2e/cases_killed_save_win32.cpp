// Kobu killed (TerminateProcess) at many moments around the save of a close: dKobu.dat is always
// the whole old file or the whole new one, and a temporary copy left behind never disturbs the
// next start and is gone after the next save. Listed in KOBU_E2E_CASES_KILLED_SAVE in
// tests/e2e/e2e.cmake.
#include <algorithm>
#include <string>

#include "cases_win32.h"

using namespace e2e;

namespace {

const char* const kTemporaries[] = {"dKobu.dat.new", "dKobu.dat.new1", "dKobu.dat.new2",
                                    "dKobu.dat.tmp"};

std::string strays(Kobu& k) {
    std::string found;
    for (const char* name : kTemporaries)
        if (file_exists(k.folder() + name)) found += std::string(" ") + name;
    return found;
}

// Starts Kobu on what the folder holds and checks that it took `on_disk`: no first-run question
// and the minutes box showing the file's minutes.
HWND start_on(Kobu& k, const SettingsImage& on_disk) {
    k.start();
    HWND main = k.wait_main_window();
    check(!k.find_dialog(kMessageCaption), "a message box came at start (temporaries:%s)",
          strays(k).c_str());
    check_text(item_text(main, kMinutesBox), std::to_string(on_disk.u32(kEditMinutes)),
               "minutes box at start");
    return main;
}

} // namespace

E2E_CASE(killed_around_close) {
    SettingsImage on_disk = SettingsImage::defaults();
    on_disk.set_u32(kEditMinutes, 7);
    on_disk.set_text(kTimeUpText, kTextSize, "Kept through every kill");
    k.put_file(kSettings, on_disk.bytes());
    // A copy cut short by some earlier run, which must neither be read nor stay.
    k.put_file(kTemporaries[0], Bytes(on_disk.bytes().begin(), on_disk.bytes().begin() + 5000));

    // How long a close takes here (the shortest of three), to spread the kills over it.
    DWORD close_ms = ~DWORD{0};
    for (uint32_t minutes = 6; minutes <= 8; ++minutes) {
        HWND main = start_on(k, on_disk);
        set_item_text(main, kMinutesBox, std::to_string(minutes));
        DWORD closing = GetTickCount();
        k.close();
        close_ms = std::min<DWORD>(close_ms, GetTickCount() - closing);
        SettingsImage saved(k.file(kSettings));
        on_disk.set_u32(kEditMinutes, minutes);
        std::string diff = compare_settings(saved, on_disk, {kPlacement});
        check(diff.empty(), "a clean close saved another record: %s", diff.c_str());
        check(strays(k).empty(), "the save left temporaries:%s", strays(k).c_str());
        on_disk = saved;
    }
    note("a close took %lu ms", close_ms);

    const int kills = 80;
    int old_kept = 0, new_kept = 0, exited = 0, strays_seen = 0;
    for (int i = 0; i < kills; ++i) {
        HWND main = start_on(k, on_disk);
        uint32_t minutes = 10 + i % 40; // below 60, so the save keeps it as it is
        set_item_text(main, kMinutesBox, std::to_string(minutes));
        // Sweeps from the moment of the close to well after it would have ended: a busy
        // machine stretches the close.
        const int sweep = 20;
        DWORD delay = close_ms * 3 / 2 * (i % sweep) / (sweep - 1);
        PostMessageA(main, WM_CLOSE, 0, 0);
        Sleep(delay);
        if (k.running())
            k.kill();
        else
            ++exited;
        check(!k.running(), "Kobu still runs after TerminateProcess");

        SettingsImage now(k.file(kSettings));
        SettingsImage want_new = on_disk;
        want_new.set_u32(kEditMinutes, minutes);
        if (now.bytes() == on_disk.bytes()) {
            ++old_kept;
        } else {
            std::string d = compare_settings(now, want_new, {kPlacement});
            check(d.empty(), "killed %lu ms after the close: dKobu.dat (%zu bytes) is neither "
                  "the old file nor the new one: %s", delay, now.bytes().size(), d.c_str());
            ++new_kept;
            on_disk = now;
        }
        strays_seen += !strays(k).empty();
    }
    note("%d kills: the old file %d times, the new one %d times; %d closes ended before the "
         "kill; a temporary copy was left %d times", kills, old_kept, new_kept, exited,
         strays_seen);

    // The next start takes the file whatever was left beside it, and its save clears the rest.
    HWND main = start_on(k, on_disk);
    set_item_text(main, kMinutesBox, "9");
    k.close();
    SettingsImage last(k.file(kSettings));
    on_disk.set_u32(kEditMinutes, 9);
    std::string diff = compare_settings(last, on_disk, {kPlacement});
    check(diff.empty(), "the last save wrote another record: %s", diff.c_str());
    check(strays(k).empty(), "temporaries left after a clean close:%s", strays(k).c_str());
}

// Cases of the moments around a count's end: the alarm window's snooze buttons, counting on
// past zero, the warning minutes ahead, the alarm's volume and the Timer page that sets them.
// Listed in KOBU_E2E_CASES_AROUND_END (and the warning in KOBU_E2E_ATTENTION_CASES) in
// tests/e2e/e2e.cmake.
#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>
#include <vfw.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

constexpr size_t kSnoozeMinutes = settings_offset::snooze_minutes;
constexpr size_t kWarnMinutes = settings_offset::warn_minutes;
constexpr size_t kAlarmVolume = settings_offset::alarm_volume;
constexpr size_t kMinimiseToTray = settings_offset::minimise_to_tray;
constexpr uint32_t kCountOn = 4;
constexpr uint32_t kAudioFile = 1;

constexpr int kSnoozeOne = 854, kSnoozeMore = 855;
constexpr int kTimerAutoRestart = 1015, kTimerSnooze = 1802, kTimerWarnMinutes = 1804,
              kTimerVolume = 1806;

const MessageLines kAlarmLines = {{"", "The Kobu is Done", "", ""}};

RECT rect_of(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

void minimise(HWND main) {
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    wait_until([&] { return IsIconic(main) || !IsWindowVisible(main); }, "the window to minimise");
}

// "+m:ss" as seconds, or -1 for any other text.
int overtime_seconds(const std::string& t) {
    unsigned m = 0, s = 0;
    char end = 0;
    if (std::sscanf(t.c_str(), "+%u:%2u%c", &m, &s, &end) != 2 || s > 59) return -1;
    return static_cast<int>(m * 60 + s);
}

// The alarm window of a view whose snooze is N minutes shows "+1 min" and "+N min" left of OK,
// which stays the default button; "+N min" ends the alarm, and the view counts N minutes from
// then and alarms again.
E2E_CASE(snooze_button_counts_n_minutes) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kSnoozeMinutes, 2);
    k.put_file(kSettings, file.bytes());
    k.start("/s=3 g");
    HWND main = k.wait_main_window();
    HWND box = wait_message_box(k, kAlarmLines, false);
    check(item_visible(box, kSnoozeOne) && item_visible(box, kSnoozeMore),
          "the snooze buttons are hidden");
    check_text(label_text(box, kSnoozeOne), "+1 min", "the shorter snooze button");
    check_text(label_text(box, kSnoozeMore), "+2 min", "the longer snooze button");
    RECT one = rect_of(item(box, kSnoozeOne)), more = rect_of(item(box, kSnoozeMore)),
         ok = rect_of(item(box, IDOK)), client{};
    check(one.right <= more.left && more.right <= ok.left && one.top == ok.top,
          "the snooze buttons are not in a row left of OK");
    GetWindowRect(box, &client);
    check(ok.right <= client.right, "OK lies outside the alarm window");
    check((style_of(item(box, IDOK)) & BS_DEFPUSHBUTTON) != 0, "OK is not the default button");
    check((style_of(item(box, kSnoozeMore)) & BS_DEFPUSHBUTTON) == 0,
          "a snooze button is the default button");

    press(box, kSnoozeMore);
    DWORD snoozed = GetTickCount();
    k.wait_gone(box, "the snooze to close the alarm window");
    wait_start_caption(main, "Stop");
    minimise(main);
    std::string title;
    wait_until(
        [&] {
            title = window_text(main);
            return title == "02:00" || title.rfind("01:5", 0) == 0;
        },
        "the title to show the snooze's two minutes");
    note("title after the snooze: %s", title.c_str());
    box = nullptr;
    wait_until(
        [&] {
            HWND d = k.find_dialog(kMessageCaption);
            if (d && GetDlgItem(d, 851) && IsWindowVisible(d)) box = d;
            return box != nullptr;
        },
        "the snoozed view to alarm again", 130000);
    DWORD took = GetTickCount() - snoozed;
    note("the second alarm came %lu ms after the snooze", took);
    check(took >= 115000, "a snooze of two minutes alarmed after %lu ms", took);
    check_message_lines(box, kAlarmLines);
    press(box, IDOK);
    k.wait_gone(box, "the second alarm window");
    k.close();
}

// The A key gives a running count a minute more: the minimised window's title goes from the
// seconds left of a half-minute count to a minute and those seconds.
E2E_CASE(key_a_adds_a_minute) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start("/s=30 g");
    HWND main = k.wait_main_window();
    wait_start_caption(main, "Stop");
    minimise(main);
    std::string title;
    wait_until(
        [&] {
            title = window_text(main);
            return title.size() == 2 && title[0] >= '1' && title[0] <= '3';
        },
        "the title to show the seconds left");
    post_key(main, 'A');
    wait_until(
        [&] {
            title = window_text(main);
            return title.rfind("01:", 0) == 0;
        },
        "the title to show a minute more");
    note("title after A: %s", title.c_str());
    check(title >= "01:1" && title <= "01:30", "a minute more of at most 30 s reads %s",
          title.c_str());
    k.close();
}

// With "Count On (Overtime)" the view goes on past its end: the minimised window's title reads
// "+0:01", "+0:02" ... a second at a time.
E2E_CASE(count_on_shows_overtime_rising) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kAutoRestart, kCountOn);
    file.set_u32(kShowWindow, 0);
    k.put_file(kSettings, file.bytes());
    k.start("/s=3 g");
    HWND main = k.wait_main_window();
    wait_start_caption(main, "Stop");
    minimise(main);
    std::vector<std::string> titles;
    wait_until(
        [&] {
            std::string t = window_text(main);
            if (titles.empty() || titles.back() != t) titles.push_back(t);
            return overtime_seconds(t) >= 5;
        },
        "the title to count on past the end to +0:05", 8000);
    std::string seen;
    int last = -1;
    for (const std::string& t : titles) {
        seen += " " + t;
        int s = overtime_seconds(t);
        if (s < 0) {
            check(last < 0, "after \"+\" the title read \"%s\"", t.c_str());
            continue;
        }
        check(last < 0 || s == last + 1, "the overtime did not rise a second at a time:%s",
              seen.c_str());
        last = s;
    }
    note("titles:%s", seen.c_str());
    wait_start_caption(main, "Stop");
    k.close();
}

// A .wav file at 40 % plays in the media window, whose volume reads back as 400; where the
// machine has no media device Wine keeps no volume, and only the window is checked.
E2E_CASE(media_volume_read_back) {
    // One second of 8-bit silence.
    Bytes wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                 16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,
                 'd', 'a', 't', 'a', 0x40, 0x1F, 0, 0};
    wav.resize(wav.size() + 8000, 0x80);
    uint32_t riff = static_cast<uint32_t>(wav.size() - 8);
    for (int i = 0; i < 4; ++i) wav[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    k.put_file("bell.wav", wav);
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kAlarmKind, kAudioFile);
    file.set_text(kAlarmFile, kTextSize, (k.folder() + "bell.wav").c_str());
    file.set_u32(kAlarmVolume, 40);
    k.put_file(kSettings, file.bytes());
    k.start("/s=2 g");
    HWND main = k.wait_main_window();
    HWND box = wait_message_box(k, kAlarmLines, false);
    HWND media = nullptr;
    wait_until(
        [&] {
            media = FindWindowExA(main, nullptr, MCIWND_WINDOW_CLASS, nullptr);
            return media != nullptr;
        },
        "the wave at 40 % to open in the media window");
    using Count = UINT(WINAPI*)();
    HMODULE winmm = LoadLibraryA("winmm.dll");
    auto devices = winmm ? reinterpret_cast<Count>(
                               reinterpret_cast<void*>(GetProcAddress(winmm, "waveOutGetNumDevs")))
                         : nullptr;
    if (!devices || devices() == 0) {
        note("SKIPPED the volume's read-back: this machine has no media device, and without one "
             "Wine's media window keeps no volume");
    } else {
        LRESULT volume = send(media, MCIWNDM_GETVOLUME);
        check(volume == 400, "the media window's volume reads %ld, not 400",
              static_cast<long>(volume));
    }
    if (winmm) FreeLibrary(winmm);
    press(box, IDOK);
    k.wait_gone(box, "the alarm window");
    k.close();
}

// The Timer page shows a file's zeros as a snooze of 5, no warning and full volume, offers
// "Count On (Overtime)", and stores what is typed at the words' offsets.
E2E_CASE(timer_page_stores_snooze_warn_volume) {
    SettingsImage file = SettingsImage::defaults();
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    HWND page = show_sheet_page(sheet, 0, "the Timer page");
    check_text(item_text(page, kTimerSnooze), "5", "snooze minutes of a zero");
    check_text(item_text(page, kTimerWarnMinutes), "0", "warning minutes of a zero");
    check_text(item_text(page, kTimerVolume), "100", "volume of a zero");
    HWND restart = item(page, kTimerAutoRestart);
    check(send(restart, CB_GETCOUNT) == 5, "Auto Restart Timer has %ld entries",
          static_cast<long>(send(restart, CB_GETCOUNT)));
    // Across processes this Wine hands an entry's text over in UTF-16 only.
    wchar_t entry[64] = {};
    check(send(restart, CB_GETLBTEXTLEN, 4) < 64, "the fifth entry is too long");
    SendMessageW(restart, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(entry));
    check_text(utf8_of(entry), "Count On (Overtime)", "the fifth restart mode");
    send(restart, CB_SETCURSEL, 4);
    set_item_text(page, kTimerSnooze, "7");
    set_item_text(page, kTimerWarnMinutes, "3");
    set_item_text(page, kTimerVolume, "40");
    press(sheet, IDOK);
    k.wait_gone(sheet, "OK to close the options sheet");
    k.close();
    SettingsImage want = file;
    want.set_u32(kAutoRestart, kCountOn);
    want.set_u32(kSnoozeMinutes, 7);
    want.set_u32(kWarnMinutes, 3);
    want.set_u32(kAlarmVolume, 40);
    check_settings(k.file(kSettings), want);
    Bytes saved = k.file(kSettings);
    check(saved.size() == kFileSize, "dKobu.dat holds %zu bytes", saved.size());
}

struct BalloonSearch {
    DWORD kobu;
    std::vector<std::string> texts;
};

BOOL CALLBACK collect_balloon(HWND w, LPARAM param) {
    auto* s = reinterpret_cast<BalloonSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    std::string text;
    if (pid != s->kobu && class_of(w) == TOOLTIPS_CLASSA && IsWindowVisible(w) &&
        (GetWindowLongA(w, GWL_STYLE) & TTS_BALLOON) && try_window_text(w, text))
        s->texts.push_back(text);
    return TRUE;
}

std::vector<std::string> balloons(Kobu& k) {
    BalloonSearch s{k.pid(), {}};
    EnumWindows(collect_balloon, reinterpret_cast<LPARAM>(&s));
    return s.texts;
}

// A warning at one minute of a 1:05 count, with Kobu hidden in the tray: the tray tells "Timer 1:
// 1 minute left" as the count reads 1:00. (Its beep has no sound device to be heard on here.)
E2E_CASE(warning_minutes_ahead_in_tray) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kWarnMinutes, 1);
    file.set_u32(kMinimiseToTray, 1);
    k.put_file(kSettings, file.bytes());
    k.start("/m=1 /s=5 g");
    HWND main = k.wait_main_window();
    DWORD started = GetTickCount();
    check(balloons(k).empty(), "a balloon was shown before the case began");
    wait_start_caption(main, "Stop");
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    wait_until([&] { return !IsWindowVisible(main); }, "the window to hide in the tray");
    wait_until([&] { return balloons(k) == std::vector<std::string>{"Timer 1: 1 minute left"}; },
               "the tray to tell of the minute left", 10000);
    DWORD took = GetTickCount() - started;
    note("the warning came %lu ms after the main window", took);
    check(took >= 3500, "the warning of a 1:05 count came after %lu ms", took);
    k.close();
}

}  // namespace

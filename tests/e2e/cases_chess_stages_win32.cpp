// Cases of the chess clock's time controls: a named one stored, a stage's minutes, the low-time
// warning's red digits and the time-out's own action; listed in KOBU_E2E_CASES_CHESS and
// KOBU_E2E_CASES_CHESS_CONSOLE in tests/e2e/e2e.cmake.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "cases_win32.h"
#include "chess_game_win32.h"

using namespace e2e;

namespace {

namespace at {
enum : size_t {
    kChessLeftMinutes = settings_offset::chess_left_minutes,
    kChessRightMinutes = settings_offset::chess_right_minutes,
    kChessIncrementSeconds = settings_offset::chess_increment_seconds,
    kChessUseDelay = settings_offset::chess_use_delay,
    kChessAlarmKind = settings_offset::chess_alarm_kind,
    kStageAfter = settings_offset::chess_stage_after,
    kStageAdd = settings_offset::chess_stage_add_minutes,
    kStageIncrement = settings_offset::chess_stage_increment,
    kTimeControl = settings_offset::chess_time_control,
    kWarnSeconds = settings_offset::chess_warn_seconds,
};
} // namespace at

enum : int {
    kChessLeftSecondsBox = 1018,
    kChessLeftMinutesBox = 1022,
    kChessRightMinutesBox = 1031,
    kChessActionList = 1100,
    kChessTimeControlList = 1604,
    kChessStage2After = 1605,
    kChessStage3After = 1608,
    kChessStage3Increment = 1610,
    kChessWarnBox = 1617,
    kChessWarnSeconds = 1618,
};

constexpr int kMessageLine2 = 851;
constexpr int kTournament = 8; // "Tournament 120/40, 60/20, 30"
constexpr COLORREF kRed = RGB(255, 0, 0);

void choose_time_control(HWND chess, int index) {
    HWND list = item(chess, kChessTimeControlList);
    send(list, CB_SETCURSEL, static_cast<WPARAM>(index));
    send(chess, WM_COMMAND, MAKEWPARAM(kChessTimeControlList, CBN_SELCHANGE),
         reinterpret_cast<LPARAM>(list));
}

// The stage edits from the first row's "after" on, as the dialog shows them.
std::string stage_texts(HWND chess) {
    std::string texts;
    for (int id = kChessStage2After; id <= kChessStage3Increment; ++id)
        texts += (texts.empty() ? "" : " ") + item_text(chess, id);
    return texts;
}

// A clock's time as a title of the minimised window shows it, "01:03", in seconds; -1 for any
// other text.
int minutes_and_seconds(const std::string& title) {
    unsigned m = 0, s = 0;
    char rest = 0;
    if (title.size() != 5 || std::sscanf(title.c_str(), "%2u:%2u%c", &m, &s, &rest) != 2)
        return -1;
    return static_cast<int>(m * 60 + s);
}

int wait_clock_over_a_minute(HWND main, const char* what) {
    int seconds = -1;
    wait_until(
        [&] {
            seconds = minutes_and_seconds(window_text(main));
            return seconds >= 60;
        },
        what);
    return seconds;
}

} // namespace

// The Tournament control fills both players' 120 minutes and its two stages; a changed field
// makes it Custom, choosing it again fills the fields again, and the warning is no field of it.
// Start stores the stages, the list's index and the warning's seconds at their offsets.
E2E_CASE(chess_time_control_stored) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    HWND chess = open_chess_options(k, main);
    check_text(item_text(chess, kChessTimeControlList), "Custom", "the time control at first");
    check(!IsWindowEnabled(item(chess, kChessStage3After)), "stage 3 is open without a stage 2");
    check(!IsWindowEnabled(item(chess, kChessWarnSeconds)), "the warning's seconds are open");
    check_text(item_text(chess, kChessWarnSeconds), "10", "the warning's seconds while off");

    choose_time_control(chess, kTournament);
    check_text(item_text(chess, kChessLeftMinutesBox), "120", "left minutes");
    check_text(item_text(chess, kChessRightMinutesBox), "120", "right minutes");
    check_text(stage_texts(chess), "40 60 0 60 30 0", "the stages");
    check_text(item_text(chess, kChessTimeControlList), "Tournament 120/40, 60/20, 30",
               "the time control chosen");
    wait_until([&] { return IsWindowEnabled(item(chess, kChessStage3After)) != 0; },
               "stage 3 to open with stage 2");

    set_item_text(chess, kChessLeftSecondsBox, "5");
    check_text(item_text(chess, kChessTimeControlList), "Custom", "after a changed field");
    choose_time_control(chess, kTournament);
    check_text(item_text(chess, kChessLeftSecondsBox), "0", "left seconds chosen again");
    click(chess, kChessWarnBox);
    set_item_text(chess, kChessWarnSeconds, "15");
    check_text(item_text(chess, kChessTimeControlList), "Tournament 120/40, 60/20, 30",
               "the time control after the warning");
    start_game(k, chess);
    k.close();

    SettingsImage saved(k.file(kSettings));
    check(saved.bytes().size() == kFileSize && saved.header() == "KOBU1500",
          "dKobu.dat is not a 12008-byte file of format 500");
    struct Want {
        size_t offset;
        uint32_t value;
        const char* name;
    };
    const Want wants[] = {
        {at::kStageAfter, 40, "A2"},        {at::kStageAfter + 4, 60, "A3"},
        {at::kStageAdd, 60, "B2"},          {at::kStageAdd + 4, 30, "B3"},
        {at::kStageIncrement, 0, "C2"},     {at::kStageIncrement + 4, 0, "C3"},
        {at::kTimeControl, 8, "the time control"},
        {at::kWarnSeconds, 15, "the warning's seconds"},
        {at::kChessLeftMinutes, 120, "left minutes"},
        {at::kChessRightMinutes, 120, "right minutes"},
        {at::kChessIncrementSeconds, 0, "the increment"},
        {at::kChessUseDelay, 0, "the delay"},
    };
    for (const Want& w : wants)
        check(saved.u32(w.offset) == w.value, "saved %s is %u, expected %u", w.name,
              saved.u32(w.offset), w.value);
}

// 0:05 each and a minute more after each player's second move: the clock a player's second
// move leaves stands over a minute, while neither clock had jumped after the first.
E2E_CASE(chess_stage_adds_a_minute_after_the_second_move) {
    SettingsImage file = game_file(5);
    file.set_u32(at::kStageAfter, 2);
    file.set_u32(at::kStageAdd, 1);
    HWND main = start_fast_game(k, file);
    FastGame game = play_every_second(k, main, 4);
    check(game.alarm.empty(), "a flag fell: %s", game.alarm.c_str());
    for (int p = 0; p < 2; ++p)
        check(game.before_move[p].size() == 2 && game.before_move[p][1] <= 5,
              "player %d's clock before its second move: %s", p,
              listed(game.before_move[p]).c_str());
    int white = wait_clock_over_a_minute(main, "White's clock to show the minute gained");
    note("White's clock after two moves each: %d s", white);
    check(white > 60 && white <= 65, "White's clock shows %d s", white);
    post_key(main, VK_SPACE);
    int black = wait_clock_over_a_minute(main, "Black's clock to show the minute gained");
    note("Black's clock after White's third move: %d s", black);
    check(black > 60 && black <= 65, "Black's clock shows %d s", black);
    k.close();
}

// 0:06 each, a warning at 3 s: White's digits turn red once the clock shows 3, and only
// White's; the move takes the red away, and Black's clock turns red at its own 3 s.
E2E_CASE(chess_warning_shows_red_digits) {
    SettingsImage file = game_file(6);
    file.set_u32(at::kWarnSeconds, 3);
    k.put_file(kSettings, file.bytes());
    ScreenSlot slot;
    k.start();
    HWND main = k.wait_main_window();
    slot.place(main);
    HWND chess = open_chess_options(k, main);
    check(SendMessageA(item(chess, kChessWarnBox), BM_GETCHECK, 0, 0) == BST_CHECKED,
          "the warning is not ticked");
    check_text(item_text(chess, kChessWarnSeconds), "3", "the warning's seconds");
    DWORD started = GetTickCount();
    start_game(k, chess);
    RECT left = view_rect(main, 0, 2), right = view_rect(main, 1, 2);
    wait_until([&] { return shoot(main, left).has(kRed); }, "White's digits to turn red");
    DWORD red_after = GetTickCount() - started;
    note("White's digits turned red %lu ms after Start", red_after);
    check(red_after >= 1500, "White's digits turned red %lu ms after Start, with 4 s left",
          red_after);
    check(!shoot(main, right).has(kRed), "Black's waiting clock is red too");

    post_key(main, VK_SPACE);
    wait_until([&] { return !shoot(main, left).has(kRed); }, "the move to end White's red");
    wait_until([&] { return shoot(main, right).has(kRed); }, "Black's digits to turn red");
    check(!shoot(main, left).has(kRed), "White's stopped clock is red again");
    k.close();
}

// The chess clock's own action runs at the time-out, not the view's system sound: a batch file
// writes its mark while the alarm window names the player.
E2E_CASE(chess_time_out_runs_its_own_action) {
    std::string marks = k.folder() + "marks.txt";
    std::string bat = k.folder() + "flag.bat";
    write_text_file(bat, "@echo flag>>\"" + marks + "\"\r\n");
    SettingsImage file = game_file(2);
    file.set_u32(at::kChessAlarmKind, 3);
    file.set_text(kChessAlarmFile, 600, bat.c_str());
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
    HWND chess = open_chess_options(k, main);
    check_text(item_text(chess, kChessActionList), "Run File", "the chess action");
    start_game(k, chess);
    HWND box = nullptr;
    wait_until([&] { return (box = visible_message_box(k)) != nullptr; }, "the time-out");
    check_text(item_text(box, kMessageLine2), "Time has expired for White", "the alarm's text");
    wait_until([&] { return !read_lines(marks).empty(); }, "the time-out to run flag.bat");
    check_text(read_lines(marks).front(), "flag", "the mark");
    press(box, IDOK);
    HWND again = k.wait_dialog("Chess Clock Options");
    PostMessageA(again, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    k.wait_gone(again, "Revert to close the reopened chess clock options");
    for (HWND w : windows_titled_with(k.folder()))
        PostMessageA(w, WM_CLOSE, 0, 0);
    k.close();
    check(read_lines(marks).size() == 1, "flag.bat ran %zu times", read_lines(marks).size());
}

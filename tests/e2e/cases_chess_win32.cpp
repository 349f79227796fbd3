// Cases of the chess clock: a game's moves, its bar, its increment and delays, and what the
// chess clock options store; listed in KOBU_E2E_CASES_CHESS in tests/e2e/e2e.cmake.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cases_win32.h"
#include "chess_game_win32.h"

using namespace e2e;

namespace {

// Block offsets of the settings these cases prepare, qualified so that they never clash with
// the shared ones of settings_image.h.
namespace at {
enum : size_t {
    kChessLeftMinutes = settings_offset::chess_left_minutes,
    kChessLeftSeconds = settings_offset::chess_left_seconds,
    kChessRightMinutes = settings_offset::chess_right_minutes,
    kChessRightSeconds = settings_offset::chess_right_seconds,
    kChessUseDelay = settings_offset::chess_use_delay,
    kStartInChessMode = settings_offset::start_in_chess_mode,
    kChessIncrementSeconds = settings_offset::chess_increment_seconds,
    kChessDelayKind = settings_offset::chess_delay_kind,
    kReservedFrom = settings_offset::reserved_10800, // reserved from here to the end of the block
};
} // namespace at

// Chess clock options controls.
enum : int {
    kChessStart = 1,
    kChessLeftColour = 1001,
    kChessRightColour = 1003,
    kChessHourglassBox = 1007,
    kChessUseDelayBox = 1009,
    kChessLeftSecondsBox = 1018,
    kChessLeftMinutesBox = 1022,
    kChessRightSecondsBox = 1025,
    kChessRightMinutesBox = 1031,
    kChessDelayKindList = 1601,
    kChessIncrementBox = 1602,
    kChessIncrementSpin = 1603,
};

constexpr int kMessageLine2 = 851;

// --- The chess clock -------------------------------------------------------------------------

constexpr COLORREF kBarText = 0x0000C0C0; // view 0's text colour fills the chess bar
constexpr COLORREF kBarBack = 0x00600000; // and its back colour lies behind the bar's texts

// The picture of a part of the client area once two in a row agree.
Shot settled_shot(HWND main, const RECT& part, const char* what) {
    Shot shot;
    wait_until(
        [&] {
            shot = shoot(main, part);
            Sleep(50);
            return shoot(main, part).pixels == shot.pixels;
        },
        what);
    return shot;
}

// The arrow of the chess bar, from its picture: behind the texts lies the back colour, and the
// glyphs inside it are everything else. A "<" has its point at the left in its middle rows and
// its arms at the right in its top and bottom rows; a ">" the other way round.
enum class Arrow { none, left, right };

bool column_has(const Shot& shot, int x, COLORREF c) {
    for (int y = 0; y < shot.height; ++y)
        if (shot.at(x, y) == c) return true;
    return false;
}

// The boxes of the bar's texts from the left, as column ranges: the back colour lies behind
// each text, the bar's fill between them.
std::vector<std::pair<int, int>> text_boxes(const Shot& bar) {
    std::vector<std::pair<int, int>> boxes;
    for (int x = 0; x < bar.width; ++x) {
        if (!column_has(bar, x, kBarBack)) continue;
        if (!boxes.empty() && boxes.back().second == x - 1) boxes.back().second = x;
        else boxes.push_back({x, x});
    }
    return boxes;
}

// The arrow's box holds the middle of the middle third; the move number's box beside it is
// left out.
Arrow arrow_of(const Shot& bar) {
    int x0 = bar.width, x1 = -1, y0 = bar.height, y1 = -1;
    for (auto [from, to] : text_boxes(bar))
        if (from <= bar.width / 2 && to >= bar.width / 2) x0 = from, x1 = to;
    for (int y = 0; y < bar.height; ++y)
        for (int x = std::max(x0, 0); x <= x1; ++x)
            if (bar.at(x, y) == kBarBack) y0 = std::min(y0, y), y1 = std::max(y1, y);
    int g0 = bar.height, g1 = -1; // the glyphs' rows
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (bar.at(x, y) != kBarBack) g0 = std::min(g0, y), g1 = std::max(g1, y);
    if (g1 - g0 < 10) return Arrow::none;
    int h = g1 - g0 + 1;
    double middle_sum = 0, outer_sum = 0;
    int middle_n = 0, outer_n = 0;
    for (int y = g0; y <= g1; ++y) {
        int from_middle = std::abs(2 * (y - g0) - (h - 1));
        bool middle = from_middle * 10 < h * 2, outer = from_middle * 10 > h * 6;
        for (int x = x0; x <= x1; ++x) {
            if (bar.at(x, y) == kBarBack) continue;
            if (middle) middle_sum += x, ++middle_n;
            if (outer) outer_sum += x, ++outer_n;
        }
    }
    if (middle_n == 0 || outer_n == 0) return Arrow::none;
    return middle_sum / middle_n < outer_sum / outer_n ? Arrow::left : Arrow::right;
}

const char* arrow_name(Arrow a) {
    return a == Arrow::left ? "<<<<<<" : a == Arrow::right ? ">>>>>>" : "no arrow";
}

// The middle third of the bar, which holds the arrow.
RECT arrow_rect(HWND main) {
    LONG t = client_rect(main).right / 3;
    return {t, 0, 2 * t, kStripHeight};
}

Shot wait_arrow(HWND main, Arrow want, const char* what) {
    Shot shot;
    DWORD start = GetTickCount();
    for (;;) {
        shot = settled_shot(main, arrow_rect(main), "the chess bar to settle");
        if (shot.has(kBarText) && arrow_of(shot) == want) return shot;
        if (GetTickCount() - start > deadline_ms())
            fail("%s: the chess bar shows %s, expected %s", what, arrow_name(arrow_of(shot)),
                 arrow_name(want));
        Sleep(20);
    }
}

// The picture of the move number: of the bar's four texts (the names, the arrow and the
// number), the one right of the arrow.
// The picture of one of the bar's four texts: 0 the left name, 1 the arrow, 2 the move number,
// 3 the right name.
std::vector<COLORREF> bar_text_picture(HWND main, size_t index) {
    Shot bar = settled_shot(main, RECT{0, 0, client_rect(main).right, kStripHeight},
                            "the chess bar to settle");
    std::vector<std::pair<int, int>> boxes = text_boxes(bar);
    check(boxes.size() == 4, "the chess bar shows %zu texts, not two names, the arrow and the "
          "move number", boxes.size());
    std::vector<COLORREF> picture;
    for (int y = 0; y < bar.height; ++y)
        for (int x = boxes[index].first; x <= boxes[index].second; ++x)
            picture.push_back(bar.at(x, y));
    return picture;
}

std::vector<COLORREF> move_number_picture(HWND main) { return bar_text_picture(main, 2); }

// A clock's text and back colours, as the settings file gives them.
struct ClockColours {
    COLORREF text, back;
};

ClockColours clock_colours(const SettingsImage& file, int v) {
    return {file.u32(kTextColour + 4 * v), file.u32(kBackColour + 4 * v)};
}

// Under Wine with no window manager, another case's window that has just been hidden or closed
// stays in the screen's pixels until the part it uncovered has been repainted, while no window
// lies over the clock any more. A picture with anything in it but the clock's own two colours
// is such a leftover: it is read again.
int g_leftovers = 0; // pictures read again, reported by the case

Shot clock_shot(HWND main, const RECT& part, const ClockColours& c) {
    DWORD start = GetTickCount();
    for (;;) {
        // Whatever the window has yet to paint is painted first: a new window's place on this
        // screen may still show the last case's clocks, in the same colours.
        RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW);
        Shot shot = shoot(main, part);
        if (shot.only_mixes_of(c.back, c.text)) return shot;
        ++g_leftovers;
        if (GetTickCount() - start > deadline_ms())
            fail("a clock stays covered by another window's picture; windows over it:%s",
                 describe_windows_over(main, part).c_str());
        Sleep(20);
    }
}

Shot settled_clock(HWND main, const RECT& part, const ClockColours& c, const char* what) {
    Shot shot;
    wait_until(
        [&] {
            shot = clock_shot(main, part, c);
            Sleep(50);
            return clock_shot(main, part, c).pixels == shot.pixels;
        },
        what);
    return shot;
}

// The clock `running` changes its picture twice (a second's count at least) while the clock
// `still` keeps its picture the whole time. A failure leaves both pictures of the standing clock
// in `folder`.
void check_only_clock_runs(HWND main, const SettingsImage& file, int running, int still,
                           const std::string& folder) {
    RECT run = view_rect(main, running, 2), stay = view_rect(main, still, 2);
    ClockColours run_colours = clock_colours(file, running);
    ClockColours stay_colours = clock_colours(file, still);
    Shot before = settled_clock(main, run, run_colours, "the running clock to settle");
    char what[96];
    std::snprintf(what, sizeof what, "clock %d to count while clock %d stands", running, still);
    Shot kept;
    auto check_stays = [&] {
        Shot now = clock_shot(main, stay, stay_colours);
        if (now.pixels == kept.pixels) return;
        char name[64];
        std::snprintf(name, sizeof name, "clock%d-kept.bmp", still);
        kept.save_bmp(folder + name);
        std::snprintf(name, sizeof name, "clock%d-now.bmp", still);
        now.save_bmp(folder + name);
        fail("clock %d changed while clock %d was running: %s", still, running,
             describe_difference(kept, now).c_str());
    };
    for (int change = 0; change < 2; ++change) {
        wait_until(
            [&] {
                Shot now = clock_shot(main, run, run_colours);
                if (change == 1) check_stays();
                return now.pixels != before.pixels;
            },
            what);
        before = settled_clock(main, run, run_colours, "the running clock to settle");
        if (change == 0)
            kept = settled_clock(main, stay, stay_colours, "the standing clock to settle");
    }
    check_stays();
}

// Left White, 5 minutes each: Start hides the strip for the chess bar and runs the left clock
// with the arrow pointing left; each Space hands the move over and turns the arrow, and the
// move number beside it goes up after Black's move. Chess again leaves chess mode, and the main
// window's own time was kept throughout.
E2E_CASE(chess_game_space_moves) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kEditMinutes, 7);
    for (int v = 0; v < 2; ++v)
        file.set_u32(kViewDuration + 4 * v, 7 * 60 * 1000);
    file.set_u32(kTextColour, kBarText);
    file.set_u32(kBackColour, kBarBack);
    k.put_file(kSettings, file.bytes());
    ScreenSlot slot;
    k.start();
    HWND main = k.wait_main_window();
    slot.place(main);

    post_command(main, kChessCommand);
    HWND chess = k.wait_dialog("Chess Clock Options");
    check_text(item_text(chess, kChessLeftColour), "White", "left colour");
    check_text(item_text(chess, kChessRightColour), "Black", "right colour");
    check_text(item_text(chess, kChessLeftMinutesBox), "60", "left minutes");
    set_item_text(chess, kChessLeftMinutesBox, "5");
    set_item_text(chess, kChessLeftSecondsBox, "0");
    set_item_text(chess, kChessRightMinutesBox, "5");
    set_item_text(chess, kChessRightSecondsBox, "0");
    press(chess, kChessStart);
    k.wait_gone(chess, "Start to close the chess clock options");

    wait_until(
        [&] { return !item_visible(main, kStartButton) && !item_visible(main, kMinutesBox); },
        "chess mode to hide the buttons and time boxes");
    wait_arrow(main, Arrow::left, "after Start");
    // The arrow alone: the move number beside it changes with the moves.
    std::vector<COLORREF> left = bar_text_picture(main, 1);
    std::vector<COLORREF> first_move = move_number_picture(main);
    check_only_clock_runs(main, file, 0, 1, k.folder());

    post_key(main, VK_SPACE);
    wait_arrow(main, Arrow::right, "after a Space");
    check(bar_text_picture(main, 1) != left, "the arrow's picture did not change");
    check(move_number_picture(main) == first_move, "White's move changed the move number");
    check_only_clock_runs(main, file, 1, 0, k.folder());

    post_key(main, VK_SPACE);
    wait_arrow(main, Arrow::left, "after a second Space");
    check(bar_text_picture(main, 1) == left, "the arrow after two moves differs from the first");
    check(move_number_picture(main) != first_move, "Black's move left the move number as it was");
    if (g_leftovers) note("%d pictures of a clock held another window's pixels", g_leftovers);

    post_command(main, kChessCommand);
    wait_until([&] { return item_visible(main, kStartButton); },
               "Chess in chess mode to show the buttons again");
    check_text(time_boxes(main), "0 0 7 0", "time boxes after the game");
    k.close();
    SettingsImage saved(k.file(kSettings));
    struct Want {
        size_t offset;
        uint32_t value;
        const char* name;
    };
    const Want wants[] = {
        {at::kChessLeftMinutes, 5, "chess_left_minutes"},
        {at::kChessLeftSeconds, 0, "chess_left_seconds"},
        {at::kChessRightMinutes, 5, "chess_right_minutes"},
        {at::kChessRightSeconds, 0, "chess_right_seconds"},
        {at::kStartInChessMode, 0, "start_in_chess_mode"},
        {kExtraViews, 1, "extra_views"},
        {kEditMinutes, 7, "edit_minutes"},
        {kViewDuration, 5 * 60 * 1000, "view_duration[0]"},
        {kViewDuration + 4, 5 * 60 * 1000, "view_duration[1]"},
    };
    for (const Want& w : wants)
        check(saved.u32(w.offset) == w.value, "saved %s is %u, expected %u", w.name,
              saved.u32(w.offset), w.value);
}


} // namespace

// --- Increment, Bronstein delay, and files from before them ---------------------------------

SettingsImage e2e::game_file(uint32_t seconds) {
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(at::kChessLeftMinutes, 0);
    file.set_u32(at::kChessLeftSeconds, seconds);
    file.set_u32(at::kChessRightMinutes, 0);
    file.set_u32(at::kChessRightSeconds, seconds);
    for (int v = 0; v < 2; ++v) {
        file.set_u32(kTextColour + 4 * v, kBarText);
        file.set_u32(kBackColour + 4 * v, kBarBack);
        file.set_u32(kFontSize + 4 * v, 60);
    }
    return file;
}

HWND e2e::open_chess_options(Kobu& k, HWND main) {
    post_command(main, kChessCommand);
    return k.wait_dialog("Chess Clock Options");
}

void e2e::click(HWND dialog, int id) {
    send(item(dialog, id), BM_CLICK);
}

// The game begins once the dialog has gone, in the main window's next steps: the clocks are
// theirs only when chess mode has hidden the buttons. Before that a busy machine still shows
// the one view from before the game where the clocks will be.
void e2e::start_game(Kobu& k, HWND chess) {
    HWND main = GetWindow(chess, GW_OWNER);
    check(main != nullptr, "the chess clock options have no owner");
    press(chess, kChessStart);
    k.wait_gone(chess, "Start to close the chess clock options");
    wait_until([&] { return !item_visible(main, kStartButton); },
               "chess mode to hide the buttons");
}

namespace {

// The two clocks split the display; with an odd width the right one would be a pixel wider
// and draw the same text a pixel apart.
void make_display_width_even(HWND main) {
    if (client_rect(main).right % 2 == 0) return;
    RECT w{};
    GetWindowRect(main, &w);
    SetWindowPos(main, nullptr, 0, 0, w.right - w.left + 1, w.bottom - w.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    wait_until([&] { return client_rect(main).right % 2 == 0; }, "an even display width");
}

// 0:10 each, with a delay of `seconds` of the kind given.
SettingsImage delay_file(uint32_t seconds, uint32_t kind) {
    SettingsImage file = game_file(10);
    file.set_u32(at::kChessUseDelay, 1);
    file.set_u32(kChessDelaySeconds, seconds);
    file.set_u32(at::kChessDelayKind, kind);
    return file;
}

// Kobu on the file, its window in the slot, ready for pictures of the two clocks.
HWND start_placed(Kobu& k, ScreenSlot& slot, const SettingsImage& file) {
    HWND main = start_with_settings(k, file.bytes());
    slot.place(main);
    make_display_width_even(main);
    return main;
}

// The player thinks: a move's length, not a wait for something to happen.
void wait_out(DWORD since, DWORD ms) {
    while (GetTickCount() - since < ms)
        Sleep(10);
}

struct Clocks {
    HWND main;
    RECT rect[2];
    ClockColours colours;
    // The chess bar's arrow comes with the game's first picture: the clocks are painted.
    Clocks(HWND m, const SettingsImage& file)
        : main(m), rect{view_rect(m, 0, 2), view_rect(m, 1, 2)}, colours(clock_colours(file, 0)) {
        wait_arrow(main, Arrow::left, "the game's first picture");
    }
    uint64_t now(int v) const { return clock_shot(main, rect[v], colours).shape(); }
    uint64_t settled(int v, const char* what) const {
        return settled_clock(main, rect[v], colours, what).shape();
    }
};

int seconds_of(const std::string& title) {
    if (title.empty() || title.size() > 2) return -1;
    for (char c : title)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::atoi(title.c_str());
}

} // namespace

HWND e2e::visible_message_box(const Kobu& k) {
    HWND box = k.find_dialog(kMessageCaption);
    return box && IsWindowVisible(box) ? box : nullptr;
}

// A move comes half a second after the mover's clock has shown a new second: a Space at the
// very moment a clock's second changes would meet the counting thread's tick of that clock,
// which is not what these cases are about.
FastGame e2e::play_every_second(Kobu& k, HWND main, int moves) {
    FastGame game;
    DWORD moved_at = GetTickCount();
    for (int m = 0; m < moves; ++m) {
        std::string last = window_text(main);
        DWORD changed_at = 0;
        for (;;) {
            if (HWND box = visible_message_box(k)) {
                game.alarm = item_text(box, kMessageLine2);
                return game;
            }
            DWORD now = GetTickCount();
            std::string title = window_text(main);
            if (title != last) {
                last = title;
                if (now - moved_at >= 300) changed_at = now;
            }
            if (changed_at && now - changed_at >= 500) break;
            check(now - moved_at < deadline_ms(), "move %d: the title stays \"%s\"", m + 1,
                  last.c_str());
            Sleep(10);
        }
        int seconds = seconds_of(last);
        check(seconds >= 0, "before move %d the title reads \"%s\", not a clock", m + 1,
              last.c_str());
        game.before_move[m % 2].push_back(seconds);
        post_key(main, VK_SPACE);
        DWORD now = GetTickCount();
        game.used_ms[m % 2] += now - moved_at;
        moved_at = now;
    }
    return game;
}

std::string e2e::listed(const std::vector<int>& numbers) {
    std::string out;
    for (int n : numbers)
        out += (out.empty() ? "" : " ") + std::to_string(n);
    return out;
}

HWND e2e::start_fast_game(Kobu& k, const SettingsImage& file) {
    HWND main = start_with_settings(k, file.bytes());
    start_game(k, open_chess_options(k, main));
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    wait_until([&] { return IsIconic(main) != 0; }, "the window to minimise");
    return main;
}

namespace {

// 0:05 each.
HWND start_fast_game(Kobu& k, uint32_t increment) {
    SettingsImage file = game_file(5);
    file.set_u32(at::kChessIncrementSeconds, increment);
    return start_fast_game(k, file);
}

// 0:05 + 2 s a move, and a move about every second: each move gains more than it took, so
// after eight moves each, more than the five seconds of each clock, no flag has fallen and
// both clocks stand higher than they started.
E2E_CASE(chess_increment_keeps_a_fast_player_in_time) {
    HWND main = start_fast_game(k, 2);
    FastGame game = play_every_second(k, main, 16);
    check(game.alarm.empty(), "a flag fell: %s", game.alarm.c_str());
    for (int p = 0; p < 2; ++p) {
        const char* name = p == 0 ? "White" : "Black";
        const std::vector<int>& seen = game.before_move[p];
        note("%s's clock before each move: %s; the moves took %lu ms", name,
             listed(seen).c_str(), game.used_ms[p]);
        check(game.used_ms[p] > 5000, "%s's moves took only %lu ms", name, game.used_ms[p]);
        check(seen.size() == 8 && seen.back() > seen.front(),
              "%s's clock did not rise: %s", name, listed(seen).c_str());
    }
    check(!visible_message_box(k), "a flag fell after the last move");
    k.close();
}

// The same game without the increment: White's five seconds run out in the fifth move.
E2E_CASE(chess_without_increment_runs_out) {
    HWND main = start_fast_game(k, 0);
    FastGame game = play_every_second(k, main, 16);
    note("White's clock before each move: %s", listed(game.before_move[0]).c_str());
    check_text(game.alarm, "Time has expired for White", "the time-out's alarm");
    const std::vector<int>& white = game.before_move[0];
    check(white.size() >= 3 && white.back() < white.front(),
          "White's clock did not fall: %s", listed(white).c_str());
    press(visible_message_box(k), IDOK);
    HWND chess = k.wait_dialog("Chess Clock Options");
    PostMessageA(chess, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    k.wait_gone(chess, "Revert to close the reopened chess clock options");
    k.close();
}

// 0:10 each with a Bronstein delay of 8 s: after a move of a little over a second (kept away
// from the moment the clock's second changes) the left clock shows what it showed before the
// move, 10, as the right clock still does. The delay is long beside the move: on a busy machine
// the driver learns of the game's start late and Kobu may take the Space late, and a move
// longer than the delay rightly gets only the delay back.
E2E_CASE(chess_bronstein_move_gets_its_time_back) {
    SettingsImage file = delay_file(8, 1);
    ScreenSlot slot;
    HWND main = start_placed(k, slot, file);
    HWND chess = open_chess_options(k, main);
    check_text(item_text(chess, kChessDelayKindList), "Bronstein", "the delay's kind");
    start_game(k, chess);
    DWORD started = GetTickCount();
    Clocks clocks(main, file);
    uint64_t ten = clocks.settled(1, "the right clock to stand at its full time");
    wait_until([&] { return clocks.now(0) != ten; },
               "the left clock to run at once, with no still seconds");
    wait_out(started, 1300);
    post_key(main, VK_SPACE);
    note("the move was made %lu ms after Start had closed the dialog", GetTickCount() - started);
    wait_until([&] { return clocks.settled(0, "the left clock to settle") == ten; },
               "the left clock to show its time from before the move");
    wait_until([&] { return clocks.now(1) != ten; }, "the right clock to run");
    check(clocks.settled(0, "the left clock to stay") == ten, "the stopped left clock changed");
    k.close();
}

// An old file, zeros where the increment and the delay's kind lie, with a simple delay of 2 s:
// the dialog offers no increment and the simple delay, White's first move waits out the delay,
// a move gives nothing back, and the file keeps its zeros.
E2E_CASE(chess_old_file_plays_as_before) {
    SettingsImage file = delay_file(2, 0);
    file.fill(at::kChessIncrementSeconds, kBlockSize - at::kChessIncrementSeconds, 0);
    ScreenSlot slot;
    HWND main = start_placed(k, slot, file);

    HWND chess = open_chess_options(k, main);
    check_text(item_text(chess, kChessIncrementBox), "0", "Add per move");
    check_text(item_text(chess, kChessDelayKindList), "Simple", "the delay's kind");
    start_game(k, chess);
    DWORD started = GetTickCount();
    Clocks clocks(main, file);
    uint64_t ten = clocks.settled(1, "the right clock to stand at its full time");
    check(clocks.settled(0, "the left clock to settle") == ten,
          "the left clock ran within the delay");
    wait_until([&] { return clocks.now(0) != ten; }, "the left clock to start after the delay");
    DWORD waited = GetTickCount() - started;
    note("White's clock started %lu ms after Start", waited);
    check(waited >= 1800, "White's clock started %lu ms after Start, within the 2 s delay",
          waited);

    wait_out(GetTickCount(), 1400);
    post_key(main, VK_SPACE);
    DWORD moved = GetTickCount();
    uint64_t after = clocks.settled(0, "the left clock to stop");
    check(after != ten, "the left clock got back the time its move used");
    wait_until([&] { return clocks.now(1) != ten; }, "the right clock to start after its delay");
    check(GetTickCount() - moved >= 1800, "the right clock started within its delay");
    check(clocks.now(0) == after, "the left clock ran on after its move");
    k.close();
    SettingsImage saved(k.file(kSettings));
    check(saved.bytes().size() == kFileSize, "dKobu.dat has %zu bytes", saved.bytes().size());
    check(saved.u32(at::kChessIncrementSeconds) == 0 && saved.u32(at::kChessDelayKind) == 0,
          "the old file's zeros became %u and %u", saved.u32(at::kChessIncrementSeconds),
          saved.u32(at::kChessDelayKind));
}

// The dialog's new controls: the hourglass greys them; Start stores "Add per move" at block
// offset 10272 and the delay's kind at 10276, and the reserved bytes after them stay zero.
E2E_CASE(chess_options_store_increment_and_delay_kind) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    HWND chess = open_chess_options(k, main);
    check(!IsWindowEnabled(item(chess, kChessDelayKindList)),
          "the delay's kind is enabled while the delay is off");
    click(chess, kChessUseDelayBox);
    wait_until([&] { return IsWindowEnabled(item(chess, kChessDelayKindList)) != 0; },
               "the delay's kind to follow the delay");
    click(chess, kChessHourglassBox);
    wait_until(
        [&] {
            return !IsWindowEnabled(item(chess, kChessIncrementBox)) &&
                   !IsWindowEnabled(item(chess, kChessIncrementSpin)) &&
                   !IsWindowEnabled(item(chess, kChessDelayKindList));
        },
        "the hourglass to grey the increment and the delay's kind");
    click(chess, kChessHourglassBox);
    wait_until([&] { return IsWindowEnabled(item(chess, kChessIncrementBox)) != 0; },
               "the increment to come back with the hourglass off");
    set_item_text(chess, kChessIncrementBox, "2");
    send(item(chess, kChessDelayKindList), CB_SETCURSEL, 1, 0);
    check_text(item_text(chess, kChessDelayKindList), "Bronstein", "the chosen kind");
    start_game(k, chess);
    k.close();

    SettingsImage saved(k.file(kSettings));
    check(saved.bytes().size() == kFileSize && saved.header() == "KOBU1500",
          "dKobu.dat is not a 12008-byte file of format 500");
    check(saved.u32(at::kChessIncrementSeconds) == 2, "saved increment is %u, expected 2",
          saved.u32(at::kChessIncrementSeconds));
    check(saved.u32(at::kChessDelayKind) == 1, "saved delay kind is %u, expected 1",
          saved.u32(at::kChessDelayKind));
    check(saved.u32(at::kChessUseDelay) == 1, "saved use of the delay is %u, expected 1",
          saved.u32(at::kChessUseDelay));
    for (size_t off = at::kReservedFrom; off < kBlockSize; off += 4)
        check(saved.u32(off) == 0, "reserved block offset %zu holds 0x%08X", off, saved.u32(off));
}

} // namespace

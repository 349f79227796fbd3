// What the chess cases share: a game's settings file, the options dialog, and fast games
// played by reading the minimised window's title.
#pragma once

#include <string>
#include <vector>

#include "cases_win32.h"

namespace e2e {

// Both players get `seconds`, and both clocks are drawn alike, so that a picture of one
// compares with a picture of the other.
SettingsImage game_file(uint32_t seconds);
HWND open_chess_options(Kobu& k, HWND main);
// Presses Start and waits for chess mode to hide the buttons.
void start_game(Kobu& k, HWND chess);
// A check box's click, which ticks it as the mouse would.
void click(HWND dialog, int id);

// The minimised window's title is the running clock's time; what a game read there.
struct FastGame {
    std::vector<int> before_move[2]; // the mover's clock just before each of its moves
    DWORD used_ms[2] = {};           // how long each player's moves took together
    std::string alarm;               // the time-out's text, empty when no flag fell
};
HWND visible_message_box(const Kobu& k);
// The game on `file` starts from the dialog and the window goes to the taskbar.
HWND start_fast_game(Kobu& k, const SettingsImage& file);
// Both players move about every second, White first, for at most `moves` moves or until a
// time-out's alarm window shows.
FastGame play_every_second(Kobu& k, HWND main, int moves);
std::string listed(const std::vector<int>& numbers);

} // namespace e2e

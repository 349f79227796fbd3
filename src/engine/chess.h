// The chess clock: views 0 and 1 as the clocks of two players.
#pragma once

#include <cstdint>

// chess_delay_kind
namespace chess_delay {
constexpr uint32_t kSimple = 0;     // the mover's clock waits out the delay
constexpr uint32_t kBronstein = 1;  // the clock runs; the time used, up to the delay, comes back
constexpr uint32_t kCount = 2;
}  // namespace chess_delay


void start_chess_game(uint32_t left_colour);
void chess_move();
// Run at the tick of a clock that is not running, while the chess clock runs.
void chess_delay_check();
// Command CMD_CHESS_CREDIT, posted by a move right after the stop of the mover's clock: that
// clock gains the increment and, with a Bronstein delay, the time the move used up to the delay.
void chess_credit_move();
// The number of the move being played: 1 for White's first, one more after each of Black's.
uint32_t chess_move_number();
// The stage the player to move plays in, for the chess bar; 0 when the game has no stages.
uint32_t chess_stage_shown();
// Run at the tick of a clock that counts down in chess mode: the first time in a move that the
// player to move's clock shows the warning's seconds or fewer, one beep, and its digits turn red.
void chess_warning_tick(uint32_t v, uint32_t shown_ms);
// Whether clock v's digits are drawn in the warning's colour.
bool chess_warning_shown(uint32_t v);

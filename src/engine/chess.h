// The chess clock: views 0 and 1 as the clocks of two players.
#pragma once

#include <cstdint>

void start_chess_game(uint32_t left_colour);
void chess_move();
// Run at the tick of a clock that is not running, while the chess clock runs.
void chess_delay_check();

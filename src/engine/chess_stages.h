// A game's time control in stages: after a player's move A the clock gains B minutes and the
// increment becomes C seconds a move, once or twice in a game, each player by their own moves.
#pragma once

#include <cstdint>

constexpr uint32_t kMostChessStages = 3;

struct ChessStages {
    uint32_t more;                       // stages after the first: 0, 1 or 2
    uint32_t after[2];                   // the move that ends stage 1, then stage 2
    uint32_t add_ms[2];                  // what the clock gains with that move
    uint32_t increment_ms[kMostChessStages];
};

// The stages as stored, read as a damaged file must be: a stage 2 after move 0 is none, and a
// stage 3 that does not come after stage 2 is none. Under the hourglass a game has no stages and
// no increment.
ChessStages chess_stages();
// The stage (1 to 3) in which a player plays their `move`-th move (1 for their first).
uint32_t stage_of_move(const ChessStages& stages, uint32_t move);
// What a player's clock gains with their `move`-th move: that stage's increment, and the next
// stage's minutes when the move ends a stage.
uint32_t move_credit_ms(const ChessStages& stages, uint32_t move);

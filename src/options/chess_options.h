// The chess clock options apart from their window: conversions, limits, enabling, the buttons'
// effects on the program's state.
#pragma once

#include <cstdint>

#include "core/states.h"

constexpr uint32_t kColourWhite = 0;
constexpr uint32_t kColourBlack = 1;
constexpr uint32_t kChessKindCount = alarm_kind::kCount;  // named by kAlarmKindNames

extern const char* const kChessColourNames[2];

// The dialog's entries as the user left them; texts of any length.
struct ChessEntries {
    const char* left_name;
    const char* right_name;
    const char* left_minutes;
    const char* left_seconds;
    const char* right_minutes;
    const char* right_seconds;
    const char* delay_seconds;
    const char* alarm_file;
    uint32_t use_delay;
    uint32_t hourglass;
    uint32_t start_in_chess_mode;
};

struct ChessEnabling {
    bool file;  // the file edit and its "Change"
    bool delay; // the delay's edit
};

// An unsigned decimal as a dialog reads it; anything that is not one reads as 0.
uint32_t dialog_number(const char* text);
// The colour the other player gets when one side shows `selection`.
uint32_t other_colour(uint32_t selection);
ChessEnabling chess_options_enabling();

void chess_options_opened();
// The action kind is written as soon as it is chosen; a selection out of range is ignored.
void chess_kind_selected(int32_t selection);
void chess_delay_ticked(uint32_t checked);
void store_chess_entries(const ChessEntries& entries);
// "Start" stores the entries, then, once the dialog has gone, starts the game with the left
// player's colour.
void chess_options_begin_game(uint32_t left_colour);
// "Revert to normal mode", Esc and the close box.
void chess_options_revert(uint32_t start_in_chess_mode);
// "Test": performs the action in the dialog once; a folder kind picks a random file of it.
void chess_test_action(uint32_t kind, const char* file);

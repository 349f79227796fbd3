// The chess clock options apart from their window: conversions, limits, enabling, the buttons'
// effects on the program's state.
#pragma once

#include <cstdint>

#include "core/states.h"

constexpr uint32_t kColourWhite = 0;
constexpr uint32_t kColourBlack = 1;
constexpr uint32_t kChessKindCount = alarm_kind::kCount;  // named by kAlarmKindNames

extern const char* const kChessColourNames[2];
// The delay kinds, in the order of chess_delay_kind.
extern const char* const kChessDelayKindNames[2];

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
    const char* increment_seconds;
    int32_t delay_kind; // the list's selection
    // Stages 2 and 3: after move A add B minutes, then C seconds a move.
    const char* stage_after[2] = {"", ""};
    const char* stage_add_minutes[2] = {"", ""};
    const char* stage_increment[2] = {"", ""};
    uint32_t warn = 0; // the check
    const char* warn_seconds = "";
    int32_t time_control = 0; // the list's selection
};

// The time controls the dialog offers by name; the first, "Custom", fills nothing.
struct ChessTimeControl {
    const char* name;
    uint32_t minutes, increment;
    uint32_t after[2], add_minutes[2], stage_increment[2];
};
constexpr uint32_t kChessTimeControlCount = 9;
extern const ChessTimeControl kChessTimeControls[kChessTimeControlCount];
// Minutes up to ten hours, so that the longest stages fit.
constexpr uint32_t kChessMostMinutes = 600;
// What the warning's edit shows while its check is off.
constexpr uint32_t kChessWarnShownOff = 10;

struct ChessStageEnabling {
    bool stage2, stage3; // each row's edits and spins
    bool warn_seconds;
};
// The hourglass greys the stages as it greys the increment; stage 3 needs a stage 2.
ChessStageEnabling chess_stage_enabling(uint32_t hourglass_ticked, const char* stage2_after,
                                        uint32_t warn_ticked);

struct ChessEnabling {
    bool file;       // the file edit and its "Change"
    bool delay;      // the delay's edit
    bool delay_kind; // the delay's kind
    bool increment;  // "Add per move" and its spin control
};

// An unsigned decimal as a dialog reads it; anything that is not one reads as 0.
uint32_t dialog_number(const char* text);
// The colour the other player gets when one side shows `selection`.
uint32_t other_colour(uint32_t selection);
// The hourglass, as the dialog shows it ticked, excludes the increment and the delay's kind.
ChessEnabling chess_options_enabling(uint32_t hourglass_ticked);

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

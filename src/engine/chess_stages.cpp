/*
 * Rebuilds the table of stages from the settings on each call, then finds a move's stage and
 * credit from it.
 */
#include "engine/chess_stages.h"

#include "core/app_state.h"

ChessStages chess_stages() {
    ChessStages s{};
    if (ld(g_settings.chess_hourglass) == 1) return s;
    s.increment_ms[0] = setting::chess_increment_seconds() * 1000;
    for (uint32_t i = 0; i < 2; ++i) {
        uint32_t after = setting::chess_stage_after(i);
        // Stopping here, not skipping, keeps `after` rising without gaps, which stage_of_move
        // relies on.
        if (after == 0 || (i == 1 && after <= s.after[0])) break;
        s.after[i] = after;
        s.add_ms[i] = setting::chess_stage_add_minutes(i) * 60000;
        s.increment_ms[i + 1] = setting::chess_stage_increment(i) * 1000;
        s.more = i + 1;
    }
    return s;
}

uint32_t stage_of_move(const ChessStages& stages, uint32_t move) {
    uint32_t stage = 1;
    while (stage <= stages.more && move > stages.after[stage - 1])
        ++stage;
    return stage;
}

uint32_t move_credit_ms(const ChessStages& stages, uint32_t move) {
    uint32_t stage = stage_of_move(stages, move);
    uint32_t ms = stages.increment_ms[stage - 1];
    // With after[0] = 40, move 40 is still stage 1 and adds add_ms[0]; move 41 earns
    // increment_ms[1].
    if (stage <= stages.more && move == stages.after[stage - 1]) ms += stages.add_ms[stage - 1];
    return ms;
}

// Dialog 1720, the Sequence page: the steps of timers that start one another, and a preset.
#include "core/app_state.h"
#include "core/text_util.h"
#include "engine/sequence.h"
#include "options/options_pages_win32.h"
#include "options/sequence_options.h"
#include "platform/platform.h"
#include "resources/ids_sequence_page.h"

namespace {

// Sixteen single digits with a separator each, and room for a few more to be refused.
constexpr int kStepsTextSize = 64;

const Tip kTips[] = {
    {IDC_SEQ_STEPS, "Timer numbers 1 to 4, separated by spaces or commas, in the order they run"},
    {IDC_SEQ_REPEAT, "Begin again at the first step after the last one"},
    {IDC_SEQ_POMODORO, "Work 25 minutes, break 5, four times, with a long break of 15 at the end"},
};

void on_init(HWND page) {
    SendDlgItemMessageA(page, IDC_SEQ_STEPS, EM_LIMITTEXT, kStepsTextSize - 1, 0);
}

void fill_sequence_page(HWND page) {
    char steps[kStepsTextSize];
    format_sequence_steps(g_settings.sequence_steps, steps, sizeof steps);
    SetDlgItemTextA(page, IDC_SEQ_STEPS, steps);
    set_check(page, IDC_SEQ_REPEAT, ld(g_settings.sequence_repeat));
}

void on_command(HWND page, int id, int notification) {
    if (options_page_filling() || id != IDC_SEQ_POMODORO || notification != BN_CLICKED) return;
    if (apply_pomodoro_if_confirmed()) fill_options_page(page);
}

bool accepts_sequence_page(HWND page) {
    char steps[kStepsTextSize];
    read_text(page, IDC_SEQ_STEPS, steps, sizeof steps);
    if (store_sequence_settings(steps, read_check(page, IDC_SEQ_REPEAT))) return true;
    SetFocus(GetDlgItem(page, IDC_SEQ_STEPS));
    return false;
}

// What it holds was stored as it was accepted.
void store_sequence_page(HWND) {}

} // namespace

const OptionsPage kSequencePage = {
    .template_id = IDD_SEQUENCE_PAGE,
    .tips = kTips,
    .tip_count = sizeof kTips / sizeof kTips[0],
    .init = on_init,
    .fill = fill_sequence_page,
    .enabling = nullptr,
    .command = on_command,
    .store = store_sequence_page,
    .paint = nullptr,
    .accepts = accepts_sequence_page,
};

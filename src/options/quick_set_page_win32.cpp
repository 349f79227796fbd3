// Dialog 1027, the Quick Set page: the twelve presets of the quick-set popup and its switches.
#include <array>

#include "core/app_state.h"
#include "core/settings_offsets.h"
#include "options/options_logic.h"
#include "options/options_pages_win32.h"
#include "options/page_fields_win32.h"
#include "platform/handles_win32.h"
#include "resources/ids_quick_set_page.h"
#include "ui/jump_list_win32.h"
#include "ui/tooltips_win32.h"

namespace {

constexpr int kRows = 12;
// The index in this list is the stored period: 0 is seconds and 3 is days. Reordering the entries
// would change the meaning of saved presets.
const char* const kUnits[] = {"Seconds", "Minutes", "Hours", "Days"};
constexpr size_t kUnitCount = sizeof kUnits / sizeof kUnits[0];

// The ids of one kind lie two apart, so row 3 has its value at the first id plus 6. These are
// constexpr because kFields is built from them at compile time.
constexpr int value_id(int k) {
    return IDC_QSP_VALUE_FIRST + 2 * k;
}
constexpr int period_id(int k) {
    return IDC_QSP_PERIOD_FIRST + 2 * k;
}
int spin_id(int k) {
    return IDC_QSP_SPIN_FIRST + k;
}

// "Enable" is stored as it is clicked, so that the page's enabling follows it.
constexpr std::array<ControlField, 1 + 2 * kRows> kFields = [] {
    // Row 0 is the auto-start box, and preset k takes places 1 + 2k and 2 + 2k. The last preset, k
    // = 11, fills 23 and 24, the end of the 25 rows.
    std::array<ControlField, 1 + 2 * kRows> rows{};
    rows[0] = {IDC_QSP_AUTO_START, ControlKind::check, settings_offset::quick_set_auto_start};
    for (int k = 0; k < kRows; ++k) {
        // The offsets count bytes and each element is a 4-byte word, so preset 3 lies 12 bytes
        // after the first.
        size_t element = 4 * static_cast<size_t>(k);
        rows[1 + 2 * k] = {value_id(k), ControlKind::number,
                           settings_offset::quick_set_value + element};
        rows[2 + 2 * k] = {period_id(k), ControlKind::selection,
                           settings_offset::quick_set_period + element};
    }
    return rows;
}();

const Tip kTips[] = {
    {IDC_QSP_ENABLE, "Enables the left-click-quick-set window"},
    {IDC_QSP_AUTO_START, "Starts the countdown after selecting a time from the Quick Set window"},
};

void on_init(HWND page) {
    for (int k = 0; k < kRows; ++k) {
        set_list(page, period_id(k), kUnits, kUnitCount);
        // Given once: a tooltip added at every fill would be added again at every activation.
        add_tooltip(page, value_id(k), "Value for Quick Set");
        add_tooltip(page, period_id(k), "Time period for Quick Set");
    }
}

void on_command(HWND page, int id, int notification) {
    if (options_page_filling() || id != IDC_QSP_ENABLE || notification != BN_CLICKED) return;
    // The word is stored before the enabling runs, because quick_set_rows_enabled is given no page
    // and so cannot ask the box itself.
    st(g_settings.quick_set_enabled, read_check(page, IDC_QSP_ENABLE));
    update_options_enabling(page);
}

void fill_quick_set_page(HWND page) {
    set_check(page, IDC_QSP_ENABLE, ld(g_settings.quick_set_enabled));
    for (int k = 0; k < kRows; ++k) {
        set_spin_range(page, spin_id(k), 0, 32767);
        // This empties the list and with it the selection, so it has to come before fill_rows,
        // which selects each stored period again.
        set_list(page, period_id(k), kUnits, kUnitCount);
    }
    fill_rows(page, kFields.data(), kFields.size(), 0);
}

void update_quick_set_enabling(HWND page) {
    bool enabled = quick_set_rows_enabled();
    enable_item(page, IDC_QSP_AUTO_START, enabled);
    for (int k = 0; k < kRows; ++k) {
        enable_item(page, value_id(k), enabled);
        enable_item(page, period_id(k), enabled);
    }
}

void store_quick_set_page(HWND page) {
    // The "Enable" box has no row in kFields, so it is not written here; its click has already
    // stored it.
    store_rows(page, kFields.data(), kFields.size(), 0);
    // This follows the store, so that anything it takes from the presets is what the user has just
    // entered.
    build_jump_list();
}

} // namespace

const OptionsPage kQuickSetPage = {
    .template_id = IDD_QUICK_SET_PAGE,
    .tips = kTips,
    .tip_count = sizeof kTips / sizeof kTips[0],
    .init = on_init,
    .fill = fill_quick_set_page,
    .enabling = update_quick_set_enabling,
    .command = on_command,
    .store = store_quick_set_page,
};

// Dialog 1007, the Misc page: the program-wide switches, the random range, the transparency
// and the buttons that act at once.
#include "core/app_state.h"
#include "options/options_logic.h"
#include "options/options_pages_win32.h"
#include "ui/hot_keys_win32.h"
#include "platform/handles_win32.h"
#include "platform/platform.h"
#include "resources/ids_misc_page.h"
#include "ui/tooltips_win32.h"
#include "ui/tray.h"
#include "ui/tray_win32.h"

namespace {

struct CheckSetting {
    int id;
    uint32_t SettingsBlock::*field;
};

// In the order they are stored; "On Top Timer" takes effect as soon as it is stored.
const CheckSetting kMiscSettings[] = {
    {IDC_MISC_SHOW_WINDOW, &SettingsBlock::show_window},
    {IDC_MISC_AUTO_MINIMISE, &SettingsBlock::auto_minimise},
    {IDC_MISC_REMEMBER_POSITION, &SettingsBlock::remember_position},
    {IDC_MISC_ON_TOP_ALARM, &SettingsBlock::on_top_alarm},
    {IDC_MISC_ON_TOP, &SettingsBlock::on_top},
    {IDC_MISC_AUTO_RESET, &SettingsBlock::auto_reset},
    {IDC_MISC_MINIMISE_TO_TRAY, &SettingsBlock::minimise_to_tray},
    {IDC_MISC_REMEMBER_TIMES, &SettingsBlock::remember_times},
    {IDC_MISC_HIDE_BUTTONS, &SettingsBlock::hide_buttons},
    {IDC_MISC_LESS_BUTTONS, &SettingsBlock::less_buttons},
};

const CheckSetting kMenuSettings[] = {
    {IDC_MISC_MENU_VIEWS, &SettingsBlock::menu_views},
    {IDC_MISC_MENU_DAY, &SettingsBlock::menu_day},
    {IDC_MISC_MENU_ON_TOP, &SettingsBlock::menu_on_top},
    {IDC_MISC_MENU_TRANSPARENT, &SettingsBlock::menu_transparent},
    {IDC_MISC_MENU_HIDE_BUTTONS, &SettingsBlock::menu_hide_buttons},
    {IDC_MISC_MENU_SECONDS, &SettingsBlock::menu_seconds},
    {IDC_MISC_MENU_MUTE, &SettingsBlock::menu_mute},
    {IDC_MISC_MENU_RANDOM, &SettingsBlock::menu_random},
    {IDC_MISC_MENU_TEXT, &SettingsBlock::menu_text},
    {IDC_MISC_MENU_SOUND, &SettingsBlock::menu_sound},
    {IDC_MISC_MENU_SIZE, &SettingsBlock::menu_size},
};

const Tip kTips[] = {
    {IDC_MISC_MENU_VIEWS, "Enable menu option to change the number of views"},
    {IDC_MISC_MENU_DAY, "Enable menu option to change the way days are displayed"},
    {IDC_MISC_MENU_ON_TOP, "Enable menu option to change Kobus on-top status"},
    {IDC_MISC_MENU_TRANSPARENT, "Enable menu option to change the transparency state"},
    {IDC_MISC_MENU_HIDE_BUTTONS,
     "Enable menu option to hide the buttons when the counter is active"},
    {IDC_MISC_MENU_SECONDS, "Enable menu option to change the way seconds are displayed"},
    {IDC_MISC_MENU_MUTE, "Enable menu option to mute the sound"},
    {IDC_MISC_MENU_RANDOM, "Enable menu option to allow the change to random times"},
    {IDC_MISC_MENU_TEXT, "Enable menu option that allows quick alert text changes"},
    {IDC_MISC_MENU_SOUND, "Enable menu option that allows quick alert sound changes"},
    {IDC_MISC_MENU_SIZE, "Enable menu option that allows quick window size changes"},
    {IDC_MISC_RANDOM_BASE, "Minimum random time in mimutes"},
    {IDC_MISC_RANDOM_SPREAD, "Maximum random time variance in minutes"},
    {IDC_MISC_TRANSPARENCY,
     "Kobu Transparency percentage. Will not change until 'Transparent' is toggled."},
    {IDC_MISC_SHOW_WINDOW, "Show a window when the time is up"},
    {IDC_MISC_AUTO_MINIMISE, "Minimises the window when the count is started"},
    {IDC_MISC_REMEMBER_POSITION, "Save the window position"},
    {IDC_MISC_ON_TOP_ALARM, "Make the Kobu Alarm window the Top-Most window"},
    {IDC_MISC_ON_TOP, "Make the Kobu countdown window the Top-Most window"},
    {IDC_MISC_AUTO_RESET,
     "Resets the time to what is in the time windows whenever an alarm is started"},
    {IDC_MISC_MINIMISE_TO_TRAY, "Minimise to the System Tray instead of the task-bar"},
    {IDC_MISC_REMEMBER_TIMES, "Saves Countdown Time"},
    {IDC_MISC_HIDE_BUTTONS, "Hide the control buttons in the main window"},
    {IDC_MISC_LESS_BUTTONS, "Hide all buttons except for Start and Reset at all times"},
    {IDC_MISC_HELP, "Shows help file"},
    {IDC_MISC_RESET, "Resets Kobu settings to the just-installed defaults"},
    {IDC_MISC_OPEN_WORDS, "Open 'dWords.txt' quick set file. Kobu must be restarted for the "
                          "changes to take effect."},
    {IDC_MISC_SIMPLE, "Switch to Simple mode. This option hides most settings."},
};

void on_init(HWND page) {
    set_spin_range(page, IDC_MISC_RANDOM_BASE_SPIN, 0, 255);
    set_spin_range(page, IDC_MISC_RANDOM_SPREAD_SPIN, 0, 255);
    set_spin_range(page, IDC_MISC_TRANSPARENCY_SPIN, 0, 100);
}

void on_command(HWND page, int id, int notification) {
    if (options_page_filling() || notification != BN_CLICKED) return;
    switch (id) {
    case IDC_MISC_HELP:
        plat_open_help(g_app.program_folder);
        break;
    case IDC_MISC_RESET:
        if (reset_settings_if_confirmed()) {
            register_hot_keys();
            fill_options_page(page);
        }
        break;
    case IDC_MISC_OPEN_WORDS:
        open_word_file();
        break;
    case IDC_MISC_SIMPLE:
        enter_simple_mode_if_confirmed();
        break;
    default:
        break;
    }
}

void fill_misc_page(HWND page) {
    SettingsBlock& s = g_settings;
    SetDlgItemInt(page, IDC_MISC_TRANSPARENCY, percent_from_alpha(ld(s.transparency_alpha)), FALSE);
    for (const CheckSetting& c : kMiscSettings)
        set_check(page, c.id, ld(s.*c.field));
    for (const CheckSetting& c : kMenuSettings)
        set_check(page, c.id, ld(s.*c.field));
    SetDlgItemInt(page, IDC_MISC_RANDOM_BASE, ld(s.random_base_minutes), FALSE);
    SetDlgItemInt(page, IDC_MISC_RANDOM_SPREAD, ld(s.random_spread_minutes), FALSE);
}

void store_misc_page(HWND page) {
    SettingsBlock& s = g_settings;
    st(s.transparency_alpha, alpha_from_percent(read_number(page, IDC_MISC_TRANSPARENCY)));
    for (const CheckSetting& c : kMiscSettings) {
        st(s.*c.field, read_check(page, c.id));
        if (c.id == IDC_MISC_ON_TOP) apply_on_top(g_main_window, ld(s.on_top));
    }
    for (const CheckSetting& c : kMenuSettings)
        st(s.*c.field, read_check(page, c.id));
    st(s.random_base_minutes, read_number(page, IDC_MISC_RANDOM_BASE));
    st(s.random_spread_minutes, stored_random_spread(read_number(page, IDC_MISC_RANDOM_SPREAD)));
}

} // namespace

// The Misc page has no enabling rules: every switch stands on its own.
const OptionsPage kMiscPage = {
    .template_id = IDD_MISC_PAGE,
    .tips = kTips,
    .tip_count = sizeof kTips / sizeof kTips[0],
    .init = on_init,
    .fill = fill_misc_page,
    .command = on_command,
    .store = store_misc_page,
};

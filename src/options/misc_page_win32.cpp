// Dialog 1007, the Misc page: the program-wide switches, the random range, the transparency
// and the buttons that act at once.
#include "core/app_state.h"
#include "core/settings_offsets.h"
#include "ui/open_file.h"
#include "options/options_logic.h"
#include "options/options_pages_win32.h"
#include "options/page_fields_win32.h"
#include "ui/hot_keys_win32.h"
#include "platform/handles_win32.h"
#include "platform/platform.h"
#include "resources/ids_misc_page.h"
#include "ui/tooltips_win32.h"
#include "ui/tray.h"
#include "ui/tray_win32.h"

namespace {

// In the order they are stored; "On Top Timer" takes effect once the page is stored.
const ControlField kFields[] = {
    {IDC_MISC_SHOW_WINDOW, ControlKind::check, settings_offset::show_window},
    {IDC_MISC_AUTO_MINIMISE, ControlKind::check, settings_offset::auto_minimise},
    {IDC_MISC_REMEMBER_POSITION, ControlKind::check, settings_offset::remember_position},
    {IDC_MISC_ON_TOP_ALARM, ControlKind::check, settings_offset::on_top_alarm},
    {IDC_MISC_ON_TOP, ControlKind::check, settings_offset::on_top},
    {IDC_MISC_AUTO_RESET, ControlKind::check, settings_offset::auto_reset},
    {IDC_MISC_MINIMISE_TO_TRAY, ControlKind::check, settings_offset::minimise_to_tray},
    {IDC_MISC_REMEMBER_TIMES, ControlKind::check, settings_offset::remember_times},
    {IDC_MISC_HIDE_BUTTONS, ControlKind::check, settings_offset::hide_buttons},
    {IDC_MISC_LESS_BUTTONS, ControlKind::check, settings_offset::less_buttons},
    {IDC_MISC_MENU_VIEWS, ControlKind::check, settings_offset::menu_views},
    {IDC_MISC_MENU_DAY, ControlKind::check, settings_offset::menu_day},
    {IDC_MISC_MENU_ON_TOP, ControlKind::check, settings_offset::menu_on_top},
    {IDC_MISC_MENU_TRANSPARENT, ControlKind::check, settings_offset::menu_transparent},
    {IDC_MISC_MENU_HIDE_BUTTONS, ControlKind::check, settings_offset::menu_hide_buttons},
    {IDC_MISC_MENU_SECONDS, ControlKind::check, settings_offset::menu_seconds},
    {IDC_MISC_MENU_MUTE, ControlKind::check, settings_offset::menu_mute},
    {IDC_MISC_MENU_RANDOM, ControlKind::check, settings_offset::menu_random},
    {IDC_MISC_MENU_TEXT, ControlKind::check, settings_offset::menu_text},
    {IDC_MISC_MENU_SOUND, ControlKind::check, settings_offset::menu_sound},
    {IDC_MISC_MENU_SIZE, ControlKind::check, settings_offset::menu_size},
    {IDC_MISC_TRANSPARENCY, ControlKind::number, settings_offset::transparency_alpha, false,
     alpha_from_percent, percent_from_alpha},
    {IDC_MISC_RANDOM_BASE, ControlKind::number, settings_offset::random_base_minutes},
    {IDC_MISC_RANDOM_SPREAD, ControlKind::number, settings_offset::random_spread_minutes, false,
     stored_random_spread},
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
        open_help();
        break;
    case IDC_MISC_RESET:
        if (reset_settings_if_confirmed()) {
            register_hot_keys();
            fill_options_page(page);
        }
        break;
    case IDC_MISC_OPEN_WORDS:
        edit_word_file();
        break;
    case IDC_MISC_SIMPLE:
        enter_simple_mode_if_confirmed();
        break;
    default:
        break;
    }
}

void fill_misc_page(HWND page) { fill_fields(page, kFields); }

void store_misc_page(HWND page) {
    store_fields(page, kFields);
    apply_on_top(g_main_window, ld(g_settings.on_top));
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

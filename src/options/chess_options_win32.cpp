// Dialog 1600, the chess clock options: two players, their times and colours, the game's
// options, then "Start" or "Revert to normal mode".
#include <windows.h>

#include <commctrl.h>

#include <initializer_list>

#include "core/app_state.h"
#include "core/closing.h"
#include "core/message_box.h"
#include "core/states.h"
#include "engine/chess.h"
#include "options/chess_options.h"
#include "options/choosers_win32.h"
#include "platform/handles_win32.h"
#include "platform/platform.h"
#include "resources/ids_chess_options.h"
#include "ui/desktop_win32.h"
#include "ui/tooltips_win32.h"

namespace {

constexpr Tip kTips[] = {
    {IDC_CHESS_LEFT_NAME, "Name of Player"},
    {IDC_CHESS_RIGHT_NAME, "Name of Player"},
    {IDC_CHESS_LEFT_MINUTES, "Allocated Time, minutes"},
    {IDC_CHESS_RIGHT_MINUTES, "Allocated Time, minutes"},
    {IDC_CHESS_LEFT_SECONDS, "Allocated  Time, seconds"},
    {IDC_CHESS_RIGHT_SECONDS, "Allocated  Time, seconds"},
    {IDC_CHESS_LEFT_COLOUR, "Player Colour (This determines who starts)"},
    {IDC_CHESS_RIGHT_COLOUR, "Player Colour (This determines who starts)"},
    {IDC_CHESS_START_IN_CHESS, "Open this window when Kobu starts"},
    {IDC_CHESS_HOURGLASS, "In hourglass mode the non-active players time increases when the "
                          "active players time decreases"},
    {IDC_CHESS_USE_DELAY, "Gives each player a few non-counted seconds to make their move"},
    {IDC_CHESS_DELAY, "How long players have to make their move before the counter starts"},
    {IDC_CHESS_DELAY_KIND, "Simple: the clock waits out the delay. Bronstein: the clock runs, and "
                           "the time the move took is given back, up to the delay"},
    {IDC_CHESS_INCREMENT, "Seconds added to a player's clock after each of their moves"},
    {IDC_CHESS_ACTION, "Select what Kobu will do to notify you of the count down completing"},
    {IDC_CHESS_FILE, "File that will be played/executed as the alarm"},
    {IDC_CHESS_CHANGE_FILE, "Change alarm file"},
    {IDC_CHESS_TEST, "Test alarm action"},
    {IDC_CHESS_TIME_CONTROL, "Fills in the times of a well-known time control; any change "
                             "makes it Custom"},
    {IDC_CHESS_STAGE2_AFTER, "The player's move after which the next stage begins (0: none)"},
    {IDC_CHESS_STAGE3_AFTER, "The player's move after which the third stage begins (0: none)"},
    {IDC_CHESS_STAGE2_ADD, "Minutes added to the player's clock when the stage begins"},
    {IDC_CHESS_STAGE3_ADD, "Minutes added to the player's clock when the stage begins"},
    {IDC_CHESS_STAGE2_INCREMENT, "Seconds added after each of the player's moves in the stage"},
    {IDC_CHESS_STAGE3_INCREMENT, "Seconds added after each of the player's moves in the stage"},
    {IDC_CHESS_WARN, "Beeps once and shows the digits in red when the player's time runs low"},
    {IDC_CHESS_WARN_SECONDS, "How many seconds left bring the warning"},
};

// The stage rows' edits and spins, row by row: after, add, increment.
constexpr int kStageEdits[2][3] = {
    {IDC_CHESS_STAGE2_AFTER, IDC_CHESS_STAGE2_ADD, IDC_CHESS_STAGE2_INCREMENT},
    {IDC_CHESS_STAGE3_AFTER, IDC_CHESS_STAGE3_ADD, IDC_CHESS_STAGE3_INCREMENT}};
// Has the same rows and columns as kStageEdits, so one pair of indexes reaches an edit and its
// spin.
constexpr int kStageSpins[2][3] = {
    {IDC_CHESS_STAGE2_AFTER_SPIN, IDC_CHESS_STAGE2_ADD_SPIN, IDC_CHESS_STAGE2_INCREMENT_SPIN},
    {IDC_CHESS_STAGE3_AFTER_SPIN, IDC_CHESS_STAGE3_ADD_SPIN, IDC_CHESS_STAGE3_INCREMENT_SPIN}};
// By column: 200 moves, 600 minutes, 99 seconds. These limit the spins; a larger number typed into
// an edit is bounded when the entries are stored.
constexpr int kStageHighest[3] = {200, 600, 99};

// Changing one of these makes the time control Custom; filling them in does not.
constexpr int kTimeControlFields[] = {
    IDC_CHESS_LEFT_MINUTES, IDC_CHESS_LEFT_SECONDS, IDC_CHESS_RIGHT_MINUTES,
    IDC_CHESS_RIGHT_SECONDS, IDC_CHESS_INCREMENT, IDC_CHESS_DELAY, IDC_CHESS_STAGE2_AFTER,
    IDC_CHESS_STAGE2_ADD, IDC_CHESS_STAGE2_INCREMENT, IDC_CHESS_STAGE3_AFTER,
    IDC_CHESS_STAGE3_ADD, IDC_CHESS_STAGE3_INCREMENT};
// True while the program itself writes the fields. Setting an edit's text sends EN_CHANGE before
// the call returns, so the handler sees the flag still set and can tell such a change from the
// user's.
bool g_filling = false;

// Clears the flag on every way out of the scope. Scopes must not be nested: the end of the inner
// one would clear the flag for the outer one too.
struct Filling {
    Filling() { g_filling = true; }
    ~Filling() { g_filling = false; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;
};

// What the dialog returns; Revert returns 0.
constexpr INT_PTR kStartedLeftWhite = 1;
// Both results differ from 0 and from the -1 that DialogBoxParamA returns on failure, so neither
// of those can start a game.
constexpr INT_PTR kStartedLeftBlack = 2;

constexpr int kMinuteSpins[] = {IDC_CHESS_LEFT_MINUTES_SPIN, IDC_CHESS_RIGHT_MINUTES_SPIN};
constexpr int kSecondSpins[] = {IDC_CHESS_LEFT_SECONDS_SPIN, IDC_CHESS_RIGHT_SECONDS_SPIN};

// The texts of the entries, read whole: the limits are applied when they are stored.
struct EntryTexts {
    // Every buffer has kPathSize characters because read_text passes that size for whatever it is
    // given; a smaller array here would be overrun. Names longer than a setting holds are cut
    // later, by copy_text.
    char left_name[kPathSize], right_name[kPathSize];
    char left_minutes[kPathSize], left_seconds[kPathSize];
    char right_minutes[kPathSize], right_seconds[kPathSize];
    char delay_seconds[kPathSize], alarm_file[kPathSize];
    char increment_seconds[kPathSize];
    // Indexed by row and column like kStageEdits.
    char stages[2][3][kPathSize];
    char warn_seconds[kPathSize];
};

uint32_t checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Takes exactly 1 as ticked, the same test that chess_options_enabling applies to the stored
// delay, so a box and the enabling agree even on an odd stored value.
void check(HWND dialog, int id, uint32_t on) {
    CheckDlgButton(dialog, id, on == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// Gives CB_ERR, which is -1, when nothing is selected; callers must allow for it.
LRESULT selection(HWND dialog, int id) {
    return SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
}

// No selection (a damaged setting) counts as the system sound.
uint32_t selected_kind(HWND dialog) {
    LRESULT kind = selection(dialog, IDC_CHESS_ACTION);
    return kind >= 0 && kind < static_cast<LRESULT>(kChessKindCount) ? static_cast<uint32_t>(kind)
                                                                     : 0;
}

// CB_INSERTSTRING puts the names at the given positions without sorting, so an item's index equals
// the value that is stored for it. A chosen index beyond the list leaves it without a selection.
void fill_list(HWND dialog, int id, const char* const* names, uint32_t count, uint32_t chosen) {
    for (uint32_t i = 0; i < count; ++i)
        SendDlgItemMessageA(dialog, id, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(names[i]));
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, chosen, 0);
}

// FALSE writes the value as unsigned; a large setting would otherwise appear with a minus sign.
void set_number(HWND dialog, int id, uint32_t value) {
    SetDlgItemInt(dialog, id, value, FALSE);
}

// Takes the hourglass, the stages and the warning from the controls, but the action kind and the
// delay's tick from the settings. A handler that changes either of the last two must therefore
// store it before calling this.
void apply_enabling(HWND dialog) {
    ChessEnabling on = chess_options_enabling(checked(dialog, IDC_CHESS_HOURGLASS));
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_FILE), on.file);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_CHANGE_FILE), on.file);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_DELAY), on.delay);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_DELAY_SPIN), on.delay);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_DELAY_KIND), on.delay_kind);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_INCREMENT), on.increment);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_INCREMENT_SPIN), on.increment);
    // The text is passed on unconverted, so that dialog_number decides what counts as a stage,
    // just as it does on storing.
    char after[kPathSize] = {};
    GetDlgItemTextA(dialog, IDC_CHESS_STAGE2_AFTER, after, sizeof after);
    ChessStageEnabling stages = chess_stage_enabling(checked(dialog, IDC_CHESS_HOURGLASS), after,
                                                     checked(dialog, IDC_CHESS_WARN));
    for (int row = 0; row < 2; ++row) {
        bool row_on = row == 0 ? stages.stage2 : stages.stage3;
        for (int i = 0; i < 3; ++i) {
            EnableWindow(GetDlgItem(dialog, kStageEdits[row][i]), row_on);
            EnableWindow(GetDlgItem(dialog, kStageSpins[row][i]), row_on);
        }
    }
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_WARN_SECONDS), stages.warn_seconds);
}

// Writing the edits sends EN_CHANGE, so callers hold a Filling; without it the time control list
// would fall back to Custom. The parameter is a reference to an array, which makes the compiler
// check both dimensions.
void fill_stages(HWND dialog, const uint32_t (&values)[2][3]) {
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i)
            set_number(dialog, kStageEdits[row][i], values[row][i]);
}

// A named time control fills in the fields it decides; "Custom" leaves them as they are.
void apply_time_control(HWND dialog, LRESULT index) {
    // Covers no selection (-1) and "Custom" (0) as well as an index past the table.
    if (index <= 0 || index >= static_cast<LRESULT>(kChessTimeControlCount)) return;
    const ChessTimeControl& t = kChessTimeControls[index];
    // Without this the first number written below would switch the list from the chosen name back
    // to Custom.
    Filling filling;
    for (int id : {IDC_CHESS_LEFT_MINUTES, IDC_CHESS_RIGHT_MINUTES})
        set_number(dialog, id, t.minutes);
    for (int id : {IDC_CHESS_LEFT_SECONDS, IDC_CHESS_RIGHT_SECONDS})
        set_number(dialog, id, 0);
    set_number(dialog, IDC_CHESS_INCREMENT, t.increment);
    // Its increments and stages would mean nothing under the hourglass.
    check(dialog, IDC_CHESS_HOURGLASS, 0);
    check(dialog, IDC_CHESS_USE_DELAY, 0);
    // CheckDlgButton sends no BN_CLICKED, so the click handler does not store the tick. It has to
    // be written here, before apply_enabling reads the setting, or the delay's edit would stay
    // enabled beside an empty box.
    chess_delay_ticked(0);
    // The table is grouped by field, the dialog by stage, so the values are turned round here. The
    // Tournament row's after {40, 60} and add_minutes {60, 30} become {40, 60, 0} for stage 2 and
    // {60, 30, 0} for stage 3.
    uint32_t stages[2][3];
    for (int row = 0; row < 2; ++row) {
        stages[row][0] = t.after[row];
        stages[row][1] = t.add_minutes[row];
        stages[row][2] = t.stage_increment[row];
    }
    fill_stages(dialog, stages);
    apply_enabling(dialog);
}

void make_custom(HWND dialog) {
    // CB_SETCURSEL sends no CBN_SELCHANGE, so this does not lead back into apply_time_control and
    // the user's numbers stay.
    if (!g_filling) SendDlgItemMessageA(dialog, IDC_CHESS_TIME_CONTROL, CB_SETCURSEL, 0, 0);
}

bool is_time_control_field(int id) {
    for (int field : kTimeControlFields)
        if (field == id) return true;
    return false;
}

// Shows the settings in the controls. The caller holds a Filling, as the edits report their new
// texts like typed ones.
void fill(HWND dialog) {
    const SettingsBlock& s = g_settings;
    SetDlgItemTextA(dialog, IDC_CHESS_LEFT_NAME, s.chess_left_name);
    SetDlgItemTextA(dialog, IDC_CHESS_RIGHT_NAME, s.chess_right_name);
    set_number(dialog, IDC_CHESS_LEFT_MINUTES, ld(s.chess_left_minutes));
    set_number(dialog, IDC_CHESS_LEFT_SECONDS, ld(s.chess_left_seconds));
    set_number(dialog, IDC_CHESS_RIGHT_MINUTES, ld(s.chess_right_minutes));
    set_number(dialog, IDC_CHESS_RIGHT_SECONDS, ld(s.chess_right_seconds));
    fill_list(dialog, IDC_CHESS_ACTION, kAlarmKindNames, kChessKindCount, ld(s.chess_alarm_kind));
    // The colours do not come from the settings: each opening shows White on the left and Black on
    // the right, and the choice lives on only in the dialog's result.
    fill_list(dialog, IDC_CHESS_LEFT_COLOUR, kChessColourNames, 2, kColourWhite);
    fill_list(dialog, IDC_CHESS_RIGHT_COLOUR, kChessColourNames, 2, kColourBlack);
    SetDlgItemTextA(dialog, IDC_CHESS_FILE, s.chess_alarm_file);
    set_number(dialog, IDC_CHESS_DELAY, ld(s.chess_delay_seconds));
    set_number(dialog, IDC_CHESS_INCREMENT, ld(s.chess_increment_seconds));
    // An unknown stored kind is shown as Simple, so the list has a selection in any case.
    uint32_t kind = ld(s.chess_delay_kind) == chess_delay::kBronstein ? chess_delay::kBronstein
                                                                      : chess_delay::kSimple;
    fill_list(dialog, IDC_CHESS_DELAY_KIND, kChessDelayKindNames, chess_delay::kCount, kind);
    check(dialog, IDC_CHESS_HOURGLASS, ld(s.chess_hourglass));
    check(dialog, IDC_CHESS_USE_DELAY, ld(s.chess_use_delay));
    check(dialog, IDC_CHESS_START_IN_CHESS, ld(s.start_in_chess_mode));
    uint32_t stages[2][3];
    for (uint32_t row = 0; row < 2; ++row) {
        stages[row][0] = setting::chess_stage_after(row);
        stages[row][1] = setting::chess_stage_add_minutes(row);
        stages[row][2] = setting::chess_stage_increment(row);
    }
    fill_stages(dialog, stages);
    uint32_t warn = setting::chess_warn_seconds();
    check(dialog, IDC_CHESS_WARN, warn != 0 ? 1 : 0);
    // With the warning off the stored value is 0, which would be a useless proposal; the edit
    // shows 10 instead, ready for when the box is ticked.
    set_number(dialog, IDC_CHESS_WARN_SECONDS, warn != 0 ? warn : kChessWarnShownOff);
    // fill_list wants an array of pointers, whereas the names lie inside the table's rows.
    const char* names[kChessTimeControlCount];
    for (uint32_t i = 0; i < kChessTimeControlCount; ++i)
        names[i] = kChessTimeControls[i].name;
    // Selecting the stored control does not apply it, so the numbers filled in above remain those
    // of the settings.
    fill_list(dialog, IDC_CHESS_TIME_CONTROL, names, kChessTimeControlCount,
              setting::chess_time_control());
}

void set_range(HWND dialog, int spin, int highest) {
    // UDM_SETRANGE takes the upper limit in the low word and the lower limit in the high word,
    // both as 16-bit numbers.
    SendDlgItemMessageA(dialog, spin, UDM_SETRANGE, 0, MAKELPARAM(highest, 0));
}

void on_init(HWND dialog) {
    chess_options_opened();
    // Lasts to the end of the function, so it covers the ranges and the enabling as well as the
    // texts.
    Filling filling;
    fill(dialog);
    for (int spin : kMinuteSpins)
        set_range(dialog, spin, kChessMostMinutes);
    for (int spin : kSecondSpins)
        set_range(dialog, spin, 99);
    for (const auto& row : kStageSpins)
        for (int i = 0; i < 3; ++i)
            set_range(dialog, row[i], kStageHighest[i]);
    // Left at its default, the delay's spin would count backwards (100 down to 0).
    SendDlgItemMessageA(dialog, IDC_CHESS_DELAY_SPIN, UDM_SETRANGE, 0, MAKELPARAM(99, 0));
    SendDlgItemMessageA(dialog, IDC_CHESS_INCREMENT_SPIN, UDM_SETRANGE, 0, MAKELPARAM(99, 0));
    add_tooltips(dialog, kTips);
    // Has to follow fill, since it reads the ticks and stage 2's move number from the controls.
    apply_enabling(dialog);
    keep_on_screen(dialog);
}

// Gives the other list the opposite colour, so the players cannot both show White or both Black.
// Choosing White on the left puts Black on the right. Repeating it for further notifications of
// the list changes nothing, and CB_SETCURSEL does not notify, so the two lists do not set each
// other off in turn.
void pair_colours(HWND dialog, int changed, int other) {
    LRESULT shown = selection(dialog, changed);
    uint32_t colour = other_colour(shown == kColourWhite ? kColourWhite : kColourBlack);
    SendDlgItemMessageA(dialog, other, CB_SETCURSEL, colour, 0);
}

void change_file(HWND dialog) {
    // Stays set while the chooser is open and is cleared below whether or not something was
    // chosen.
    g_app.file_chooser_open = 1;
    char path[kPathSize] = {};
    GetDlgItemTextA(dialog, IDC_CHESS_FILE, path, sizeof path);
    // The kind decides between a file and a folder. Both choosers get the edit's present text in
    // path, and the edit is rewritten only if they report a choice.
    bool chosen = alarm_kind_chooses_file(selected_kind(dialog)) ? choose_audio_file(dialog, path)
                                                           : choose_folder(dialog, path);
    if (chosen) SetDlgItemTextA(dialog, IDC_CHESS_FILE, path);
    g_app.file_chooser_open = 0;
}

// Uses the file as it stands in the edit, so an alarm can be tried before anything is stored.
void test_action(HWND dialog) {
    char file[kPathSize] = {};
    GetDlgItemTextA(dialog, IDC_CHESS_FILE, file, sizeof file);
    chess_test_action(selected_kind(dialog), file);
}

void read_text(HWND dialog, int id, char* text) {
    // The size is spelt out because text is a pointer here and sizeof would give the pointer's
    // size. A longer entry is cut to fit, with its terminating zero.
    GetDlgItemTextA(dialog, id, text, kPathSize);
}

void start(HWND dialog) {
    // The entries built below hold pointers into these buffers, so t must live until
    // store_chess_entries has returned.
    EntryTexts t;
    read_text(dialog, IDC_CHESS_LEFT_NAME, t.left_name);
    read_text(dialog, IDC_CHESS_RIGHT_NAME, t.right_name);
    read_text(dialog, IDC_CHESS_LEFT_MINUTES, t.left_minutes);
    read_text(dialog, IDC_CHESS_LEFT_SECONDS, t.left_seconds);
    read_text(dialog, IDC_CHESS_RIGHT_MINUTES, t.right_minutes);
    read_text(dialog, IDC_CHESS_RIGHT_SECONDS, t.right_seconds);
    read_text(dialog, IDC_CHESS_DELAY, t.delay_seconds);
    read_text(dialog, IDC_CHESS_FILE, t.alarm_file);
    read_text(dialog, IDC_CHESS_INCREMENT, t.increment_seconds);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i)
            read_text(dialog, kStageEdits[row][i], t.stages[row][i]);
    read_text(dialog, IDC_CHESS_WARN_SECONDS, t.warn_seconds);
    // The values are matched by position to the fields of ChessEntries, from left_name to
    // delay_kind. A field added or moved there must be added or moved here too; the later fields
    // have defaults and are set by name.
    ChessEntries entries = {t.left_name,
                            t.right_name,
                            t.left_minutes,
                            t.left_seconds,
                            t.right_minutes,
                            t.right_seconds,
                            t.delay_seconds,
                            t.alarm_file,
                            checked(dialog, IDC_CHESS_USE_DELAY),
                            checked(dialog, IDC_CHESS_HOURGLASS),
                            checked(dialog, IDC_CHESS_START_IN_CHESS),
                            t.increment_seconds,
                            static_cast<int32_t>(selection(dialog, IDC_CHESS_DELAY_KIND))};
    for (int row = 0; row < 2; ++row) {
        entries.stage_after[row] = t.stages[row][0];
        entries.stage_add_minutes[row] = t.stages[row][1];
        entries.stage_increment[row] = t.stages[row][2];
    }
    entries.warn = checked(dialog, IDC_CHESS_WARN);
    entries.warn_seconds = t.warn_seconds;
    entries.time_control = static_cast<int32_t>(selection(dialog, IDC_CHESS_TIME_CONTROL));
    store_chess_entries(entries);
    // A list without a selection counts as White. The colour travels in the dialog's result,
    // because the game is to start only after the dialog has gone.
    bool black = selection(dialog, IDC_CHESS_LEFT_COLOUR) == kColourBlack;
    EndDialog(dialog, black ? kStartedLeftBlack : kStartedLeftWhite);
}

// Notification codes are numbered per control class and may coincide between classes, so a code is
// tested together with the control's id.
void on_command(HWND dialog, int id, int notification) {
    if (notification == EN_CHANGE && is_time_control_field(id)) make_custom(dialog);
    // Typing here can switch stage 3 on or off. While the program fills the fields this is
    // skipped: on_init and apply_time_control call apply_enabling themselves once everything is in
    // place.
    if (notification == EN_CHANGE && id == IDC_CHESS_STAGE2_AFTER && !g_filling)
        apply_enabling(dialog);
    switch (id) {
    case IDC_CHESS_TIME_CONTROL:
        if (notification == CBN_SELCHANGE)
            apply_time_control(dialog, selection(dialog, IDC_CHESS_TIME_CONTROL));
        break;
    case IDC_CHESS_WARN:
        if (notification == BN_CLICKED) apply_enabling(dialog);
        break;
    case IDC_CHESS_DELAY_KIND:
        if (notification == CBN_SELCHANGE) make_custom(dialog);
        break;
    case IDC_CHESS_LEFT_COLOUR:
        pair_colours(dialog, id, IDC_CHESS_RIGHT_COLOUR);
        break;
    case IDC_CHESS_RIGHT_COLOUR:
        pair_colours(dialog, id, IDC_CHESS_LEFT_COLOUR);
        break;
    case IDC_CHESS_HOURGLASS:
        if (notification != BN_CLICKED) break;
        make_custom(dialog);
        apply_enabling(dialog);
        break;
    case IDC_CHESS_USE_DELAY:
        if (notification != BN_CLICKED) break;
        make_custom(dialog);
        // Stored before the enabling is worked out, which reads the setting and not the box.
        chess_delay_ticked(checked(dialog, IDC_CHESS_USE_DELAY));
        apply_enabling(dialog);
        break;
    case IDC_CHESS_ACTION:
        // The same order matters here: the file edit and its button follow the stored kind.
        chess_kind_selected(static_cast<int32_t>(selection(dialog, IDC_CHESS_ACTION)));
        apply_enabling(dialog);
        break;
    case IDC_CHESS_CHANGE_FILE:
        change_file(dialog);
        break;
    case IDC_CHESS_TEST:
        test_action(dialog);
        break;
    case IDC_CHESS_START:
        start(dialog);
        break;
    case IDC_CHESS_REVERT:
        chess_options_revert(checked(dialog, IDC_CHESS_START_IN_CHESS));
        // The result 0 is neither of the started values, so plat_open_chess_options begins no
        // game.
        EndDialog(dialog, 0);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK chess_options_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        on_init(dialog);
        // TRUE lets Windows give the focus to the dialog's first control.
        return TRUE;
    case WM_COMMAND:
        on_command(dialog, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_DESTROY:
        // Undoes the add_tooltips of on_init while the dialog's window still exists.
        remove_tooltips(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void plat_open_chess_options() {
    INT_PTR result = 0;
    {
        // The inner block ends the modal scope before the game is started below.
        ModalScope modal;
        result = DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_CHESS_OPTIONS), g_main_window,
                                 chess_options_procedure, 0);
    }
    // The game posts its first commands only now: a dialog that ends inside a sent message (a
    // button clicked by another program) drops the message its loop takes next.
    // The program's end closes the dialog as if its first button had been pressed.
    if (program_closing()) return;
    // Translates the result back to the left player's colour; a Revert or a dialog that could not
    // be opened passes by.
    if (result == kStartedLeftWhite || result == kStartedLeftBlack)
        chess_options_begin_game(result == kStartedLeftBlack ? kColourBlack : kColourWhite);
}

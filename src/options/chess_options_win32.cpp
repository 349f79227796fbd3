// Dialog 1600, the chess clock options: two players, their times and colours, the game's
// options, then "Start" or "Revert to normal mode".
#include <windows.h>

#include <commctrl.h>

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
};

// What the dialog returns; Revert returns 0.
constexpr INT_PTR kStartedLeftWhite = 1;
constexpr INT_PTR kStartedLeftBlack = 2;

constexpr int kTimeSpins[] = {IDC_CHESS_LEFT_MINUTES_SPIN, IDC_CHESS_LEFT_SECONDS_SPIN,
                              IDC_CHESS_RIGHT_MINUTES_SPIN, IDC_CHESS_RIGHT_SECONDS_SPIN};

// The texts of the entries, read whole: the limits are applied when they are stored.
struct EntryTexts {
    char left_name[kPathSize], right_name[kPathSize];
    char left_minutes[kPathSize], left_seconds[kPathSize];
    char right_minutes[kPathSize], right_seconds[kPathSize];
    char delay_seconds[kPathSize], alarm_file[kPathSize];
    char increment_seconds[kPathSize];
};

uint32_t checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void check(HWND dialog, int id, uint32_t on) {
    CheckDlgButton(dialog, id, on == 1 ? BST_CHECKED : BST_UNCHECKED);
}

LRESULT selection(HWND dialog, int id) {
    return SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
}

// No selection (a damaged setting) counts as the system sound.
uint32_t selected_kind(HWND dialog) {
    LRESULT kind = selection(dialog, IDC_CHESS_ACTION);
    return kind >= 0 && kind < static_cast<LRESULT>(kChessKindCount) ? static_cast<uint32_t>(kind)
                                                                     : 0;
}

void fill_list(HWND dialog, int id, const char* const* names, uint32_t count, uint32_t chosen) {
    for (uint32_t i = 0; i < count; ++i)
        SendDlgItemMessageA(dialog, id, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(names[i]));
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, chosen, 0);
}

void set_number(HWND dialog, int id, uint32_t value) {
    SetDlgItemInt(dialog, id, value, FALSE);
}

void apply_enabling(HWND dialog) {
    ChessEnabling on = chess_options_enabling(checked(dialog, IDC_CHESS_HOURGLASS));
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_FILE), on.file);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_CHANGE_FILE), on.file);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_DELAY), on.delay);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_DELAY_SPIN), on.delay);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_DELAY_KIND), on.delay_kind);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_INCREMENT), on.increment);
    EnableWindow(GetDlgItem(dialog, IDC_CHESS_INCREMENT_SPIN), on.increment);
}

void fill(HWND dialog) {
    const SettingsBlock& s = g_settings;
    SetDlgItemTextA(dialog, IDC_CHESS_LEFT_NAME, s.chess_left_name);
    SetDlgItemTextA(dialog, IDC_CHESS_RIGHT_NAME, s.chess_right_name);
    set_number(dialog, IDC_CHESS_LEFT_MINUTES, ld(s.chess_left_minutes));
    set_number(dialog, IDC_CHESS_LEFT_SECONDS, ld(s.chess_left_seconds));
    set_number(dialog, IDC_CHESS_RIGHT_MINUTES, ld(s.chess_right_minutes));
    set_number(dialog, IDC_CHESS_RIGHT_SECONDS, ld(s.chess_right_seconds));
    fill_list(dialog, IDC_CHESS_ACTION, kAlarmKindNames, kChessKindCount, ld(s.chess_alarm_kind));
    fill_list(dialog, IDC_CHESS_LEFT_COLOUR, kChessColourNames, 2, kColourWhite);
    fill_list(dialog, IDC_CHESS_RIGHT_COLOUR, kChessColourNames, 2, kColourBlack);
    SetDlgItemTextA(dialog, IDC_CHESS_FILE, s.chess_alarm_file);
    set_number(dialog, IDC_CHESS_DELAY, ld(s.chess_delay_seconds));
    set_number(dialog, IDC_CHESS_INCREMENT, ld(s.chess_increment_seconds));
    uint32_t kind = ld(s.chess_delay_kind) == chess_delay::kBronstein ? chess_delay::kBronstein
                                                                      : chess_delay::kSimple;
    fill_list(dialog, IDC_CHESS_DELAY_KIND, kChessDelayKindNames, chess_delay::kCount, kind);
    check(dialog, IDC_CHESS_HOURGLASS, ld(s.chess_hourglass));
    check(dialog, IDC_CHESS_USE_DELAY, ld(s.chess_use_delay));
    check(dialog, IDC_CHESS_START_IN_CHESS, ld(s.start_in_chess_mode));
}

void on_init(HWND dialog) {
    chess_options_opened();
    fill(dialog);
    for (int spin : kTimeSpins)
        SendDlgItemMessageA(dialog, spin, UDM_SETRANGE, 0, MAKELPARAM(99, 0));
    // Left at its default, the delay's spin would count backwards (100 down to 0).
    SendDlgItemMessageA(dialog, IDC_CHESS_DELAY_SPIN, UDM_SETRANGE, 0, MAKELPARAM(99, 0));
    SendDlgItemMessageA(dialog, IDC_CHESS_INCREMENT_SPIN, UDM_SETRANGE, 0, MAKELPARAM(99, 0));
    add_tooltips(dialog, kTips);
    apply_enabling(dialog);
    keep_on_screen(dialog);
}

void pair_colours(HWND dialog, int changed, int other) {
    LRESULT shown = selection(dialog, changed);
    uint32_t colour = other_colour(shown == kColourWhite ? kColourWhite : kColourBlack);
    SendDlgItemMessageA(dialog, other, CB_SETCURSEL, colour, 0);
}

void change_file(HWND dialog) {
    g_app.file_chooser_open = 1;
    char path[kPathSize] = {};
    GetDlgItemTextA(dialog, IDC_CHESS_FILE, path, sizeof path);
    bool chosen = alarm_kind_chooses_file(selected_kind(dialog)) ? choose_audio_file(dialog, path)
                                                           : choose_folder(dialog, path);
    if (chosen) SetDlgItemTextA(dialog, IDC_CHESS_FILE, path);
    g_app.file_chooser_open = 0;
}

void test_action(HWND dialog) {
    char file[kPathSize] = {};
    GetDlgItemTextA(dialog, IDC_CHESS_FILE, file, sizeof file);
    chess_test_action(selected_kind(dialog), file);
}

void read_text(HWND dialog, int id, char* text) {
    GetDlgItemTextA(dialog, id, text, kPathSize);
}

void start(HWND dialog) {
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
    store_chess_entries(entries);
    bool black = selection(dialog, IDC_CHESS_LEFT_COLOUR) == kColourBlack;
    EndDialog(dialog, black ? kStartedLeftBlack : kStartedLeftWhite);
}

void on_command(HWND dialog, int id, int notification) {
    switch (id) {
    case IDC_CHESS_LEFT_COLOUR:
        pair_colours(dialog, id, IDC_CHESS_RIGHT_COLOUR);
        break;
    case IDC_CHESS_RIGHT_COLOUR:
        pair_colours(dialog, id, IDC_CHESS_LEFT_COLOUR);
        break;
    case IDC_CHESS_HOURGLASS:
        if (notification == BN_CLICKED) apply_enabling(dialog);
        break;
    case IDC_CHESS_USE_DELAY:
        if (notification != BN_CLICKED) break;
        chess_delay_ticked(checked(dialog, IDC_CHESS_USE_DELAY));
        apply_enabling(dialog);
        break;
    case IDC_CHESS_ACTION:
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
        return TRUE;
    case WM_COMMAND:
        on_command(dialog, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_DESTROY:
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
        ModalScope modal;
        result = DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_CHESS_OPTIONS), g_main_window,
                                 chess_options_procedure, 0);
    }
    // The game posts its first commands only now: a dialog that ends inside a sent message (a
    // button clicked by another program) drops the message its loop takes next.
    // The program's end closes the dialog as if its first button had been pressed.
    if (program_closing()) return;
    if (result == kStartedLeftWhite || result == kStartedLeftBlack)
        chess_options_begin_game(result == kStartedLeftBlack ? kColourBlack : kColourWhite);
}

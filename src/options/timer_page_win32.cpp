// Dialog 1028, the Timer page: the display and alarm settings of one view at a time.
#include <cstring>

#include "core/app_state.h"
#include "core/settings_offsets.h"
#include "core/states.h"
#include "core/text_util.h"
#include "core/view_names.h"
#include "options/choosers_win32.h"
#include "options/options_logic.h"
#include "options/options_pages_win32.h"
#include "options/page_fields_win32.h"
#include "platform/platform.h"
#include "resources/ids_timer_page.h"
#include "ui/display_win32.h"

namespace {

// The index is the view number used throughout the page, so "One" is view 0.
const char* const kViews[] = {"One", "Two", "Three", "Four"};
// The index in this list is stored as it is in text_size_mode, and the index in kRestarts likewise
// in auto_restart, so the order of both is part of the saved settings.
const char* const kTextSizes[] = {"Auto Scale", "No Big Seconds", "Use Font Size"};
const char* const kRestarts[] = {"Off", "At time end", "When button pressed", "Off (Presentation)",
                                 "Count On (Overtime)"};

// The view's words the page shows as they are stored; the texts and the action go under the
// alarm's lock.
const ControlField kFields[] = {
    {IDC_TIMER_INTERVAL, ControlKind::number, settings_offset::repeat_interval_ms, true,
     stored_repeat_interval},
    {IDC_TIMER_TEXT_SIZE, ControlKind::selection, settings_offset::text_size_mode, true},
    {IDC_TIMER_AUTO_RESTART, ControlKind::selection, settings_offset::auto_restart, true, nullptr,
     [](uint32_t w) { return setting_range::auto_restart.bound(w); }},
    {IDC_TIMER_FLASH, ControlKind::check, settings_offset::flash_display, true},
    {IDC_TIMER_AUTO_START, ControlKind::check, settings_offset::auto_start, true},
    {IDC_TIMER_REPEAT, ControlKind::check, settings_offset::repeat_sound, true},
    {IDC_TIMER_WARNING, ControlKind::check, settings_offset::warning, true},
    {IDC_TIMER_SNOOZE, ControlKind::number, settings_offset::snooze_minutes, true,
     stored_snooze_minutes, [](uint32_t w) { return setting_range::snooze_minutes.bound(w); }},
    {IDC_TIMER_WARN_MINUTES, ControlKind::number, settings_offset::warn_minutes, true,
     stored_warn_minutes, [](uint32_t w) { return setting_range::warn_minutes.bound(w); }},
    {IDC_TIMER_VOLUME, ControlKind::number, settings_offset::alarm_volume, true,
     stored_alarm_volume, [](uint32_t w) { return setting_range::alarm_volume.bound(w); }},
};

// add_tooltips gets this table once for each created page, and the tools go again when the page is
// destroyed.
const Tip kTips[] = {
    {IDC_TIMER_FLASH, "Flash countdown screen when the time is up"},
    {IDC_TIMER_FILE, "File that will be played/executed as the alarm"},
    {IDC_TIMER_REPEAT, "Repeat Alarm Sound five times"},
    {IDC_TIMER_AUTO_RESTART, "Options For Automatic Alarm Repetition"},
    {IDC_TIMER_CHANGE_FILE, "Change alarm file"},
    {IDC_TIMER_INTERVAL, "How long in milliseconds between repetitions of the sound (This is "
                         "also the flash interval)"},
    {IDC_TIMER_TIME_UP_TEXT, "Text to show when the time is up"},
    {IDC_TIMER_TEST, "Test alarm action"},
    {IDC_TIMER_FONT, "Select font for countdown display (The size is used as a ratio setter "
                     "unless the 'Text Size' mode is set to 'Use Font Size')"},
    {IDC_TIMER_TEXT_COLOUR, "Select colour for the text in the countdown display"},
    {IDC_TIMER_BACK_COLOUR, "Select colour for the background in the countdown display"},
    {IDC_TIMER_AUTO_START, "Start this timer automatically when Kobu starts"},
    {IDC_TIMER_TEXT_SIZE, "Text Size scaling method"},
    {IDC_TIMER_WARNING, "Make three warning beeps before the time is up"},
    {IDC_TIMER_ACTION, "Select what Kobu will do to notify you of the count down completing"},
    {IDC_TIMER_VIEW, "Select what View you want to change"},
    {IDC_TIMER_SNOOZE, "Minutes that the alarm window's longer snooze button adds (1 to 1440)"},
    {IDC_TIMER_WARN_MINUTES, "Beep once this many minutes before the time is up (0 is off)"},
    {IDC_TIMER_VOLUME, "Volume of an audio file played as the alarm, in percent of its full "
                       "volume"},
    {IDC_TIMER_NAME, "A name for this timer, shown in its view, its alarm and the title"},
};

// The length comes from the array itself, so a list that gains an entry needs no second change.
template <size_t N> void set_list(HWND page, int id, const char* const (&entries)[N]) {
    set_list(page, id, entries, N);
}

void on_init(HWND page) {
    // The lists are filled once here; later fills only select in them.
    set_list(page, IDC_TIMER_AUTO_RESTART, kRestarts);
    set_list(page, IDC_TIMER_TEXT_SIZE, kTextSizes);
    set_list(page, IDC_TIMER_ACTION, kAlarmKindNames);
    set_list(page, IDC_TIMER_VIEW, kViews);
    set_spin_range(page, IDC_TIMER_INTERVAL_SPIN, 0, 32767);
    set_spin_range(page, IDC_TIMER_SNOOZE_SPIN, 1, 1440);
    set_spin_range(page, IDC_TIMER_WARN_MINUTES_SPIN, 0, 999);
    set_spin_range(page, IDC_TIMER_VOLUME_SPIN, 1, 100);
    // One character less than the field leaves room for the terminating zero.
    SendDlgItemMessageA(page, IDC_TIMER_NAME, EM_LIMITTEXT, kViewNameSize - 1, 0);
    // The page opens on the view that the main window shows. This must happen before the first
    // fill, which reads options_view(), and the selector is set here because fill_timer_page does
    // not touch it.
    set_options_view(g_app.current_view.load());
    set_selection(page, IDC_TIMER_VIEW, options_view());
}

void store_timer_page(HWND page);

// The page's entries go into the view first, so that a refill keeps what the user typed.
void refill(HWND page) {
    // Storing leaves the font and the colours alone, so a font or colour written just before the
    // refill survives it.
    store_timer_page(page);
    fill_options_page(page);
}

void on_view_selected(HWND page) {
    uint32_t chosen = read_selection(page, IDC_TIMER_VIEW);
    // An empty selection is 0xFFFFFFFF and fails the first test. The second drops notifications
    // that change nothing, such as the list opening or gaining focus, because on_command passes on
    // every code from this control.
    if (chosen >= kViewCount || chosen == options_view()) return;
    // The store writes to options_view(), so it must run before the switch. Going from "One" to
    // "Three", the entries go into view 0, and only then is the page filled from view 2. In the
    // other order the entries of one view would overwrite the other.
    store_timer_page(page);
    set_options_view(chosen);
    fill_options_page(page);
    // The colour preview is painted on the page and not held by a control, so a fill does not
    // refresh it.
    InvalidateRect(page, nullptr, TRUE);
}

void on_action_selected(HWND page) {
    uint32_t kind = read_selection(page, IDC_TIMER_ACTION);
    // With nothing selected there is no kind to store, and CB_ERR must not end up in the settings.
    if (kind == static_cast<uint32_t>(CB_ERR)) return;
    {
        AlarmTextGuard guard;  // an alarm may be taking its copy of the kind
        st(g_settings.alarm_kind[options_view()], kind);
    }
    // timer_enabling is told only the view, not the page, so the new kind has to be stored by now.
    // The guard's block has ended, so the lock is not held while controls change.
    update_options_enabling(page);
}

void on_repeat_clicked(HWND page) {
    // This is stored at the click and not on leaving the page, because the enabling rules are
    // worked out from the view and not from the box.
    st(g_settings.repeat_sound[options_view()], read_check(page, IDC_TIMER_REPEAT));
    update_options_enabling(page);
}

void change_file(HWND page) {
    // The flag covers the whole time the chooser is open. The function has no early return, so the
    // flag is cleared on the way out after a cancel as well; a return added in between would leave
    // it set.
    g_app.file_chooser_open = 1;
    char path[kPathSize];
    read_text(page, IDC_TIMER_FILE, path, sizeof path);
    uint32_t kind = read_selection(page, IDC_TIMER_ACTION);
    // The kind selected on the page decides between a file and a folder. The path goes in as the
    // field holds it, typed text included, and comes back as the choice.
    bool chosen = alarm_kind_chooses_file(kind) ? choose_audio_file(page, path)
                                                : choose_folder(page, path);
    // Only the control changes here. The settings get the path when the page is stored.
    if (chosen) SetDlgItemTextA(page, IDC_TIMER_FILE, path);
    g_app.file_chooser_open = 0;
}

void change_font(HWND page) {
    uint32_t v = options_view();
    char face[kPathSize];
    // The chooser works on copies, so cancelling leaves the view's settings untouched.
    copy_text(face, sizeof face, g_settings.font_face[v]);
    uint32_t size = ld(g_settings.font_size[v]);
    uint32_t colour = ld(g_settings.text_colour[v]);
    if (!choose_font(page, face, &size, &colour)) return;
    copy_text(g_settings.font_face[v], kPathSize, face);
    st(g_settings.font_size[v], size);
    // The refill shows the new font name. It stores the other entries first, since filling would
    // otherwise put the old settings back over them.
    refill(page);
    plat_invalidate_window(false);
}

// Taking the array by reference lets the text and background buttons share this code, and the type
// holds it to one colour for each view.
void change_colour(HWND page, uint32_t (&colours)[kViewCount]) {
    uint32_t v = options_view();
    uint32_t colour = ld(colours[v]);
    if (!choose_colour(page, &colour)) return;
    st(colours[v], colour);
    refill(page);
    plat_invalidate_window(false);
    // The call before this repaints the main window; this one repaints the page, where the preview
    // is drawn.
    InvalidateRect(page, nullptr, TRUE);
}

void test_action(HWND page) {
    char path[kPathSize];
    // File, action and volume are read from the controls, so the test uses what is on the page
    // now, stored or not.
    read_text(page, IDC_TIMER_FILE, path, sizeof path);
    test_alarm_action(read_selection(page, IDC_TIMER_ACTION), path,
                      read_number(page, IDC_TIMER_VOLUME));
}

void on_command(HWND page, int id, int notification) {
    // Setting a text or a number in an edit sends EN_CHANGE here in the middle of a fill. Acting
    // on messages from a half-filled page could store a mix of old and new values.
    if (options_page_filling()) return;
    switch (id) {
    case IDC_TIMER_VIEW:
        on_view_selected(page);
        return;
    case IDC_TIMER_ACTION:
        on_action_selected(page);
        return;
    default:
        break;
    }
    // The two lists are handled above because they report changes with codes of their own, while
    // the controls below count only when clicked.
    if (notification != BN_CLICKED) return;
    switch (id) {
    case IDC_TIMER_REPEAT:
        on_repeat_clicked(page);
        break;
    case IDC_TIMER_CHANGE_FILE:
        change_file(page);
        break;
    case IDC_TIMER_FONT:
        change_font(page);
        break;
    case IDC_TIMER_TEXT_COLOUR:
        change_colour(page, g_settings.text_colour);
        break;
    case IDC_TIMER_BACK_COLOUR:
        change_colour(page, g_settings.back_colour);
        break;
    case IDC_TIMER_TEST:
        test_action(page);
        break;
    default:
        break;
    }
}

void fill_timer_page(HWND page) {
    uint32_t v = options_view();
    const SettingsBlock& s = g_settings;
    // The rows cover numbers, checks and two of the lists. The texts and the alarm action have no
    // row and are set one by one below.
    fill_fields(page, kFields, v);
    SetDlgItemTextA(page, IDC_TIMER_TIME_UP_TEXT, s.time_up_text[v]);
    char name[kViewNameSize];
    copy_text(name, sizeof name, s.view_name[v]);
    SetDlgItemTextA(page, IDC_TIMER_NAME, name);
    SetDlgItemTextA(page, IDC_TIMER_FONT_NAME, s.font_face[v]);
    SetDlgItemTextA(page, IDC_TIMER_FILE, s.alarm_file[v]);
    set_selection(page, IDC_TIMER_ACTION, ld(s.alarm_kind[v]));
}

void update_timer_enabling(HWND page) {
    // The rules come from the stored settings of the view, so handlers that change one of them
    // store it first and then ask for the enabling.
    TimerEnabling rules = timer_enabling(options_view());
    enable_item(page, IDC_TIMER_FILE, rules.file);
    enable_item(page, IDC_TIMER_CHANGE_FILE, rules.file);
    enable_item(page, IDC_TIMER_INTERVAL, rules.interval);
    enable_item(page, IDC_TIMER_TIME_UP_TEXT, rules.time_up_text);
}

// Runs when the page is left, when another view is selected and before a refill. The view is
// always options_view(), never the selector's index, which may already show the next view.
void store_timer_page(HWND page) {
    uint32_t v = options_view();
    char text[kPathSize], file[kPathSize];
    read_text(page, IDC_TIMER_TIME_UP_TEXT, text, kPathSize);
    read_text(page, IDC_TIMER_FILE, file, kPathSize);
    // The two texts and the action go over in a single call, so that they can be replaced together
    // under the alarm's lock.
    store_alarm_texts(v, text, file, read_selection(page, IDC_TIMER_ACTION));
    store_fields(page, kFields, v);
    char name[kViewNameSize];
    read_text(page, IDC_TIMER_NAME, name, sizeof name);
    // Comparing the whole field works because read_text zeroes it first: "Tea" typed over "Coffee"
    // has only zeros after its third letter. An unchanged name skips the repaint of the main
    // window.
    if (std::memcmp(name, g_settings.view_name[v], sizeof name) != 0) {
        std::memcpy(g_settings.view_name[v], name, sizeof name);
        // The name takes room at the top of its view.
        plat_invalidate_window(false);
    }
}

} // namespace

const OptionsPage kTimerPage = {
    .template_id = IDD_TIMER_PAGE,
    .tips = kTips,
    .tip_count = sizeof kTips / sizeof kTips[0],
    .init = on_init,
    .fill = fill_timer_page,
    .enabling = update_timer_enabling,
    .command = on_command,
    .store = store_timer_page,
    .paint = paint_colour_preview,
};

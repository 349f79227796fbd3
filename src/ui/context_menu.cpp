/*
 * Builds the right-click menu as a tree of plain entries, reading the settings and the run-time
 * state afresh at each call. build_context_menu fixes the order from top to bottom, and the
 * helpers append their part or leave it out when the state rules it out. The ids of list entries
 * are a first id plus an index, which run_command subtracts again, so both sides must agree on the
 * numbering. The last part depends on whether the window is in the tray, hides its buttons or
 * shows several views.
 */
#include "ui/context_menu.h"

#include <cstring>

#include "core/app_state.h"
#include "core/states.h"
#include "core/word_file.h"
#include "engine/alarm.h"
#include "engine/sequence.h"
#include "platform/platform.h"
#include "resources/ids_commands.h"

namespace {

MenuEntry item(uint32_t id, const char* text, bool checked = false) {
    MenuEntry e;
    e.id = id;
    e.text = text;
    e.checked = checked;
    return e;
}

MenuEntry submenu(const char* text, MenuTree children) {
    MenuEntry e;
    e.kind = MenuKind::submenu;
    e.text = text;
    e.children = std::move(children);
    return e;
}

MenuEntry separator() {
    MenuEntry e;
    e.kind = MenuKind::separator;
    return e;
}

bool is_on(const uint32_t& flag) {
    return ld(flag) != 0;
}
// Stricter than is_on: a stored 2 would make an entry appear through is_on but would not check it
// through this.
bool is_one(const uint32_t& flag) {
    return ld(flag) == 1;
}
bool chess_on() {
    return g_app.chess_mode.load() != chess_phase::kOff;
}

MenuEntry time_view_menu() {
    static const char* const kCounts[] = {"&Single", "&Double", "&Triple", "&Quad"};
    MenuTree children;
    // During chess the view counts are left out and only the chess entry remains, which then ends
    // the mode. Otherwise i is the number of extra views, so "Triple" is checked when extra_views
    // is 2.
    if (!chess_on()) {
        uint32_t extra = ld(g_settings.extra_views);
        for (uint32_t i = 0; i < 4; ++i)
            children.push_back(item(CMD_VIEWS_FIRST + i, kCounts[i], extra == i));
    }
    children.push_back(item(CMD_CHESS, "&Chess", chess_on()));
    return submenu("Time Vie&w", std::move(children));
}

MenuEntry day_view_menu() {
    static const char* const kDays[] = {"&No Days", "&If Big", "&Always"};
    uint32_t day_view = ld(g_settings.day_view);
    MenuTree children;
    // The index equals the stored day_view, so a value above 2 leaves all three entries unchecked.
    for (uint32_t i = 0; i < 3; ++i)
        children.push_back(item(CMD_DAY_VIEW_FIRST + i, kDays[i], day_view == i));
    return submenu("Da&y View", std::move(children));
}

// Word-file entries are terminated by the reader; the field size still bounds each label.
MenuTree word_entries(const char* block, uint32_t count, uint32_t entry_size, uint32_t label_size,
                      uint32_t first_id) {
    MenuTree children;
    // Without a block the result is an empty list, whatever the count says.
    if (!block) return children;
    for (uint32_t i = 0; i < count; ++i) {
        const char* label = block + size_t{i} * entry_size;
        MenuEntry e = item(first_id + i, "");
        // At most label_size - 1 characters are taken, so a field of 32 bytes gives up to 31.
        // label_size must be at least 1, or the unsigned subtraction wraps and the bound is lost.
        e.text.assign(label, strnlen(label, label_size - 1));
        children.push_back(std::move(e));
    }
    return children;
}

MenuEntry size_menu() {
    return submenu("Si&ze", {item(CMD_SIZE_SMALL, "&Small"), item(CMD_SIZE_MEDIUM, "&Medium"),
                             item(CMD_SIZE_LARGE, "&Large")});
}

// A sound that has played to its end is closed here; true while one is still open.
bool sound_still_playing() {
    // An end of 0 stands for no open sound. It is read again for the result, since stop_sound may
    // have changed it in between.
    uint32_t end = g_app.sound_end.load();
    if (end != 0 && plat_sound_position(g_app.sound_window.load()) == end) stop_sound();
    return g_app.sound_end.load() != 0;
}

void append_sequence_entry(MenuTree& menu) {
    if (chess_on()) return;
    // A running sequence goes before one that is merely set, so the two entries never appear
    // together.
    if (sequence_running()) menu.push_back(item(CMD_NEXT_STEP, "N&ext Step"));
    else if (sequence_is_set()) menu.push_back(item(CMD_START_SEQUENCE, "Start Se&quence"));
}

void append_tail(MenuTree& menu) {
    uint32_t extra = ld(g_settings.extra_views);
    // The short tail is for a window outside the tray with its buttons not hidden and a single
    // view. In every other case the menu also carries start/stop, reset, add minute and exit.
    if (g_app.window_mode.load() != window_phase::kInTray && !is_one(g_settings.hide_buttons) &&
        extra == 0) {
        append_sequence_entry(menu);
        menu.push_back(item(CMD_REVERSE, "Re&verse"));
        return;
    }
    menu.push_back(separator());
    if (extra != 0) {
        append_sequence_entry(menu);
        menu.push_back(item(CMD_START_ALL, "Start &All"));
        menu.push_back(item(CMD_STOP_ALL, "Stop A&ll"));
    }
    // One command serves both labels. The label follows the current view, so the view under the
    // pointer must be selected before the menu is built, as show_context_menu does.
    menu.push_back(item(CMD_START_STOP, view_counts(current_view_state()) ? "&Stop" : "&Start"));
    menu.push_back(item(CMD_RESET, "&Reset"));
    menu.push_back(item(CMD_ADD_MINUTE, "+&1 Minute"));
    // With extra views the sequence entry already went in above "Start All"; this places it for a
    // single view, so it is added once at most.
    if (extra == 0) append_sequence_entry(menu);
    menu.push_back(item(CMD_REVERSE, "Re&verse"));
    menu.push_back(item(CMD_EXIT, "E&xit"));
}

void append_toggles(MenuTree& menu, bool full) {
    const SettingsBlock& s = g_settings;
    // The menu_ settings decide whether an entry appears, and the setting or state beside them
    // decides its check mark.
    if (is_on(s.menu_on_top)) menu.push_back(item(CMD_ON_TOP, "On To&p", is_one(s.on_top)));
    if (g_app.transparency_supported.load() != 0 && is_on(s.menu_transparent))
        menu.push_back(item(CMD_TRANSPARENT, "Tra&nsparent", is_one(s.transparent)));
    // The entries above are offered at every feature level, the ones below only in the full menu.
    if (!full) return;
    if (is_on(s.menu_mute)) menu.push_back(item(CMD_MUTE, "&Mute", is_one(s.mute)));
    if (is_on(s.menu_hide_buttons) && !chess_on())
        menu.push_back(item(CMD_HIDE_BUTTONS, "H&ide Buttons", is_one(s.hide_buttons)));
    if (is_on(s.menu_seconds))
        menu.push_back(item(CMD_NO_SECONDS, "No Se&conds", ld(s.show_seconds) == 0));
    if (is_on(s.menu_random))
        menu.push_back(item(CMD_RANDOM, "Ran&dom", g_app.random_mode.load() == 1));
}

} // namespace

MenuTree build_context_menu() {
    const SettingsBlock& s = g_settings;
    // Level 6 is the first to get the full menu; at 5 the optional sub-menus and most toggles are
    // left out.
    bool full = ld(s.feature_level) > 5;
    MenuTree menu;
    menu.push_back(item(CMD_HELP, "&Help"));
    menu.push_back(item(CMD_ABOUT, "A&bout"));
    append_toggles(menu, full);
    if (full && is_on(s.menu_views)) menu.push_back(time_view_menu());
    if (full && is_on(s.menu_day)) menu.push_back(day_view_menu());
    if (sound_still_playing()) menu.push_back(item(CMD_TERMINATE_SOUND, "T&erminate Sound"));
    if (full && g_app.word_sound_count > 0 && is_on(s.menu_sound))
        menu.push_back(
            submenu("So&und", word_entries(g_app.word_sounds, g_app.word_sound_count,
                                          kSoundEntrySize, kSoundNameSize, CMD_WORD_SOUND_FIRST)));
    // A text entry is nothing but its label, so the entry size also serves as the label size.
    if (full && g_app.word_text_count > 0 && is_on(s.menu_text))
        menu.push_back(
            submenu("&Text", word_entries(g_app.word_texts, g_app.word_text_count, kTextEntrySize,
                                         kTextEntrySize, CMD_WORD_TEXT_FIRST)));
    if (full && is_on(s.menu_size)) menu.push_back(size_menu());
    // A time cannot be set by hand during chess or in random mode, so the entry is not offered
    // then.
    if (!chess_on() && g_app.random_mode.load() == 0)
        menu.push_back(item(CMD_SET_TIME, "S&et Time..."));
    menu.push_back(item(CMD_OPTIONS, "&Options"));
    append_tail(menu);
    return menu;
}

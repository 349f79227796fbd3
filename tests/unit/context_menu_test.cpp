/*
 * Checks the context menu that build_context_menu makes from the global settings, the program
 * state and the fake's sound position. Each case starts from one baseline set by the fixture,
 * changes a few fields and builds the menu afresh. Whole menus are compared as one line of text
 * made by describe, while find picks out single entries to check their command, check mark or
 * access key. Cases that need word-file entries allocate them by hand, and the fixture frees them.
 * Building a menu can also change state: it clears sound_end once the sound has played out.
 */
#include "ui/context_menu.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/app_state.h"
#include "core/word_file.h"
#include "fake/platform_fake.h"
#include "resources/ids_commands.h"

namespace {

// An entry's text as it shows, without the access key's marker.
std::string plain(const std::string& text) {
    // Each '&' is dropped, so an ampersand meant to be shown would vanish from the comparison as
    // well.
    std::string out;
    for (char c : text)
        if (c != '&') out += c;
    return out;
}

// The tree as one line: entries by text, "*" after a checked one, a sub-menu's entries in
// brackets, "-" for a separator.
std::string describe(const MenuTree& tree) {
    // Works level by level, calling itself for a sub-menu. A "Size" sub-menu with a checked
    // "Small" and a plain "Large" becomes "Size(Small*,Large)".
    std::string out;
    for (const MenuEntry& e : tree) {
        if (!out.empty()) out += ",";
        if (e.kind == MenuKind::separator) {
            out += "-";
            continue;
        }
        out += plain(e.text);
        if (e.checked) out += "*";
        if (e.kind == MenuKind::submenu) out += "(" + describe(e.children) + ")";
    }
    return out;
}

// Searches depth first and returns the first match, looking through an entry's children before its
// next sibling. The text is given without '&' and must match in full, so "Start" does not find
// "Start All". The pointer leads into the tree and is valid just as long as that tree lives;
// nullptr means no such entry.
const MenuEntry* find(const MenuTree& tree, const std::string& text) {
    for (const MenuEntry& e : tree) {
        if (plain(e.text) == text) return &e;
        if (const MenuEntry* inner = find(e.children, text)) return inner;
    }
    return nullptr;
}

// Walks the settings as if they were an array, so it relies on the fields from menu_views to
// menu_text being uint32_t values in one unbroken run. menu_size is not reached by that walk and
// is set by itself; another option outside the run would need the same.
void every_menu_option(uint32_t value) {
    for (uint32_t* flag = &g_settings.menu_views; flag <= &g_settings.menu_text; ++flag)
        *flag = value;
    g_settings.menu_size = value;
}

// Call this once after a SetUp: a second call would lose the first blocks, and the counts would
// run on into the new ones. Each block has room for ten entries, so neither list may be longer.
void add_word_entries(std::initializer_list<const char*> sounds,
                      std::initializer_list<const char*> texts) {
    g_app.word_sounds = static_cast<char*>(std::calloc(10, kSoundEntrySize));
    g_app.word_texts = static_cast<char*>(std::calloc(10, kTextEntrySize));
    for (const char* s : sounds) {
        // The count is both the next free slot and the total. With one entry present, the new one
        // starts at 1 * kSoundEntrySize and the count becomes 2.
        char* entry = g_app.word_sounds + g_app.word_sound_count++ * kSoundEntrySize;
        std::strcpy(entry, s);
        // The file name goes in after the sound's name, so a name that reached past
        // kSoundFileOffset would be cut into by it.
        std::strcpy(entry + kSoundFileOffset, "C:\\sounds\\file.wav");
    }
    for (const char* t : texts)
        std::strcpy(g_app.word_texts + g_app.word_text_count++ * kTextEntrySize, t);
}

class ContextMenuTest : public ::testing::Test {
  protected:
    // Cases call SetUp again, so it frees the word blocks that the state reset would lose.
    void SetUp() override {
        forget_word_file();
        fake_reset();
        // The lowest level that gives the full menu; the cases below show that 5 still gives the
        // simple one.
        g_settings.feature_level = 6;
        g_settings.show_seconds = 1;
        every_menu_option(1);
        g_app.transparency_supported = 1;
    }
    // Frees the blocks of a test's last case, which no further SetUp inside that test would
    // release.
    void TearDown() override { forget_word_file(); }
};

// The menu for the fixture's baseline. It has no separator and no Start, Reset or Exit group; that
// group appears in cases such as the tray, hidden buttons or several views.
const char kFullMenu[] = "Help,About,On Top,Transparent,Mute,Hide Buttons,No Seconds,Random,"
                         "Time View(Single*,Double,Triple,Quad,Chess),"
                         "Day View(No Days*,If Big,Always),Size(Small,Medium,Large),"
                         "Set Time...,Options,Reverse";

// setup changes the baseline through the globals just before the menu is built, so it lists only
// what differs from the fixture's state.
struct MenuCase {
    const char* name;
    std::function<void()> setup;
    const char* expected;
};

const MenuCase kMenuCases[] = {
    {"full mode, one view, buttons shown", [] {}, kFullMenu},
    {"simple mode", [] { g_settings.feature_level = 0; },
     "Help,About,On Top,Transparent,Set Time...,Options,Reverse"},
    {"simple mode keeps the two desktop toggles' checks",
     [] {
         // Mute is on as well, although simple mode has no entry for it, so its check must not
         // turn up anywhere.
         g_settings.feature_level = 0;
         g_settings.on_top = 1;
         g_settings.transparent = 1;
         g_settings.mute = 1;
     },
     "Help,About,On Top*,Transparent*,Set Time...,Options,Reverse"},
    {"full mode needs a level above 5", [] { g_settings.feature_level = 5; },
     "Help,About,On Top,Transparent,Set Time...,Options,Reverse"},
    {"no layered windows", [] { g_app.transparency_supported = 0; },
     "Help,About,On Top,Mute,Hide Buttons,No Seconds,Random,"
     "Time View(Single*,Double,Triple,Quad,Chess),Day View(No Days*,If Big,Always),"
     "Size(Small,Medium,Large),Set Time...,Options,Reverse"},
    {"every menu option off", [] { every_menu_option(0); },
     "Help,About,Set Time...,Options,Reverse"},
    {"any non-zero option enables its entry",
     [] {
         // Values other than 1 are used on purpose: a menu option counts as on when it is not
         // zero, whereas a check mark needs exactly 1.
         every_menu_option(0);
         g_settings.menu_on_top = 7;
         g_settings.menu_size = 2;
     },
     "Help,About,On Top,Size(Small,Medium,Large),Set Time...,Options,Reverse"},
    {"chess mode",
     [] {
         // Chess mode 2 brings the Start and Exit group, while 1, during a move, leaves it out. In
         // both, Time View shrinks to a checked Chess entry and the Hide Buttons and Set Time...
         // entries are gone.
         g_app.chess_mode = 2;
         g_settings.extra_views = 1;
     },
     "Help,About,On Top,Transparent,Mute,No Seconds,Random,Time View(Chess*),"
     "Day View(No Days*,If Big,Always),Size(Small,Medium,Large),Options,"
     "-,Start All,Stop All,Start,Reset,+1 Minute,Reverse,Exit"},
    {"during a chess move", [] { g_app.chess_mode = 1; },
     "Help,About,On Top,Transparent,Mute,No Seconds,Random,Time View(Chess*),"
     "Day View(No Days*,If Big,Always),Size(Small,Medium,Large),Options,Reverse"},
    {"every check on",
     [] {
         g_settings.on_top = 1;
         g_settings.transparent = 1;
         g_settings.mute = 1;
         g_settings.hide_buttons = 1;
         // This flag works the other way round from its neighbours: 0 is what checks "No Seconds".
         g_settings.show_seconds = 0;
         g_app.random_mode = 1;
         g_settings.extra_views = 3;
         g_settings.day_view = 2;
     },
     "Help,About,On Top*,Transparent*,Mute*,Hide Buttons*,No Seconds*,Random*,"
     "Time View(Single,Double,Triple,Quad*,Chess),Day View(No Days,If Big,Always*),"
     "Size(Small,Medium,Large),Options,-,Start All,Stop All,Start,Reset,+1 Minute,Reverse,Exit"},
    // A flag other than exactly 1 (a damaged file) shows no check; so do out-of-range counts.
    {"damaged flags and counts check nothing",
     [] {
         g_settings.on_top = 2;
         g_settings.transparent = 2;
         g_settings.mute = 2;
         g_settings.show_seconds = 2;
         // Nine extra views match none of the Time View entries, yet still count as several views,
         // so Start All and Stop All are offered.
         g_settings.extra_views = 9;
         g_settings.day_view = 7;
     },
     "Help,About,On Top,Transparent,Mute,Hide Buttons,No Seconds,Random,"
     "Time View(Single,Double,Triple,Quad,Chess),Day View(No Days,If Big,Always),"
     "Size(Small,Medium,Large),Set Time...,Options,-,Start All,Stop All,Start,Reset,+1 Minute,Reverse,Exit"},
    {"in the tray", [] { g_app.window_mode = 10; },
     "Help,About,On Top,Transparent,Mute,Hide Buttons,No Seconds,Random,"
     "Time View(Single*,Double,Triple,Quad,Chess),Day View(No Days*,If Big,Always),"
     "Size(Small,Medium,Large),Set Time...,Options,-,Start,Reset,+1 Minute,Reverse,Exit"},
    {"minimised to the taskbar is not the tray", [] { g_app.window_mode = 5; }, kFullMenu},
    {"buttons hidden, simple mode",
     [] {
         g_settings.hide_buttons = 1;
         g_settings.feature_level = 0;
     },
     "Help,About,On Top,Transparent,Set Time...,Options,-,Start,Reset,+1 Minute,Reverse,Exit"},
    {"two views, the current one running",
     [] {
         // View 0 stays stopped while view 1 runs, so "Stop" shows that the entry follows the
         // current view and not the first one.
         g_settings.extra_views = 1;
         g_app.current_view = 1;
         g_app.view_state[1] = 10;
     },
     "Help,About,On Top,Transparent,Mute,Hide Buttons,No Seconds,Random,"
     "Time View(Single,Double*,Triple,Quad,Chess),Day View(No Days*,If Big,Always),"
     "Size(Small,Medium,Large),Set Time...,Options,-,Start All,Stop All,Stop,Reset,+1 Minute,Reverse,Exit"},
};

TEST_F(ContextMenuTest, EntriesAndChecksFollowTheState) {
    for (const MenuCase& c : kMenuCases) {
        // The fixture ran SetUp once before the test; running it for each case keeps one case's
        // changes out of the next.
        SetUp();
        c.setup();
        EXPECT_EQ(describe(build_context_menu()), c.expected) << c.name;
    }
}

TEST_F(ContextMenuTest, StartOrStopFollowsTheCurrentViewsState) {
    // With one view and its buttons shown the baseline menu has neither Start nor Stop; the tray
    // brings the entry in.
    g_app.window_mode = 10;
    const struct {
        uint32_t state;
        const char* text;
    } cases[] = {{0, "Start"}, {1, "Start"}, {9, "Start"},
                 {10, "Stop"}, {11, "Stop"}, {17, "Stop"}};
    // The limit lies between 9 and 10: states from 10 up count as running. Both texts carry the
    // same command, so only the label changes, and the opposite label must be absent.
    for (const auto& c : cases) {
        g_app.view_state[0] = c.state;
        MenuTree menu = build_context_menu();
        const MenuEntry* toggle = find(menu, c.text);
        ASSERT_NE(toggle, nullptr) << c.state;
        EXPECT_EQ(toggle->id, 1000u);
        EXPECT_EQ(find(menu, c.state >= 10 ? "Start" : "Stop"), nullptr) << c.state;
    }
}

TEST_F(ContextMenuTest, RandomIsCheckedExactlyWhenRandomModeIsOn) {
    // The other flags are all 0 and then all 1, so a Random check taken from one of them by
    // mistake would fail in one of the rounds.
    for (uint32_t others : {0u, 1u}) {
        g_settings.on_top = g_settings.transparent = g_settings.mute = others;
        g_settings.hide_buttons = others;
        g_settings.show_seconds = others;
        for (uint32_t random : {0u, 1u}) {
            g_app.random_mode = random;
            MenuTree menu = build_context_menu();
            const MenuEntry* entry = find(menu, "Random");
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->checked, random == 1) << others << random;
        }
    }
}

TEST_F(ContextMenuTest, NoSecondsIsCheckedWhileTheSecondsAreHidden) {
    for (uint32_t shown : {0u, 1u}) {
        g_settings.show_seconds = shown;
        MenuTree menu = build_context_menu();
        const MenuEntry* entry = find(menu, "No Seconds");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->checked, shown == 0);
    }
}

TEST_F(ContextMenuTest, EveryEntrySendsItsCommand) {
    const std::map<std::string, uint32_t> ids = {
        {"Help", 1007},
        {"About", 1008},
        {"On Top", 2008},
        {"Transparent", 2011},
        {"Mute", 2009},
        {"Hide Buttons", 2005},
        {"No Seconds", 2013},
        {"Random", 2014},
        {"Single", 2030},
        {"Double", 2031},
        {"Triple", 2032},
        {"Quad", 2033},
        {"Chess", 2018},
        {"No Days", 2020},
        {"If Big", 2021},
        {"Always", 2022},
        {"Terminate Sound", 2010},
        {"Small", 2040},
        {"Medium", 2041},
        {"Large", 2042},
        {"Set Time...", 2050},
        {"Options", 1006},
        {"Start All", 2015},
        {"Stop All", 2016},
        {"Start", 1000},
        {"Reset", 1004},
        {"Reverse", 2017},
        {"Exit", 2012},
    };
    // Two views bring in Start All, Stop All and the Start group, and a sound at 1200 of 5000
    // brings in Terminate Sound. Without these the lookups below would find nothing.
    g_settings.extra_views = 1;
    g_app.sound_end = 5000;
    fake.sound_position = 1200;
    MenuTree menu = build_context_menu();
    for (const auto& [text, id] : ids) {
        const MenuEntry* entry = find(menu, text);
        ASSERT_NE(entry, nullptr) << text;
        EXPECT_EQ(entry->kind, MenuKind::item) << text;
        EXPECT_EQ(entry->id, id) << text;
    }
}

// The key an entry's text marks, or 0 when it marks none or more than one.
char access_key(const std::string& text) {
    size_t at = text.find('&');
    // A marker at the very end marks no letter, and a second '&' makes the key unclear, so both
    // give 0. "E&xit" would give 'x'.
    if (at == std::string::npos || at + 1 >= text.size() || text.find('&', at + 1) != text.npos)
        return 0;
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast. Lower case makes 'S' and 's' count as the same key.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1])));
}

bool word_file_entry(const MenuEntry& e) {
    // The sub-menus "Sound" and "Text" themselves fall outside these ranges, so their own keys are
    // still checked.
    return (e.id >= CMD_WORD_TEXT_FIRST && e.id <= CMD_WORD_TEXT_LAST) ||
           (e.id >= CMD_WORD_SOUND_FIRST && e.id <= CMD_WORD_SOUND_LAST);
}

// Every letter of "Set Time..." marks another entry already; it shares its key with "Terminate
// Sound", which shows only while a sound plays: the key then moves between the two.
bool shares_key(const std::string& a, const std::string& b) {
    // Both orders are accepted because the caller passes whichever entry came first in the level
    // as a.
    return (a == "Set Time..." && b == "Terminate Sound") ||
           (a == "Terminate Sound" && b == "Set Time...");
}

// The word file's entries are the user's own texts, shown as written.
void check_access_keys(const MenuTree& level, const std::string& where) {
    // Each level gets its own map, since a key has to be unique just among the entries shown
    // together. A sub-menu may therefore reuse a key of its parent.
    std::map<char, std::string> keys;
    for (const MenuEntry& e : level) {
        if (e.kind == MenuKind::separator || word_file_entry(e)) continue;
        char key = access_key(e.text);
        EXPECT_NE(key, 0) << where << ": \"" << e.text << "\" marks no single access key";
        // emplace keeps the earlier entry when the key is taken. added is then false and at points
        // to that earlier entry, whose text decides whether the sharing is allowed.
        auto [at, added] = keys.emplace(key, plain(e.text));
        EXPECT_TRUE(added || shares_key(at->second, plain(e.text)))
            << where << ": \"" << e.text << "\" repeats '" << key << "'";
        if (e.kind == MenuKind::submenu) check_access_keys(e.children, plain(e.text));
    }
}

// Every entry that can show at the same time as the others: several views, the window in the
// tray, a sound playing and both word-file sub-menus; the current view running or not.
TEST_F(ContextMenuTest, EveryEntryHasAnAccessKeyOfItsOwn) {
    add_word_entries({"Bell"}, {"Tea is ready"});
    g_settings.extra_views = 1;
    g_app.window_mode = 10;
    g_app.sound_end = 5000;
    fake.sound_position = 1200;
    for (uint32_t state : {0u, 10u}) {
        g_app.view_state[0] = state;
        MenuTree menu = build_context_menu();
        // The whole menu is compared first: an entry that failed to appear could not clash with
        // another, and the key check would pass without having tested it.
        ASSERT_EQ(describe(menu),
                  std::string("Help,About,On Top,Transparent,Mute,Hide Buttons,No Seconds,"
                              "Random,Time View(Single,Double*,Triple,Quad,Chess),"
                              "Day View(No Days*,If Big,Always),Terminate Sound,Sound(Bell),"
                              "Text(Tea is ready),Size(Small,Medium,Large),Set Time...,Options,-,Start All,"
                              "Stop All,") +
                      (state ? "Stop" : "Start") + ",Reset,+1 Minute,Reverse,Exit");
        check_access_keys(menu, "the menu");
    }
    // The first letter of Start and of Stop, so that the key stays as the entry changes.
    EXPECT_EQ(access_key(find(build_context_menu(), "Stop")->text), 's');
}

TEST_F(ContextMenuTest, WordFileEntriesGetTheirOwnSubMenus) {
    // The long name has 29 characters and must come out whole, with nothing of the file name
    // stored behind it.
    add_word_entries({"Bell", "Gong", "A name of twenty-nine letters"}, {"Tea is ready", "Go!"});
    MenuTree menu = build_context_menu();
    EXPECT_EQ(describe(menu),
              "Help,About,On Top,Transparent,Mute,Hide Buttons,No Seconds,Random,"
              "Time View(Single*,Double,Triple,Quad,Chess),Day View(No Days*,If Big,Always),"
              "Sound(Bell,Gong,A name of twenty-nine letters),Text(Tea is ready,Go!),"
              "Size(Small,Medium,Large),Set Time...,Options,Reverse");
    const MenuEntry* sound = find(menu, "Sound");
    ASSERT_NE(sound, nullptr);
    // Commands are numbered by position in the word file: sounds from 2301 and texts from 2101, so
    // "Gong", the second sound, sends 2302.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(sound->children[i].id, 2301 + i);
    const MenuEntry* text = find(menu, "Text");
    ASSERT_NE(text, nullptr);
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(text->children[i].id, 2101 + i);
}

TEST_F(ContextMenuTest, WordFileSubMenusNeedEntriesTheirOptionAndFullMode) {
    const struct {
        const char* name;
        std::function<void()> setup;
        bool sound, text;
    } cases[] = {
        {"both", [] {}, true, true},
        {"sound option off", [] { g_settings.menu_sound = 0; }, false, true},
        {"text option off", [] { g_settings.menu_text = 0; }, true, false},
        {"simple mode", [] { g_settings.feature_level = 0; }, false, false},
        {"empty word file",
         [] {
             // Only the counts go to zero while the blocks stay allocated, so an empty word file
             // is recognised by its counts and not by null pointers.
             g_app.word_sound_count = 0;
             g_app.word_text_count = 0;
         },
         false, false},
    };
    for (const auto& c : cases) {
        SetUp();
        // The entries come before setup, because the last case has to clear the counts that this
        // call raises.
        add_word_entries({"Bell"}, {"Tea is ready"});
        c.setup();
        MenuTree menu = build_context_menu();
        EXPECT_EQ(find(menu, "Sound") != nullptr, c.sound) << c.name;
        EXPECT_EQ(find(menu, "Text") != nullptr, c.text) << c.name;
    }
}

TEST_F(ContextMenuTest, TerminateSoundOnlyWhileTheSoundStillPlays) {
    const struct {
        const char* name;
        uint32_t feature_level, sound_end, position;
        bool offered;
        // Building the menu also tidies up: at 5000 of 5000 the sound is over, so the entry is
        // withheld and sound_end becomes 0. At 1200 of 5000 the value has to survive.
        uint32_t sound_end_after;
    } cases[] = {
        {"no media sound", 6, 0, 0, false, 0},
        {"still playing", 6, 5000, 1200, true, 5000},
        {"still playing, simple mode", 0, 5000, 1200, true, 5000},
        {"played to its end", 6, 5000, 5000, false, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        // Unlike the word-file sub-menus, Terminate Sound is offered in simple mode too.
        g_settings.feature_level = c.feature_level;
        g_app.sound_window = 1;
        g_app.sound_end = c.sound_end;
        fake.sound_position = c.position;
        MenuTree menu = build_context_menu();
        EXPECT_EQ(find(menu, "Terminate Sound") != nullptr, c.offered) << c.name;
        EXPECT_EQ(g_app.sound_end.load(), c.sound_end_after) << c.name;
    }
    SetUp();
    g_app.sound_end = 5000;
    fake.sound_position = 1200;
    std::string full = describe(build_context_menu());
    // The neighbours are part of the text searched for, which fixes the entry's place between Day
    // View and Size and not merely its presence.
    EXPECT_NE(full.find("Day View(No Days*,If Big,Always),Terminate Sound,Size("),
              std::string::npos)
        << full;
}

} // namespace

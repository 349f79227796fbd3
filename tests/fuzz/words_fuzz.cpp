// dWords.txt from arbitrary bytes, then the context menu built from its entries and every entry
// chosen from that menu, as a user would.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "core/word_file.h"
#include "fake/platform_fake.h"
#include "fuzz_check.h"
#include "resources/ids_commands.h"
#include "ui/commands.h"
#include "ui/context_menu.h"

namespace {

constexpr uint32_t kMostEntries = 199; // the largest capacity a size line can set
// Size of the name part at the start of a sound entry, terminator included; a menu label from it
// must be shorter than this.
constexpr uint32_t kSoundNameField = 30;

// By the text as it shows, without the access key's "&".
const MenuEntry* find_submenu(const MenuTree& menu, const char* text) {
    for (const MenuEntry& e : menu) {
        std::string shown = e.text;
        std::erase(shown, '&');
        if (e.kind == MenuKind::submenu && shown == text) return &e;
    }
    return nullptr;
}

// An entry is a terminated text in its field that holds none of the bytes that end a line or
// mark one.
void check_entry(const char* entry, size_t field, const char* what) {
    // The terminator is looked for inside the field first; the loop then runs up to it and cannot
    // leave the field.
    const void* end = std::memchr(entry, 0, field);
    FUZZ_CHECK(end != nullptr, what);
    for (const char* c = entry; c != end; ++c)
        FUZZ_CHECK(*c != '\r' && *c != '*' && *c != '-' && *c != '#', what);
}

// Must pass before the menu is checked, because check_submenu compares entries as C strings and
// relies on their terminators and on the counts matching the blocks.
void check_entries() {
    FUZZ_CHECK(g_app.word_sound_count <= kMostEntries, "sound count in range");
    FUZZ_CHECK(g_app.word_text_count <= kMostEntries, "text count in range");
    FUZZ_CHECK((g_app.word_sounds == nullptr) == (g_app.word_texts == nullptr),
               "both blocks or neither");
    if (g_app.word_sound_count || g_app.word_text_count)
        FUZZ_CHECK(g_app.word_sounds != nullptr, "entries live in the blocks");
    for (uint32_t i = 0; i < g_app.word_sound_count; ++i) {
        // A sound entry holds two texts: the name from byte 0 and the file from kSoundFileOffset
        // to the end of the entry. The texts lie in a block of their own, with one text per entry.
        const char* entry = g_app.word_sounds + size_t{i} * kSoundEntrySize;
        check_entry(entry, kSoundNameField, "sound name");
        check_entry(entry + kSoundFileOffset, kSoundEntrySize - kSoundFileOffset, "sound file");
    }
    for (uint32_t i = 0; i < g_app.word_text_count; ++i)
        check_entry(g_app.word_texts + size_t{i} * kTextEntrySize, kTextEntrySize, "text");
}

// The sub-menu lists every entry in order under consecutive ids; each id the commands handle
// copies exactly its entry, a whole cleared field behind it.
void check_submenu(const MenuTree& menu, const char* name, uint32_t count, const char* block,
                   size_t entry_size, size_t label_offset, size_t label_field, uint32_t first_id,
                   uint32_t last_id, char (*target)[kPathSize]) {
    // No entries means no sub-menu at all, not an empty one, so a null result is correct for a
    // count of 0 and ends the check.
    const MenuEntry* sub = find_submenu(menu, name);
    FUZZ_CHECK((sub != nullptr) == (count > 0), "a sub-menu exactly when there are entries");
    if (!sub) return;
    FUZZ_CHECK(sub->children.size() == count, "the sub-menu lists every entry");
    for (uint32_t i = 0; i < count; ++i) {
        const MenuEntry& e = sub->children[i];
        const char* entry = block + size_t{i} * entry_size;
        FUZZ_CHECK(e.id == first_id + i, "consecutive ids");
        FUZZ_CHECK(e.text.size() < label_field && e.text == entry, "the label is the entry's name");
        // An entry whose id lies past last_id must still be listed with the right id and label,
        // but it is not run as a command.
        if (e.id > last_id) continue;
        // Every view is filled with 'x' anew, so that both an uncleared tail and a write to the
        // wrong view show up.
        for (uint32_t v = 0; v < kViewCount; ++v) std::memset(target[v], 'x', kPathSize);
        // The views take turns: entry 0 goes to view 0, entry 1 to view 1, and after kViewCount
        // entries it starts again.
        g_app.current_view = i % kViewCount;
        FUZZ_CHECK(run_command(e.id), "a listed id is a command");
        const char* chosen = target[i % kViewCount];
        // label_offset is where the copied text starts, not the label, which was compared with the
        // start of the entry above. For a sound the menu shows the name and the command copies the
        // file; for a text the offset is 0 and both are the same.
        FUZZ_CHECK(std::strcmp(chosen, entry + label_offset) == 0, "choosing copies the entry");
        for (size_t b = std::strlen(chosen); b < kPathSize; ++b)
            FUZZ_CHECK(chosen[b] == 0, "the rest of the field is cleared");
        for (uint32_t v = 0; v < kViewCount; ++v)
            if (v != i % kViewCount) FUZZ_CHECK(target[v][0] == 'x', "only the current view");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer calls this function many times in one process, so entries are dropped before the
    // input as well as after it.
    forget_word_file();
    fake_reset();
    apply_defaults();
    // The folders are set after fake_reset(), which puts the program's state back, and before the
    // read, which looks for the word file in the data folder.
    std::strcpy(g_app.data_folder, "C:\\Data\\");
    std::strcpy(g_app.program_folder, "C:\\Kobu\\");
    fake_set_file(std::string(g_app.data_folder) + kWordFileName,
                  std::string(reinterpret_cast<const char*>(data), size));

    uint32_t result = read_word_file();
    // The result is 1 even if only one of the two lists has entries.
    FUZZ_CHECK(result == (g_app.word_sound_count + g_app.word_text_count > 0 ? 1u : 0u),
               "the result says whether an entry was read");
    check_entries();

    MenuTree menu = build_context_menu();
    // Choosing a sound fills alarm_file and choosing a text fills time_up_text, so each call
    // passes the field its commands write.
    check_submenu(menu, "Sound", g_app.word_sound_count, g_app.word_sounds, kSoundEntrySize,
                  kSoundFileOffset, kSoundNameField, CMD_WORD_SOUND_FIRST, CMD_WORD_SOUND_LAST,
                  g_settings.alarm_file);
    check_submenu(menu, "Text", g_app.word_text_count, g_app.word_texts, kTextEntrySize, 0,
                  kTextEntrySize, CMD_WORD_TEXT_FIRST, CMD_WORD_TEXT_LAST, g_settings.time_up_text);
    forget_word_file();
    return 0;
}

/*
 * Packs a hot key into one word, the virtual key in bits 0 to 7 and the flags in bits 8 to 15, and
 * converts it to and from separate modifiers and key. The same word is tested for usability,
 * spelled out as text and compared with others for duplicates. The last function stands apart: it
 * picks the start-all or stop-all command from the states of the views.
 */
#include "ui/hot_keys.h"

#include <cstring>

#include "core/app_state.h"
#include "core/states.h"
#include "core/text_util.h"
#include "resources/ids_commands.h"

namespace {

constexpr uint32_t kModifiersKnown =
    hot_key_flag::kShift | hot_key_flag::kControl | hot_key_flag::kAlt;

struct KeyName {
    uint32_t key;
    const char* name;
};

const KeyName kNamedKeys[] = {
    {0x08, "Backspace"}, {0x09, "Tab"},     {0x0D, "Enter"},     {0x13, "Pause"}, {0x1B, "Esc"},
    {0x20, "Space"},     {0x21, "Page Up"}, {0x22, "Page Down"}, {0x23, "End"},   {0x24, "Home"},
    {0x25, "Left"},      {0x26, "Up"},      {0x27, "Right"},     {0x28, "Down"},  {0x2D, "Insert"},
    {0x2E, "Delete"},    {0x6A, "Num *"},   {0x6B, "Num +"},     {0x6D, "Num -"}, {0x6E, "Num ."},
    {0x6F, "Num /"},     {0xBA, ";"},       {0xBB, "="},         {0xBC, ","},     {0xBD, "-"},
    {0xBE, "."},         {0xBF, "/"},       {0xC0, "`"},         {0xDB, "["},     {0xDC, "\\"},
    {0xDD, "]"},         {0xDE, "'"},
};

// Appends the key's name.
void key_name(uint32_t key, char* out, size_t cap) {
    // The virtual keys of digits and capital letters equal their ASCII codes, so the key is its
    // own name.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        const char letter[2] = {static_cast<char>(key), 0};
        append_text(out, cap, letter);
        return;
    }
    if (key >= 0x60 && key <= 0x69) {
        append_text(out, cap, "Num ");
        append_number(out, cap, key - 0x60);
        return;
    }
    // F1 is 0x70, so subtracting 0x6F gives the number: 0x87 becomes F24.
    if (key >= 0x70 && key <= 0x87) {
        append_text(out, cap, "F");
        append_number(out, cap, key - 0x6F);
        return;
    }
    for (const KeyName& k : kNamedKeys)
        if (k.key == key) {
            append_text(out, cap, k.name);
            return;
        }
    append_text(out, cap, "Key ");
    append_number(out, cap, key);
}

} // namespace

uint32_t hot_key_word(uint32_t virtual_key, uint32_t flags) {
    // Key 0x41 with flags 0x02 gives 0x0241; higher bits of either argument are cut off.
    return (virtual_key & 0xFF) | (flags & 0xFF) << 8;
}

HotKeyArguments hot_key_arguments(uint32_t word, bool no_repeat) {
    uint32_t flags = word >> 8 & 0xFF;
    uint32_t modifiers = no_repeat ? hot_key_mod::kNoRepeat : 0;
    if (flags & hot_key_flag::kAlt) modifiers |= hot_key_mod::kAlt;
    if (flags & hot_key_flag::kControl) modifiers |= hot_key_mod::kControl;
    if (flags & hot_key_flag::kShift) modifiers |= hot_key_mod::kShift;
    return {modifiers, word & 0xFF};
}

// The way back from hot_key_arguments, except that kNoRepeat and flags other than the three
// modifiers are lost.
uint32_t hot_key_word_of(const HotKeyArguments& arguments) {
    uint32_t flags = 0;
    if (arguments.modifiers & hot_key_mod::kAlt) flags |= hot_key_flag::kAlt;
    if (arguments.modifiers & hot_key_mod::kControl) flags |= hot_key_flag::kControl;
    if (arguments.modifiers & hot_key_mod::kShift) flags |= hot_key_flag::kShift;
    return hot_key_word(arguments.virtual_key, flags);
}

// Shift alone is not enough: Control or Alt must be there, along with a key, and nothing above bit
// 15.
bool hot_key_usable(uint32_t word) {
    uint32_t flags = word >> 8 & 0xFF;
    return (word & 0xFF) != 0 && (flags & (hot_key_flag::kControl | hot_key_flag::kAlt)) != 0 &&
           (word >> 16) == 0;
}

void hot_key_name(uint32_t word, char out[kHotKeyNameSize]) {
    uint32_t flags = word >> 8 & kModifiersKnown;
    out[0] = 0;
    if (flags & hot_key_flag::kControl) append_text(out, kHotKeyNameSize, "Ctrl+");
    if (flags & hot_key_flag::kAlt) append_text(out, kHotKeyNameSize, "Alt+");
    if (flags & hot_key_flag::kShift) append_text(out, kHotKeyNameSize, "Shift+");
    key_name(word & 0xFF, out, kHotKeyNameSize);
}

// Gives the index of the first word that repeats an earlier one, or kHotKeyCount when none does.
// Unusable words are skipped, so several empty entries don't count as repeats.
uint32_t repeated_hot_key(const uint32_t words[kHotKeyCount]) {
    // The extended-key bit tells the two Enter keys apart for the control, not for the system.
    constexpr uint32_t kSame = 0xFF | kModifiersKnown << 8;
    for (uint32_t i = 1; i < kHotKeyCount; ++i) {
        if (!hot_key_usable(words[i])) continue;
        for (uint32_t j = 0; j < i; ++j)
            if (hot_key_usable(words[j]) && (words[i] & kSame) == (words[j] & kSame)) return i;
    }
    return kHotKeyCount;
}

uint32_t start_or_stop_all_command() {
    // The bound is inclusive because view 0 is shown besides the extra ones; a single counting
    // view is enough for stop-all.
    for (uint32_t v = 0; v <= shown_extra_views(); ++v)
        if (view_counts(g_app.view_state[v].load())) return CMD_STOP_ALL;
    return CMD_START_ALL;
}

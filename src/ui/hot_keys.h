// The five global hot keys: how a stored word becomes RegisterHotKey's arguments and a name the
// user reads, and the rules the Desktop page keeps.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kHotKeyCount = 5;
constexpr size_t kHotKeyNameSize = 48;

// The hot-key control's modifier bits, kept in the word's second byte.
namespace hot_key_flag {
constexpr uint32_t kShift = 0x01;
constexpr uint32_t kControl = 0x02;
constexpr uint32_t kAlt = 0x04;
constexpr uint32_t kExtended = 0x08;
} // namespace hot_key_flag

// RegisterHotKey's modifiers.
namespace hot_key_mod {
constexpr uint32_t kAlt = 0x0001;
constexpr uint32_t kControl = 0x0002;
constexpr uint32_t kShift = 0x0004;
constexpr uint32_t kNoRepeat = 0x4000;
} // namespace hot_key_mod

struct HotKeyArguments {
    uint32_t modifiers;
    uint32_t virtual_key;
};

// A stored word: the virtual key in the low byte, the control's flags in the next.
uint32_t hot_key_word(uint32_t virtual_key, uint32_t flags);
HotKeyArguments hot_key_arguments(uint32_t word, bool no_repeat);
// The word of a combination registered with these arguments (the inverse of the above).
uint32_t hot_key_word_of(const HotKeyArguments& arguments);
// A combination Kobu registers: a key with Ctrl or Alt. Anything else counts as none.
bool hot_key_usable(uint32_t word);
// "Ctrl+Alt+S", "Ctrl+Shift+F5".
void hot_key_name(uint32_t word, char out[kHotKeyNameSize]);
// The index of the first key that repeats an earlier one, or kHotKeyCount when none does.
uint32_t repeated_hot_key(const uint32_t words[kHotKeyCount]);
// Hot key 3: Start All when no shown view runs, otherwise Stop All.
uint32_t start_or_stop_all_command();

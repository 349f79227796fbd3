// dWords.txt: the hand-edited lists of sounds and texts offered by the context menu.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char kWordFileName[] = "dWords.txt";
constexpr uint32_t kSoundEntrySize = 300;
constexpr uint32_t kSoundFileOffset = 30;
constexpr uint32_t kSoundNameSize = kSoundFileOffset;  // the name fills bytes 0..29
constexpr uint32_t kTextEntrySize = 200;
// The most entries a size line can ask for in either block.
constexpr uint32_t kWordCapacityMax = 199;

// Reads data_folder + dWords.txt (copied from the program folder when missing) into
// g_app.word_sounds / word_texts and their counts. Returns 1 when an entry was read.
uint32_t read_word_file();
// Frees the blocks and zeroes the counts (tests and the fuzz loop read many files).
void forget_word_file();
// The blocks' allocator (calloc's signature); tests pass one that fails, nullptr restores calloc.
using WordBlockAllocator = void* (*)(size_t count, size_t size);
void set_word_block_allocator(WordBlockAllocator allocator);

/*
 * Fills the sound and text lists in g_app from the word file. Bytes go one at a time through
 * take_byte, which notes marker characters and passes each finished line to handle_line. Size
 * lines can change the capacities only until the first entry line allocates both blocks; from then
 * on entries are copied into fixed-size slots. The blocks belong to g_app until forget_word_file
 * releases them.
 */
#include "core/word_file.h"

#include <cstdlib>
#include <cstring>

#include "core/app_state.h"
#include "core/text_util.h"
#include "platform/system.h"
#include "resources/ids_commands.h"

namespace {

// Every entry a block can hold has its command in the context menu.
static_assert(CMD_WORD_SOUND_LAST - CMD_WORD_SOUND_FIRST + 1 == kWordCapacityMax);
static_assert(CMD_WORD_TEXT_LAST - CMD_WORD_TEXT_FIRST + 1 == kWordCapacityMax);

constexpr uint32_t kDefaultCapacity = 10;
constexpr uint32_t kLineSize = 600;
constexpr uint32_t kFileSize = kSoundEntrySize - kSoundFileOffset;

WordBlockAllocator g_allocator = nullptr;

enum class Section { None, Sounds, Texts };

struct Reader {
    uint32_t sound_capacity = kDefaultCapacity;
    uint32_t text_capacity = kDefaultCapacity;
    Section section = Section::None;
    bool file_next = false; // the sound-pair state: the next sound line is a file
    char line[kLineSize] = {};
    uint32_t length = 0;
    bool header = false, size_line = false, comment = false;
};

// The blocks are released with std::free, so a replacement allocator must return memory that
// std::free accepts.
void* allocate(size_t count, size_t size) {
    return g_allocator ? g_allocator(count, size) : std::calloc(count, size);
}

// make_blocks sets both pointers or neither, so one of them answers for both.
bool blocks_exist() {
    return g_app.word_sounds != nullptr;
}

bool make_blocks(const Reader& r) {
    auto* sounds = static_cast<char*>(allocate(r.sound_capacity, kSoundEntrySize));
    auto* texts = static_cast<char*>(allocate(r.text_capacity, kTextEntrySize));
    // Frees whichever block was obtained; with the pointers still null, the next entry line tries
    // again.
    if (!sounds || !texts) {
        std::free(sounds);
        std::free(texts);
        return false;
    }
    g_app.word_sounds = sounds;
    g_app.word_texts = texts;
    return true;
}

// Three letters in either case decide the section; an unknown header leaves the current one in
// force.
void handle_header(Reader& r) {
    char start[4];
    for (uint32_t i = 0; i < 3; ++i)
        start[i] = i < r.length ? lower_ascii(r.line[i]) : 0;
    start[3] = 0;
    if (std::strcmp(start, "sou") == 0)
        r.section = Section::Sounds;
    else if (std::strcmp(start, "tex") == 0)
        r.section = Section::Texts;
}

void handle_size_line(Reader& r) {
    if (blocks_exist() || r.length == 0) return;
    uint32_t value = read_decimal(r.line + 1);
    if (value <= kDefaultCapacity || value > kWordCapacityMax) return;
    char what = lower_ascii(r.line[0]);
    if (what == 'r')
        r.sound_capacity = value;
    else if (what == 'i')
        r.text_capacity = value;
}

// Sounds take two lines, the name and then the file. The count rises only with the file, so a name
// left without one is never counted.
void handle_sound(Reader& r) {
    uint32_t& count = g_app.word_sound_count;
    if (count >= r.sound_capacity) return;
    char* entry = g_app.word_sounds + count * kSoundEntrySize;
    if (!r.file_next) {
        copy_text(entry, kSoundNameSize, r.line);
        r.file_next = true;
    } else {
        copy_text(entry + kSoundFileOffset, kFileSize, r.line);
        ++count;
        r.file_next = false;
    }
}

void handle_text(Reader& r) {
    uint32_t& count = g_app.word_text_count;
    if (count >= r.text_capacity) return;
    copy_text(g_app.word_texts + count * kTextEntrySize, kTextEntrySize, r.line);
    ++count;
}

void handle_line(Reader& r) {
    if (r.header) return handle_header(r);
    if (r.size_line) return handle_size_line(r);
    // Lines under three characters are no entries and do not advance a sound's name and file pair.
    if (r.comment || r.length < 3) return;
    if (!blocks_exist() && !make_blocks(r)) return;
    if (r.section == Section::Sounds)
        handle_sound(r);
    else if (r.section == Section::Texts)
        handle_text(r);
}

// A marker counts wherever it stands in the line and is not stored; only a carriage return
// completes a line.
void take_byte(Reader& r, char c) {
    switch (c) {
    case '\r':
        handle_line(r);
        r.line[0] = 0;
        r.length = 0;
        // Only the line's own flags are cleared; section and file_next must carry over to the
        // lines that follow.
        r.header = r.size_line = r.comment = false;
        break;
    case '\n':
        break;
    case '*':
        r.header = true;
        break;
    case '-':
        r.size_line = true;
        break;
    case '#':
        r.comment = true;
        break;
    default:
        // A line longer than the line text keeps its start; the rest is dropped.
        if (r.length + 1 < kLineSize) {
            r.line[r.length++] = c;
            r.line[r.length] = 0;
        }
        break;
    }
}

// Prefers the data folder's file. If it does not open, the program folder's copy is put there when
// missing and the open is tried once more, which may still give kNoFile.
PlatFile open_word_file() {
    char path[kFolderPathSize];
    copy_text(path, sizeof path, g_app.data_folder);
    append_text(path, sizeof path, kWordFileName);
    PlatFile file = plat_open_read(path);
    if (file != kNoFile) return file;
    char shipped[kFolderPathSize];
    copy_text(shipped, sizeof shipped, g_app.program_folder);
    append_text(shipped, sizeof shipped, kWordFileName);
    plat_copy_file_if_missing(shipped, path);
    return plat_open_read(path);
}

} // namespace

uint32_t read_word_file() {
    // Read once per run; a repeated call starts afresh instead of filling old blocks whose
    // capacities belonged to another reading.
    forget_word_file();
    PlatFile file = open_word_file();
    if (file == kNoFile) return 0;
    Reader r;
    char buffer[512];
    // The Reader keeps its state between reads, so a line may straddle two buffers.
    for (uint32_t got; (got = plat_read(file, buffer, sizeof buffer)) != 0;)
        for (uint32_t i = 0; i < got && i < sizeof buffer; ++i)
            take_byte(r, buffer[i]);
    plat_close(file);
    return g_app.word_sound_count + g_app.word_text_count > 0 ? 1 : 0;
}

void forget_word_file() {
    std::free(g_app.word_sounds);
    std::free(g_app.word_texts);
    // Null pointers make blocks_exist false for the next reading and a repeated call harmless.
    g_app.word_sounds = nullptr;
    g_app.word_texts = nullptr;
    g_app.word_sound_count = 0;
    g_app.word_text_count = 0;
}

void set_word_block_allocator(WordBlockAllocator allocator) {
    g_allocator = allocator;
}

// Feeds random and mutated settings files, word files and command lines to the loaders under
// the sanitizers, and checks what every later reader relies on: terminated texts, bounded counts.
// Usage: kobu_fuzz [iterations]. The seed is fixed, so a failure repeats.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/settings_file.h"
#include "app/word_file.h"
#include "fake/platform_fake.h"

namespace {

// Each random choice in the program draws from this one generator, so adding, removing or
// reordering a draw changes all the inputs that follow it.
std::mt19937 g_rng(20240611u);

// Gives 0 to n-1. For n of 0 it gives 0 without dividing and without drawing from the generator.
uint32_t below(uint32_t n) {
    return n ? static_cast<uint32_t>(g_rng() % n) : 0;
}
char any_byte() {
    return static_cast<char>(below(256));
}

// A well-formed sample: two lines starting with a dash, two sounds as pairs of a name line and a
// file line, then two texts. Mutations of it keep enough structure to be parsed into entries.
const char kWordSeed[] =
    "# sample\r\n-r12\r\n-i20\r\n*Sounds\r\nChimes\r\nC:\\Windows\\Media\\chimes."
    "wav\r\nTada\r\nC:\\Windows\\Media\\tada.wav\r\n*Texts\r\nTea is ready\r\n"
    "Take a break\r\n";

int g_failures = 0;
// How often the inputs reached the interesting paths, printed so a blunt mutator shows.
uint64_t g_word_reads_with_entries = 0, g_lines_with_switches = 0;

// Failures are counted, not fatal, so one run can show several. The 21st is still printed, then
// ends the program.
void fail(const char* what, uint64_t iteration) {
    std::fprintf(stderr, "iteration %llu: %s\n", static_cast<unsigned long long>(iteration), what);
    if (++g_failures > 20) std::exit(1);
}

// N comes from the array type, so the search stays inside the field. A plain pointer would not
// compile here.
template <size_t N> bool terminated(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

// Flips, overwrites, inserts, deletes and cuts; sometimes starts from noise instead.
std::string mutate(std::string data, const std::string& alphabet) {
    // One input in 16 is pure noise: usually 0 to 399 characters, and one time in 64 a block of
    // 20000.
    if (below(16) == 0) {
        data.assign(below(64) == 0 ? 20000 : below(400), 0);
        for (char& c : data)
            c = alphabet.empty() ? any_byte() : alphabet[below(alphabet.size())];
        return data;
    }
    // Three inputs in four get 1 to 6 edits and stay close to the seed; the fourth gets 1 to 64.
    uint32_t edits = 1 + below(below(4) == 0 ? 64 : 6);
    for (uint32_t e = 0; e < edits; ++e) {
        char c = alphabet.empty() || below(4) == 0 ? any_byte() : alphabet[below(alphabet.size())];
        // The position may equal the length, which insert and resize accept. The other edits test
        // for it, which also covers a string that earlier edits have emptied.
        uint32_t at = below(static_cast<uint32_t>(data.size()) + 1);
        switch (below(5)) {
        case 0:
            if (at < data.size()) data[at] = static_cast<char>(data[at] ^ (1 << below(8)));
            break;
        case 1:
            if (at < data.size()) data[at] = c;
            break;
        case 2:
            // One insertion in eight is a run of 700 to 1399 copies of the same character, to
            // produce overlong lines and fields.
            data.insert(at, below(8) == 0 ? 700 + below(700) : 1 + below(4), c);
            break;
        case 3:
            if (at < data.size()) data.erase(at, 1 + below(16));
            break;
        default:
            if (below(4) == 0) data.resize(at);
            break;
        }
    }
    return data;
}

// Resets the fake and applies the defaults before building the image, so the seed is a complete
// file of default settings. The length is passed explicitly because the image is binary and may
// hold zero bytes.
std::string settings_seed() {
    fake_reset();
    apply_defaults();
    static uint8_t bytes[kSettingsFileSize];
    build_settings_file(bytes);
    return std::string(reinterpret_cast<char*>(bytes), kSettingsFileSize);
}

void check_settings(uint64_t it) {
    const SettingsBlock& s = g_settings;
    for (uint32_t v = 0; v < kViewCount; ++v) {
        if (!terminated(s.alarm_file[v])) fail("alarm_file open", it);
        if (!terminated(s.time_up_text[v])) fail("time_up_text open", it);
        if (!terminated(s.font_face[v])) fail("font_face open", it);
    }
    if (!terminated(s.chess_left_name) || !terminated(s.chess_right_name))
        fail("player name open", it);
    if (!terminated(s.chess_alarm_file)) fail("chess_alarm_file open", it);
    // Loops over the views run up to and including this value, so 3 is the highest that still
    // indexes a view.
    if (shown_extra_views() > 3) fail("shown_extra_views above 3", it);
}

// The loop in main resets nothing, so each load runs over the settings that earlier iterations
// left behind.
void fuzz_settings(const std::string& seed, uint64_t it) {
    std::string path = std::string(g_app.data_folder) + kSettingsFileName;
    if (below(20) == 0) {
        std::lock_guard<std::mutex> guard(fake.lock);
        fake.files.erase(path);
    } else {
        std::string data = mutate(seed, "");
        // Keep a valid header often, so that the record itself is exercised.
        if (below(2) == 0 && data.size() >= 8) {
            // The size test above keeps the eight-byte copy inside the data. The literals'
            // terminators are not copied.
            static const char* const headers[] = {"KOBU1500", "KOBU1400", "KOBU1300", "KOBU1999"};
            std::memcpy(&data[0], headers[below(4)], 8);
        }
        fake_set_file(path, data);
    }
    load_settings();
    check_settings(it);
    // Drops the messages of this load together with their ownership flags, so neither list grows
    // over a long run.
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.messages.clear();
    fake.message_owned.clear();
}

void check_words(uint64_t it) {
    if (g_app.word_sound_count > 199 || g_app.word_text_count > 199) fail("count too high", it);
    if ((g_app.word_sound_count || g_app.word_text_count) && !g_app.word_sounds)
        fail("entries without blocks", it);
    for (uint32_t i = 0; i < g_app.word_sound_count; ++i) {
        // An entry has a fixed size, with the name at its start and the file at kSoundFileOffset.
        // Each part is searched only within its own bounds, so a name that runs on into the file
        // part is reported.
        const char* entry = g_app.word_sounds + i * kSoundEntrySize;
        if (!std::memchr(entry, 0, kSoundFileOffset)) fail("sound name open", it);
        if (!std::memchr(entry + kSoundFileOffset, 0, kSoundEntrySize - kSoundFileOffset))
            fail("sound file open", it);
    }
    for (uint32_t i = 0; i < g_app.word_text_count; ++i)
        if (!std::memchr(g_app.word_texts + i * kTextEntrySize, 0, kTextEntrySize))
            fail("text open", it);
}

void fuzz_words(uint64_t it) {
    // Line breaks are listed twice so that they are drawn more often and noise still splits into
    // lines.
    static const std::string alphabet = "\r\n\r\n*-#risoutexSOUTEX0123456789 abcdefgh";
    std::string data = mutate(kWordSeed, alphabet);
    fake_set_file(std::string(g_app.data_folder) + kWordFileName, data);
    read_word_file();
    check_words(it);
    // Counted before forget_word_file, while the counts still describe this input.
    if (g_app.word_sound_count || g_app.word_text_count) ++g_word_reads_with_entries;
    forget_word_file();
}

std::string random_command_line() {
    static const std::string alphabet = "  \t\"\"gG/=/=smhaxT01239";
    uint32_t length = below(8) == 0 ? 150 + below(4000) : below(60);
    std::string line = below(2) ? "\"C:\\Kobu\\Kobu.exe\" " : "Kobu.exe ";
    for (uint32_t i = 0; i < length; ++i)
        line += below(16) == 0 ? any_byte() : alphabet[below(alphabet.size())];
    // Prefixes of the switches make the interesting paths far more likely.
    if (below(2) == 0) line += below(2) ? " /a=" : " /m=";
    // A zero byte would end the line for code that reads it as C text, while the quote count in
    // fuzz_command_line covers the whole string. Without zeros both see the same line.
    line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
    return line;
}

void fuzz_command_line(uint64_t it) {
    fake.command_line = random_command_line();
    // Both marks are cleared first, so the count of lines with switches reflects this line alone.
    g_app.startup_request = 0;
    g_app.cmdline_time_up_text = 0;
    read_command_line_switches();
    if (g_app.startup_request.load() || g_app.cmdline_time_up_text) ++g_lines_with_switches;
    if (!terminated(g_settings.time_up_text[0])) fail("time_up_text open", it);
    if (!terminated(g_app.saved_time_up_text)) fail("saved_time_up_text open", it);

    char out[kArgumentSize];
    uint32_t n = below(120);
    int status = read_argument(n, out);
    // The status must report odd quotes exactly when the whole line has an odd number of them,
    // whichever argument was asked for. A quoted program path followed by one more quote makes
    // three, which is odd.
    bool odd = std::count(fake.command_line.begin(), fake.command_line.end(), '"') % 2 != 0;
    if ((status == kArgumentOddQuotes) != odd) fail("odd quotes not recognised", it);
    // The buffer starts uninitialised and is left unread when the quotes are odd.
    if (status != kArgumentOddQuotes && !std::memchr(out, 0, sizeof out)) fail("argument open", it);
    if (status == kArgumentFound && !out[0]) fail("found argument empty", it);
}

} // namespace

int main(int argc, char** argv) {
    // An argument that is not a number parses as 0, so the loop is skipped and the run succeeds.
    uint64_t iterations = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000;
    auto started = std::chrono::steady_clock::now();

    // Taken first because settings_seed resets the fake itself. The folders are set after the last
    // reset.
    std::string seed = settings_seed();
    fake_reset();
    std::strcpy(g_app.data_folder, "C:\\Data\\");
    std::strcpy(g_app.program_folder, "C:\\Kobu\\");

    for (uint64_t it = 0; it < iterations; ++it) {
        // The loaders take turns: 2000 iterations give 667 settings files, 667 word files and 666
        // command lines.
        switch (it % 3) {
        case 0:
            fuzz_settings(seed, it);
            break;
        case 1:
            fuzz_words(it);
            break;
        default:
            fuzz_command_line(it);
            break;
        }
    }

    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%llu iterations in %.2f s, %d failures (word files with entries %llu, command "
                "lines with switches %llu)\n",
                static_cast<unsigned long long>(iterations), seconds, g_failures,
                static_cast<unsigned long long>(g_word_reads_with_entries),
                static_cast<unsigned long long>(g_lines_with_switches));
    return g_failures ? 1 : 0;
}

/*
 * Feeds small word files to read_word_file through the fake file system and checks the sound and
 * text entries it leaves in g_app. The fixture's read stores the bytes as dWords.txt in the data
 * folder, runs the reader and copies the entries out as strings, which the tests compare with
 * lists. The reader goes line by line: header lines choose a section, size lines set capacities,
 * and the first entry line makes both blocks, after which their sizes are fixed. The last tests
 * read the shipped file and run the menu commands for every entry.
 */
#include "core/word_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "fake/platform_fake.h"
#include "ui/commands.h"
#include "ui/context_menu.h"

namespace {

// Both folders end with a backslash because file names are appended to them directly.
const std::string kData = "C:\\Data\\";
const std::string kProgram = "C:\\Kobu\\";

// Lines joined with CR LF, each line ended.
std::string lines(const std::vector<std::string>& text) {
    std::string out;
    for (const std::string& line : text)
        out += line + "\r\n";
    return out;
}

// names[i] and files[i] are the two halves of one sound entry. The strings are copies, so they
// stay valid after the blocks are forgotten or read again.
struct Words {
    std::vector<std::string> names, files, texts;
};

// Gives each test a reset platform with known folders. TearDown drops the blocks and the test
// allocator, so neither reaches the next test.
class WordFile : public testing::Test {
  protected:
    void SetUp() override {
        fake_reset();
        std::strcpy(g_app.data_folder, kData.c_str());
        std::strcpy(g_app.program_folder, kProgram.c_str());
    }
    void TearDown() override {
        forget_word_file();
        set_word_block_allocator(nullptr);
    }
    // The file goes into the data folder, the place the reader prefers, so a copy in the program
    // folder doesn't matter to tests that use this.
    Words read(const std::string& bytes) {
        fake_set_file(kData + "dWords.txt", bytes);
        result = read_word_file();
        return words();
    }
    // Walks the blocks by their fixed entry sizes. Each string is built up to its zero byte, so an
    // entry must be zero-ended within its own field.
    Words words() const {
        Words w;
        for (uint32_t i = 0; i < g_app.word_sound_count; ++i) {
            const char* entry = g_app.word_sounds + i * kSoundEntrySize;
            w.names.push_back(entry);
            w.files.push_back(entry + kSoundFileOffset);
        }
        for (uint32_t i = 0; i < g_app.word_text_count; ++i)
            w.texts.push_back(g_app.word_texts + i * kTextEntrySize);
        return w;
    }
    // Starts at a value that is neither the 0 nor the 1 the tests expect, so a check made before
    // any read fails.
    uint32_t result = 99;
};

using List = std::vector<std::string>;

TEST_F(WordFile, ReadsSoundPairsAndTexts) {
    Words w =
        read(lines({"# comment", "*Sounds", "Chimes", "C:\\Windows\\Media\\chimes.wav", "Tada",
                    "C:\\Windows\\Media\\tada.wav", "*Texts", "Tea is ready", "Take a break"}));
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(w.names, (List{"Chimes", "Tada"}));
    EXPECT_EQ(w.files, (List{"C:\\Windows\\Media\\chimes.wav", "C:\\Windows\\Media\\tada.wav"}));
    EXPECT_EQ(w.texts, (List{"Tea is ready", "Take a break"}));
}

TEST_F(WordFile, OnlyCarriageReturnEndsALine) {
    // LF alone never ends a line; CR alone does; text after the last CR is not read.
    EXPECT_TRUE(read("*Texts\nTea is ready\nTake a break\n").texts.empty());
    // Without a carriage return the whole file holds no finished line, so not even the header
    // counts and the reader returns 0.
    EXPECT_EQ(result, 0u);
    // The line feed inside the line is dropped rather than stored. This is also how the LF of a CR
    // LF pair stays out of the line that follows it.
    EXPECT_EQ(read("*Texts\rTea\n is ready\rLast line").texts, (List{"Tea is ready"}));
}

TEST_F(WordFile, MissingEverywhereGivesNoEntries) {
    EXPECT_EQ(read_word_file(), 0u);
    EXPECT_EQ(g_app.word_sounds, nullptr);
    EXPECT_EQ(g_app.word_texts, nullptr);
    // With nothing to copy from, the reader must not leave an empty file in the data folder.
    EXPECT_FALSE(fake_has_file(kData + "dWords.txt"));
}

TEST_F(WordFile, MissingFileIsCopiedFromTheProgramFolder) {
    fake_set_file(kProgram + "dWords.txt", lines({"*Texts", "Shipped text"}));
    EXPECT_EQ(read_word_file(), 1u);
    EXPECT_EQ(words().texts, (List{"Shipped text"}));
    // The copy is kept in the data folder byte for byte, so the user gets a file to edit.
    EXPECT_EQ(fake_file(kData + "dWords.txt"), lines({"*Texts", "Shipped text"}));
}

TEST_F(WordFile, ExistingFileIsNeverReplaced) {
    fake_set_file(kProgram + "dWords.txt", lines({"*Texts", "Shipped text"}));
    EXPECT_EQ(read(lines({"*Texts", "User text"})).texts, (List{"User text"}));
    EXPECT_EQ(fake_file(kData + "dWords.txt"), lines({"*Texts", "User text"}));
}

struct HeaderCase {
    const char* header;
    bool opens_sounds;
};

// Joins the WordFile fixture with a parameter, so a TEST_P body can call read and GetParam
// together.
class Headers : public WordFile, public testing::WithParamInterface<HeaderCase> {};

TEST_P(Headers, FirstThreeTextCharactersChooseTheSection) {
    // Starting in Texts: a header that opens nothing leaves the pair below as two texts.
    Words w = read(lines({"*Texts", GetParam().header, "Bell", "bell.wav"}));
    if (GetParam().opens_sounds) {
        EXPECT_EQ(w.names, (List{"Bell"}));
        EXPECT_TRUE(w.texts.empty());
    } else {
        EXPECT_TRUE(w.names.empty());
        EXPECT_EQ(w.texts, (List{"Bell", "bell.wav"}));
    }
}

// The star may stand anywhere and is left out before the comparison, and case doesn't matter:
// "Sou*nds" gives "Sou" and opens Sounds. "* sounds" fails because its first three characters are
// then a space, s and o, and "*So" because it has only two.
INSTANTIATE_TEST_SUITE_P(Cases, Headers,
                         testing::Values(HeaderCase{"*Sounds", true}, HeaderCase{"*sound", true},
                                         HeaderCase{"*SOU", true}, HeaderCase{"Sou*nds", true},
                                         HeaderCase{"Sounds*", true}, HeaderCase{"* sounds", false},
                                         HeaderCase{"*So", false}, HeaderCase{"*", false},
                                         HeaderCase{"*Music", false}));

TEST_F(WordFile, MarkersAreNeverPartOfAnEntry) {
    // A star, dash or # anywhere makes a line something other than an entry. "Tea - ready" is
    // therefore taken as a size line and lost as a text.
    Words w = read(
        lines({"*Texts", "First text", "Tea - ready", "Tea # ready", "----------", "Second text"}));
    EXPECT_EQ(w.texts, (List{"First text", "Second text"}));
}

TEST_F(WordFile, ShortLinesAreIgnored) {
    // An entry needs at least three characters, so "ab" is dropped and "abc" is the shortest that
    // is kept.
    EXPECT_EQ(read(lines({"*Texts", "ab", "", "abc"})).texts, (List{"abc"}));
}

// The counts expected when the file offers 60 pairs and 60 texts, so a capacity above 60 shows as
// 60.
struct SizeCase {
    const char* size_line;
    uint32_t sounds, texts;
};

class SizeLines : public WordFile, public testing::WithParamInterface<SizeCase> {};

// Builds n sound pairs and then n texts. The size line stands before the first entry, the only
// place where it has an effect.
std::vector<std::string> pairs_and_texts(const char* size_line, int n) {
    std::vector<std::string> out = {"# many entries", size_line, "*Sounds"};
    for (int i = 0; i < n; ++i) {
        out.push_back("Sound " + std::to_string(i));
        out.push_back("s" + std::to_string(i) + ".wav");
    }
    out.push_back("*Texts");
    for (int i = 0; i < n; ++i)
        out.push_back("Text " + std::to_string(i));
    return out;
}

TEST_P(SizeLines, SetCapacitiesOnlyBeforeTheFirstEntry) {
    const SizeCase& c = GetParam();
    Words w = read(lines(pairs_and_texts(c.size_line, 60)));
    EXPECT_EQ(w.names.size(), c.sounds) << c.size_line;
    EXPECT_EQ(w.texts.size(), c.texts) << c.size_line;
    if (!w.names.empty()) {
        // The last entry kept is number count - 1, which shows that a full block keeps the first
        // entries and drops the later ones.
        EXPECT_EQ(w.names.back(), "Sound " + std::to_string(c.sounds - 1));
        EXPECT_EQ(w.files.back(), "s" + std::to_string(c.sounds - 1) + ".wav");
    }
}

// The letter r sizes the sounds and i the texts, in either case, with the dash anywhere in the
// line. A block holds 10 by default, and only sizes from 11 to 199 change that: "-r199" has room
// for all 60 pairs, while "-r200" is ignored and leaves 10.
INSTANTIATE_TEST_SUITE_P(Cases, SizeLines,
                         testing::Values(SizeCase{"#", 10, 10}, SizeCase{"-r20", 20, 10},
                                         SizeCase{"-R20", 20, 10}, SizeCase{"r20-", 20, 10},
                                         SizeCase{"-i50", 10, 50}, SizeCase{"-I11", 10, 11},
                                         SizeCase{"-r5", 10, 10}, SizeCase{"-r10", 10, 10},
                                         SizeCase{"-r199", 60, 10}, SizeCase{"-r200", 10, 10},
                                         SizeCase{"-x20", 10, 10}, SizeCase{"-", 10, 10},
                                         SizeCase{"-r", 10, 10}));

TEST_F(WordFile, ReadDecimalArithmeticAppliesToSizeLines) {
    // "2x" reads as 2 * 10 + ('x' - '0') = 92.
    EXPECT_EQ(read(lines(pairs_and_texts("-i2x", 100))).texts.size(), 92u);
}

TEST_F(WordFile, SizeLineAfterTheFirstEntryChangesNothing) {
    // "Early text" makes the blocks with the default 10 places, so -i50 comes too late. It fills
    // one place, and nine of the twenty later texts fill the rest.
    std::vector<std::string> text = {"*Texts", "Early text", "-i50"};
    for (int i = 0; i < 20; ++i)
        text.push_back("Text " + std::to_string(i));
    EXPECT_EQ(read(lines(text)).texts.size(), 10u);
}

// A line with no section open still makes the blocks, which is why the -i50 after it has no
// effect. The line itself does not become a text.
TEST_F(WordFile, EntriesBeforeAnyHeaderMakeTheBlocks) {
    std::vector<std::string> text = {"Stray line", "-i50", "*Texts"};
    for (int i = 0; i < 20; ++i)
        text.push_back("Text " + std::to_string(i));
    Words w = read(lines(text));
    EXPECT_EQ(w.texts.size(), 10u);
    EXPECT_EQ(w.texts.front(), "Text 0");
}

TEST_F(WordFile, EleventhPairIsIgnoredAndLeavesThePairState) {
    std::vector<std::string> text = pairs_and_texts("#", 11);
    // After the full block the extra name and file lines change nothing, so a later pair of
    // text lines still reads as texts and no entry is overwritten.
    Words w = read(lines(text));
    ASSERT_EQ(w.names.size(), 10u);
    EXPECT_EQ(w.names[9], "Sound 9");
    EXPECT_EQ(w.files[9], "s9.wav");
    EXPECT_EQ(w.texts.size(), 10u);
    EXPECT_EQ(w.texts[9], "Text 9");
}

// "Chimes" waits for its file line while a comment, a short line, a size line and a whole Texts
// section go by. Only the next entry line under Sounds, "chimes.wav", completes the pair.
TEST_F(WordFile, PairStateSurvivesOtherLines) {
    Words w = read(lines({"*Sounds", "Chimes", "# a comment between", "x", "-r50", "*Texts",
                          "Tea is ready", "*Sounds", "chimes.wav", "Ding", "ding.wav"}));
    EXPECT_EQ(w.names, (List{"Chimes", "Ding"}));
    EXPECT_EQ(w.files, (List{"chimes.wav", "ding.wav"}));
    EXPECT_EQ(w.texts, (List{"Tea is ready"}));
}

TEST_F(WordFile, LongEntriesAreCut) {
    // Each is longer than its field of 30, 270 or 200 bytes. One byte is kept for the ending zero,
    // hence 29, 269 and 199 characters.
    std::string name(40, 'n'), file(300, 'f'), text(250, 't');
    Words w = read(lines({"*Sounds", name, file, "*Texts", text}));
    EXPECT_EQ(w.names, (List{name.substr(0, 29)}));
    EXPECT_EQ(w.files, (List{file.substr(0, 269)}));
    EXPECT_EQ(w.texts, (List{text.substr(0, 199)}));
}

TEST_F(WordFile, LineLongerThanTheLineTextKeepsItsStart) {
    std::string huge = "Start" + std::string(5000, 'z');
    Words w = read(lines({"*Texts", huge, "Next text"}));
    // The surplus characters must be skipped up to the carriage return. If they ran over into a
    // new line, a text of z's would stand between the two entries.
    EXPECT_EQ(w.texts, (List{huge.substr(0, 199), "Next text"}));
}

TEST_F(WordFile, BlocksAreZeroFilledWithTheirCapacity) {
    read(lines({"-r12", "-i15", "*Texts", "Only"}));
    // The file has no sounds, yet the sound block exists: one entry of either kind makes both
    // blocks.
    ASSERT_NE(g_app.word_sounds, nullptr);
    // The whole capacity is addressable and zero beyond what was written (ASan checks bounds).
    for (uint32_t i = 0; i < 12 * kSoundEntrySize; ++i)
        ASSERT_EQ(g_app.word_sounds[i], 0);
    // Starts at 4, just past the letters of "Only", so the ending zero is checked as well.
    for (uint32_t i = 4; i < 15 * kTextEntrySize; ++i)
        ASSERT_EQ(g_app.word_texts[i], 0);
}

int g_failures_left = 0;
// Fails as many times as g_failures_left says, then hands out real memory. It uses calloc because
// the blocks must start zero-filled.
void* failing_calloc(size_t count, size_t size) {
    if (g_failures_left > 0) {
        --g_failures_left;
        return nullptr;
    }
    return std::calloc(count, size);
}

TEST_F(WordFile, FailedAllocationDropsTheLineAndTheNextTriesAgain) {
    set_word_block_allocator(failing_calloc);
    g_failures_left = 1; // the sound block of the first entry line
    Words w = read(lines({"*Texts", "Dropped text", "-i20", "Kept text"}));
    // The sound block failed, yet a text line was lost, because a line needs both blocks before it
    // can be stored. The next entry line makes them anew.
    EXPECT_EQ(w.texts, (List{"Kept text"}));
    EXPECT_EQ(g_failures_left, 0);
}

// Two reads in a row without forget_word_file between them: the second replaces the entries of the
// first and doesn't add to them.
TEST_F(WordFile, RepeatedReadStartsAfresh) {
    read(lines({"-i40", "*Texts", "One text"}));
    Words w = read(lines({"*Texts", "Other text"}));
    EXPECT_EQ(w.texts, (List{"Other text"}));
}

TEST_F(WordFile, ShippedFileReadsAsMeant) {
    // The file beside Kobu.exe: a stray marker in an entry would silently drop it.
    std::string source = __FILE__;
    // Cuts the path of this source at "tests/unit/" to find the project root. If that part isn't
    // in the path, the whole path is kept, the open fails and the assertion prints what was tried.
    source = source.substr(0, source.rfind("tests/unit/")) + "src/resources/dWords.txt";
    std::FILE* file = std::fopen(source.c_str(), "rb");
    ASSERT_NE(file, nullptr) << source;
    std::string bytes;
    // c is an int so that EOF stays distinct from a byte of 0xFF. The binary mode above keeps each
    // CR for the reader.
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes += static_cast<char>(c);
    std::fclose(file);
    // Checked before the read because only a CR ends a line: a copy saved with bare LF would give
    // no entries at all, with nothing to say why.
    ASSERT_NE(bytes.find("\r\n"), std::string::npos) << "CR LF line ends";
    Words w = read(bytes);
    EXPECT_EQ(w.names.size(), 9u);
    EXPECT_EQ(w.files.size(), 9u);
    for (const std::string& f : w.files)
        EXPECT_EQ(f.rfind("C:\\Windows\\Media\\", 0), 0u) << f;
    EXPECT_EQ(w.texts.size(), 10u);
    EXPECT_EQ(w.texts.front(), "Tea is ready");
}

// By the text as it shows, without the access key's "&".
const MenuEntry* submenu_named(const MenuTree& menu, const char* text) {
    for (const MenuEntry& entry : menu) {
        std::string shown = entry.text;
        std::erase(shown, '&');
        if (shown == text) return &entry;
    }
    return nullptr;
}

// Every sound and text the menu lists does what it says when chosen, up to the largest block a
// size line can ask for.
TEST_F(WordFile, EveryListedEntryWorksWhenChosen) {
    // The largest capacity tests the command ids at their limit: each sound and each text needs an
    // id of its own that leads back to the same entry.
    for (uint32_t capacity : {100u, kWordCapacityMax}) {
        SCOPED_TRACE(capacity);
        std::vector<std::string> file = {"-r" + std::to_string(capacity),
                                         "-i" + std::to_string(capacity), "*Sounds"};
        for (uint32_t i = 0; i < capacity; ++i) {
            file.push_back("Sound " + std::to_string(i));
            file.push_back("C:\\Media\\" + std::to_string(i) + ".wav");
        }
        file.push_back("*Texts");
        for (uint32_t i = 0; i < capacity; ++i) file.push_back("Text " + std::to_string(i));
        apply_defaults();
        read(lines(file));
        ASSERT_EQ(g_app.word_sound_count, capacity);
        ASSERT_EQ(g_app.word_text_count, capacity);

        // Built after the read, since the menu takes its entries from the blocks then in g_app.
        MenuTree menu = build_context_menu();
        const MenuEntry* sounds = submenu_named(menu, "Sound");
        const MenuEntry* texts = submenu_named(menu, "Text");
        ASSERT_TRUE(sounds && texts);
        ASSERT_EQ(sounds->children.size(), capacity);
        ASSERT_EQ(texts->children.size(), capacity);
        for (uint32_t i = 0; i < capacity; ++i) {
            // Both fields are emptied first, so what is compared below can only come from the two
            // commands of this pass.
            g_settings.alarm_file[0][0] = 0;
            g_settings.time_up_text[0][0] = 0;
            EXPECT_TRUE(run_command(sounds->children[i].id));
            EXPECT_TRUE(run_command(texts->children[i].id));
            EXPECT_EQ(std::string(g_settings.alarm_file[0]),
                      "C:\\Media\\" + std::to_string(i) + ".wav");
            EXPECT_EQ(std::string(g_settings.time_up_text[0]), "Text " + std::to_string(i));
        }
        // TearDown calls this again straight after the last pass, so forgetting must also work
        // when nothing is loaded.
        forget_word_file();
    }
}

} // namespace

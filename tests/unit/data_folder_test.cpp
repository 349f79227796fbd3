/*
 * Checks how a path is cut to its folder and to its extension, and which folder choose_data_folder
 * picks for the settings. The path helpers run over tables of input and expected text. The folder
 * tests describe a machine through the shared fake (files, program path, drive kind, locked
 * names), make the call and read the folders back from g_app. The fake is reset before each of
 * these, and a test that calls twice builds its second case on the first unless it resets in
 * between.
 */
#include "core/data_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "fake/platform_fake.h"

namespace {

struct PathCase {
    const char* path;
    const char* expected;
};

class FolderOf : public testing::TestWithParam<PathCase> {};

// folder_of cuts the text in place, so the literal is copied into a writable array first.
TEST_P(FolderOf, CutsAfterTheLastBackslash) {
    char path[600];
    std::strcpy(path, GetParam().path);
    folder_of(path);
    EXPECT_STREQ(path, GetParam().expected);
}

// The backslash itself is kept, so a path that already ends in one is unchanged. Without a
// backslash the text stays whole: "Kobu.exe" does not become empty.
INSTANTIATE_TEST_SUITE_P(Cases, FolderOf,
                         testing::Values(PathCase{"C:\\Dir\\Kobu.exe", "C:\\Dir\\"},
                                         PathCase{"C:\\Dir\\", "C:\\Dir\\"},
                                         PathCase{"\\\\server\\share\\x", "\\\\server\\share\\"},
                                         PathCase{"Kobu.exe", "Kobu.exe"}, PathCase{"", ""}));

class ExtensionOf : public testing::TestWithParam<PathCase> {};

TEST_P(ExtensionOf, LowerCasesAndPads) {
    char out[600];
    extension_of(GetParam().path, out);
    EXPECT_STREQ(out, GetParam().expected);
}

// The last dot in the whole path counts, even one in a folder name, and with no dot the whole path
// comes back in lower case. A short extension is filled with spaces to three characters, dot
// included, while empty input stays empty. The byte C4 is not folded, though the ASCII letter
// after it is.
INSTANTIATE_TEST_SUITE_P(Cases, ExtensionOf,
                         testing::Values(PathCase{"Bell.WAV", ".wav"}, PathCase{"x.a", ".a "},
                                         PathCase{"abc.", ".  "},
                                         PathCase{"C:\\A.B\\Tune.Mp3", ".mp3"},
                                         PathCase{"C:\\Old.Dir\\NoExt", ".dir\\noext"},
                                         PathCase{"C:\\Media\\README", "c:\\media\\readme"},
                                         PathCase{"", ""}, PathCase{"\xC4.\xC4Z", ".\xC4z"}));

// Without a dot all 599 characters are copied, which with the closing NUL fills the 600 bytes
// exactly.
TEST(ExtensionOfLong, FullLengthPathFitsTheOutput) {
    std::string path(599, 'A');
    char out[600];
    extension_of(path.c_str(), out);
    EXPECT_EQ(std::string(out), std::string(599, 'a'));
}

class DataFolder : public testing::Test {
  protected:
    void SetUp() override { fake_reset(); }
    std::string program() const { return g_app.program_folder; }
    std::string data() const { return g_app.data_folder; }
};

TEST_F(DataFolder, WithoutMarkerTheProgramFolderHoldsTheData) {
    choose_data_folder();
    EXPECT_EQ(program(), "C:\\Kobu\\");
    EXPECT_EQ(data(), "C:\\Kobu\\");
    EXPECT_TRUE(fake.folders_created.empty());
}

TEST_F(DataFolder, MarkerMovesTheDataToTheUserFolder) {
    fake_set_file("C:\\Kobu\\DefSet.txt", "");
    choose_data_folder();
    EXPECT_EQ(program(), "C:\\Kobu\\");
    EXPECT_EQ(data(), "C:\\Users\\me\\AppData\\Roaming\\Valtor\\Kobu\\");
    EXPECT_EQ(fake.folders_created,
              (std::vector<std::string>{"C:\\Users\\me\\AppData\\Roaming\\Valtor",
                                        "C:\\Users\\me\\AppData\\Roaming\\Valtor\\Kobu"}));
}

TEST_F(DataFolder, RemovableDriveKeepsTheProgramFolder) {
    fake_set_file("E:\\Tools\\DefSet.txt", "");
    fake.program_path = "E:\\Tools\\Kobu.exe";
    // The marker is present as well, so this shows that a removable drive outweighs it.
    fake.removable = true;
    choose_data_folder();
    EXPECT_EQ(fake.last_drive_root, "E:\\");
    EXPECT_EQ(data(), "E:\\Tools\\");
    EXPECT_TRUE(fake.folders_created.empty());
}

TEST_F(DataFolder, ProgramNotFoundLeavesBothEmpty) {
    fake.program_path.clear();
    choose_data_folder();
    EXPECT_EQ(program(), "");
    EXPECT_EQ(data(), "");
}

TEST_F(DataFolder, UnknownAppDataFolderKeepsTheProgramFolder) {
    fake_set_file("C:\\Kobu\\DefSet.txt", "");
    fake.appdata.clear();
    choose_data_folder();
    EXPECT_EQ(data(), "C:\\Kobu\\");
    EXPECT_TRUE(fake.folders_created.empty());
}

TEST_F(DataFolder, AppDataPathTooLongForTheFolderKeepsTheProgramFolder) {
    fake_set_file("C:\\Kobu\\DefSet.txt", "");
    // This is kFolderSize - 7 characters long, and "\Valtor\Kobu\" would add 13, so the result
    // cannot fit.
    fake.appdata = "C:\\" + std::string(kFolderSize - 10, 'a');
    choose_data_folder();
    EXPECT_EQ(data(), "C:\\Kobu\\");
}

// A folder the settings could never be saved in (a read-only share, a protected folder) sends
// them to the per-user folder as the marker would; settings beside the program come along, and
// the move is told once, the first time.
TEST_F(DataFolder, ReadOnlyProgramFolderKeepsTheSettingsInTheUserFolder) {
    const std::string user = "C:\\Users\\me\\AppData\\Roaming\\Valtor\\Kobu\\";
    fake.read_only_folders.insert("C:\\Kobu\\");
    // The prefix marks text made for display: it has to turn up in the message but not in the data
    // folder, which is used to open files.
    fake.display_prefix = "shown:";
    fake_set_file("C:\\Kobu\\dKobu.dat", "settings beside the program");
    choose_data_folder();
    EXPECT_EQ(program(), "C:\\Kobu\\");
    EXPECT_EQ(data(), user);
    EXPECT_EQ(fake_file(user + "dKobu.dat"), "settings beside the program");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_STREQ(fake.messages[0].msg_line1, "The settings are kept in");
    EXPECT_EQ(std::string(fake.messages[0].msg_line2), "shown:" + user);
    EXPECT_STREQ(fake.messages[0].msg_line3, "Kobu's own folder is read-only.");
    EXPECT_FALSE(fake.message_owned[0]);

    // The two files now differ, so copying from the program folder a second time would show up as
    // lost settings.
    fake_set_file(user + "dKobu.dat", "saved there since");
    choose_data_folder();
    EXPECT_EQ(data(), user);
    EXPECT_EQ(fake_file(user + "dKobu.dat"), "saved there since");
    EXPECT_EQ(fake.messages.size(), 1u) << "told once";
}

TEST_F(DataFolder, WhereOnlySomeOrNoneOfTheSavesNamesCanBeMadeTheProgramFolderStays) {
    // Names held by folders or other programs, as a save meets them: a writable folder all
    // the same, or one that cannot tell; either way it stays the data folder, as always.
    for (const char* suffix : {".new", ".new1"}) fake.locked.insert(std::string("C:\\Kobu\\dKobu.dat") + suffix);
    choose_data_folder();
    EXPECT_EQ(data(), "C:\\Kobu\\");
    fake.read_only_folders.insert("C:\\Kobu\\");
    // The locks add up: .new and .new1 are still held from the first half, so these two close all
    // four suffixes. The folder is read-only by now, yet it stays, because no free name is left to
    // show it.
    for (const char* suffix : {".new2", ".tmp"}) fake.locked.insert(std::string("C:\\Kobu\\dKobu.dat") + suffix);
    choose_data_folder();
    EXPECT_EQ(data(), "C:\\Kobu\\");
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.folders_created.empty());
}

TEST_F(DataFolder, ReadOnlyFolderWithTheMarkerOrOnARemovableDriveIsAsBefore) {
    fake.read_only_folders.insert("C:\\Kobu\\");
    fake_set_file("C:\\Kobu\\DefSet.txt", "");
    choose_data_folder();
    EXPECT_EQ(data(), "C:\\Users\\me\\AppData\\Roaming\\Valtor\\Kobu\\");
    EXPECT_TRUE(fake.messages.empty()) << "the marker asked for it";

    // Drops the marker too, so the removable drive is the only reason left for staying in a
    // read-only folder.
    fake_reset();
    fake.program_path = "E:\\Kobu.exe";
    fake.removable = true;
    fake.read_only_folders.insert("E:\\");
    choose_data_folder();
    EXPECT_EQ(data(), "E:\\");
    EXPECT_TRUE(fake.messages.empty());
}

} // namespace

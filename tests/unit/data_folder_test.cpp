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

TEST_P(FolderOf, CutsAfterTheLastBackslash) {
    char path[600];
    std::strcpy(path, GetParam().path);
    folder_of(path);
    EXPECT_STREQ(path, GetParam().expected);
}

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

INSTANTIATE_TEST_SUITE_P(Cases, ExtensionOf,
                         testing::Values(PathCase{"Bell.WAV", ".wav"}, PathCase{"x.a", ".a "},
                                         PathCase{"abc.", ".  "},
                                         PathCase{"C:\\A.B\\Tune.Mp3", ".mp3"},
                                         PathCase{"C:\\Old.Dir\\NoExt", ".dir\\noext"},
                                         PathCase{"C:\\Media\\README", "c:\\media\\readme"},
                                         PathCase{"", ""}, PathCase{"\xC4.\xC4Z", ".\xC4z"}));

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
    fake.appdata = "C:\\" + std::string(kFolderSize - 10, 'a');
    choose_data_folder();
    EXPECT_EQ(data(), "C:\\Kobu\\");
}

} // namespace

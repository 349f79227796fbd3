// The folder a Random File alarm draws from is listed once and kept while it stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "fake/engine_fixture.h"

namespace {

using RandomFile = EngineTest;

std::vector<std::string> numbered(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("f" + std::to_string(i) + ".bat");
    return names;
}

TEST_F(RandomFile, AFolderIsListedAgainOnlyWhenItsEntriesChange) {
    fake.folders["C:\\Many/*.*"] = numbered(50);
    for (int i = 0; i < 50; ++i) fake_set_file("C:\\Many\\f" + std::to_string(i) + ".bat", "x");
    fake.folder_stamps["C:\\Many"] = 7;
    for (int alarm = 0; alarm < 5; ++alarm) {
        char path[600] = "C:\\Many";
        EXPECT_EQ(pick_random_file(path, "/*.*"), 50u);
    }
    EXPECT_EQ(fake.listings, 1) << "four alarms drew from the kept listing";

    fake.folders["C:\\Many/*.*"] = numbered(60);
    for (int i = 50; i < 60; ++i) fake_set_file("C:\\Many\\f" + std::to_string(i) + ".bat", "x");
    fake.folder_stamps["C:\\Many"] = 8;
    char path[600] = "C:\\Many";
    EXPECT_EQ(pick_random_file(path, "/*.*"), 60u) << "a changed folder is listed anew";
    EXPECT_EQ(fake.listings, 2);
}

// A drawn file that no longer opens is a failed attempt, and the next attempt lists anew; a
// folder whose stamp cannot be read is listed at every alarm, as it always was.
TEST_F(RandomFile, AFileGoneOrAnUnstampedFolderListsAnew) {
    fake.folders["C:\\Two/*.*"] = {"a.bat", "b.bat"};
    fake.folder_stamps["C:\\Two"] = 1;
    fake_set_file("C:\\Two\\b.bat", "x");  // a.bat was removed behind the folder's stamp
    fake.crypto_value = 0;                   // the first draw takes a.bat
    char path[600] = "C:\\Two";
    pick_random_file(path, "/*.*");
    EXPECT_EQ(fake.listings, 3) << "each failed attempt listed the folder again";

    fake.folders["C:\\Plain/*.*"] = {"x.bat"};
    fake_set_file("C:\\Plain\\x.bat", "x");
    for (int alarm = 0; alarm < 2; ++alarm) {
        char p[600] = "C:\\Plain";
        EXPECT_EQ(pick_random_file(p, "/*.*"), 1u);
    }
    EXPECT_EQ(fake.listings, 5);
}

// Kobu keeps four folders at a time: a fifth drawn from pushes out the oldest.
TEST_F(RandomFile, FourFoldersAreKept) {
    for (int f = 0; f < 5; ++f) {
        std::string folder = "C:\\D" + std::to_string(f);
        fake.folders[folder + "/*.*"] = {"x.bat"};
        fake_set_file(folder + "\\x.bat", "x");
        fake.folder_stamps[folder] = 1;
    }
    auto draw = [](int f) {
        char path[600];
        std::string folder = "C:\\D" + std::to_string(f);
        std::snprintf(path, sizeof path, "%s", folder.c_str());
        pick_random_file(path, "/*.*");
    };
    for (int f = 0; f < 4; ++f) draw(f);
    for (int f = 0; f < 4; ++f) draw(f);
    EXPECT_EQ(fake.listings, 4);
    draw(4);
    draw(0);
    EXPECT_EQ(fake.listings, 6);
}

} // namespace

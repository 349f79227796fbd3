// The dialogs' access keys, read from the .rc files as windres reads them: every label and
// button marks one key, and no key is marked twice in a dialog except where the table below
// says so.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Control {
    std::string kind, text;
};

struct Dialog {
    std::string name;
    std::vector<Control> controls;
};

const char* const kLabelled[] = {"LTEXT",        "RTEXT",       "CTEXT",   "PUSHBUTTON",
                                 "DEFPUSHBUTTON", "AUTOCHECKBOX", "GROUPBOX"};

bool labelled(const std::string& kind) {
    for (const char* k : kLabelled)
        if (kind == k) return true;
    return false;
}

// The dialogs of one .rc file, each with its controls that start with a quoted text.
std::vector<Dialog> read_dialogs(const std::string& file) {
    std::ifstream in(std::string(KOBU_SOURCE_DIR) + "/src/resources/" + file);
    EXPECT_TRUE(in.good()) << file;
    std::vector<Dialog> dialogs;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (second == "DIALOGEX" || second == "DIALOG") dialogs.push_back({first, {}});
        if (first == "BEGIN") inside = true;
        if (first == "END") inside = false;
        size_t quote = line.find('"');
        if (!inside || !labelled(first) || quote == std::string::npos ||
            line.find_first_not_of(' ', first.size() + line.find(first)) != quote)
            continue;
        size_t end = line.find('"', quote + 1);
        // An empty text is filled at run time with what the control shows, not a label.
        if (end == quote + 1) continue;
        dialogs.back().controls.push_back({first, line.substr(quote + 1, end - quote - 1)});
    }
    return dialogs;
}

// The key a text marks, 0 for none; -1 when it marks more than one.
int access_key(const std::string& text) {
    int key = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (key) return -1;
        key = std::tolower(static_cast<unsigned char>(text[i + 1]));
    }
    return key;
}

// Texts that name no control: unit words after a box, and the About box's headings.
const std::set<std::string> kNoKeyNeeded = {"milli-seconds.", "%", "seconds", "Minutes",
                                            "Seconds", "Compact Multifunction Timer",
                                            "minutes and", "s per move", "seconds left",
                                            "Each step starts its timer when the step before it ends."};

// Where the texts hold fewer letters than the dialog has controls, a key serves controls of
// the same or a related name: a repeated Alt+key moves on to the next of them.
const std::map<std::string, std::map<char, int>> kShared = {
    {"IDD_MISC_PAGE",
     {{'a', 2}, {'d', 2}, {'e', 2}, {'i', 2}, {'n', 3}, {'t', 2}, {'u', 2}}},
    {"IDD_QUICK_SET_PAGE", {{'1', 2}, {'2', 2}}},
    {"IDD_CHESS_OPTIONS", {{'f', 2}, {'d', 2}}}, // the two stage rows
    // "Change" has no letter left of its own; Alt+N reaches the name first, then the button.
    {"IDD_TIMER_PAGE", {{'n', 2}}},
};

struct RcFile {
    const char* file;
    size_t dialogs;
};

TEST(AccessKeys, EveryLabelAndButtonOfTheDialogsMarksAKeyOfItsOwn) {
    const RcFile files[] = {{"timer_page.rc", 1},   {"misc_page.rc", 1},
                            {"quick_set_page.rc", 1}, {"chess_options.rc", 1},
                            {"about.rc", 1},        {"message_box.rc", 1},
                            {"sequence_page.rc", 1},
                            {"set_time.rc", 1},
                            {"desktop_page.rc", 1}};
    for (const RcFile& f : files) {
        std::vector<Dialog> dialogs = read_dialogs(f.file);
        ASSERT_EQ(dialogs.size(), f.dialogs) << f.file;
        for (const Dialog& d : dialogs) {
            ASSERT_FALSE(d.controls.empty()) << d.name;
            std::map<char, int> uses;
            for (const Control& c : d.controls) {
                int key = access_key(c.text);
                EXPECT_NE(key, -1) << d.name << ": \"" << c.text << "\" marks two keys";
                if (key > 0) {
                    ++uses[static_cast<char>(key)];
                    continue;
                }
                // A group box needs a key only where it is the one label of the box it frames.
                bool exempt = kNoKeyNeeded.count(c.text) != 0 || c.kind == "GROUPBOX";
                EXPECT_TRUE(exempt) << d.name << ": \"" << c.text << "\" marks no access key";
            }
            auto shared = kShared.find(d.name);
            for (const auto& [key, count] : uses) {
                int allowed = 1;
                if (shared != kShared.end() && shared->second.count(key))
                    allowed = shared->second.at(key);
                EXPECT_EQ(count, allowed) << d.name << ": '" << key << "' marked " << count
                                          << " times";
            }
        }
    }
}

} // namespace

/*
 * Keeps the list of end-to-end cases and the helpers that check saved settings, message boxes and
 * the picture of a view. Cases add themselves to one shared list, and the driver works on sorted
 * copies of it. ViewReader goes by comparison: learn() stores the shape of a picture whose text is
 * known, and later readings look up the current shape among those stored. A text therefore has to
 * be learnt before it can be read back.
 */
#include "cases_win32.h"

#include <algorithm>
#include <cstring>

namespace e2e {

namespace {
// Filled by the static initialisers of the case files, in whatever order they run.
std::vector<Case>& registry() {
    // A function-local static is built at its first use, so the first registration finds a
    // constructed vector whichever case file is initialised first.
    static std::vector<Case> cases;
    return cases;
}
} // namespace

bool register_case(const char* name, CaseFn run) {
    registry().push_back({name, run});
    // The result exists to initialise a static bool, which is what makes E2E_CASE run this call.
    return true;
}

std::vector<Case> registered_cases() {
    std::vector<Case> out = registry();
    // Compared by text, as the names are pointers. Equal names end up side by side, which
    // check_list needs to find duplicates.
    std::sort(out.begin(), out.end(),
              [](const Case& a, const Case& b) { return std::strcmp(a.name, b.name) < 0; });
    return out;
}

const char kSettings[] = "dKobu.dat";
const char kWords[] = "dWords.txt";

const Range kPlacement = {kWindowPlacement, kWindowPlacementSize};

void check_saved_placement(const SettingsImage& file) {
    // The offsets follow WINDOWPLACEMENT: length at 0, showCmd at 8 and rcNormalPosition at 28,
    // which puts its left edge at 28 and its right edge at 36.
    check(file.u32(kWindowPlacement) == 44, "saved placement length is %u, expected 44",
          file.u32(kWindowPlacement));
    check(file.u32(kWindowPlacement + 8) == SW_SHOWNORMAL, "saved showCmd is %u, expected 1",
          file.u32(kWindowPlacement + 8));
    int32_t left = static_cast<int32_t>(file.u32(kWindowPlacement + 28));
    int32_t right = static_cast<int32_t>(file.u32(kWindowPlacement + 36));
    check(right > left, "saved window rectangle is empty (%d..%d)", left, right);
}

void check_settings(const Bytes& got, const SettingsImage& want,
                    std::initializer_list<Range> ignored) {
    SettingsImage file(got);
    std::string diff = compare_settings(file, want, ignored);
    check(diff.empty(), "%s", diff.c_str());
    check_saved_placement(file);
}

HWND wait_message_box(Kobu& k, const MessageLines& want, bool with_cancel) {
    HWND box = k.wait_dialog(kMessageCaption);
    check_message_lines(box, want);
    check(item_visible(box, IDOK), "the OK button is hidden");
    // The message names the state that was found, hence the opposite of the one wanted.
    check(item_visible(box, IDCANCEL) == with_cancel, "the Cancel button is %s",
          with_cancel ? "hidden" : "shown");
    return box;
}

ViewReader::ViewReader(HWND main, int view, int views, COLORREF back)
    : main_(main), rect_(view_rect(main, view, views)), back_(back) {}

uint64_t ViewReader::settled(bool own_colours) {
    uint64_t shape = 0;
    wait_until(
        [&] {
            Shot a = shoot(main_, rect_);
            Sleep(50);
            Shot b = shoot(main_, rect_);
            shape = a.shape();
            return (!own_colours || a.background() == back_) && a.pixels == b.pixels;
        },
        own_colours ? "the view's picture to settle in its own colours"
                    : "the view's picture to settle");
    return shape;
}

uint64_t ViewReader::settled_change(uint64_t from, const char* what) {
    DWORD start = GetTickCount();
    for (;;) {
        uint64_t shape = settled();
        if (shape != from) return shape;
        // Looked at after a settled picture that still equals `from`; settled() has a deadline of
        // its own inside each pass.
        if (GetTickCount() - start > deadline_ms()) fail("timed out waiting for %s", what);
        Sleep(20);
    }
}

uint64_t ViewReader::learn(unsigned seconds) {
    type_time(main_, 0, 0, 0, seconds);
    press_reset(main_);
    std::string text = std::to_string(seconds);
    std::string what = "the view to show " + text + " after Reset";
    // Two calls in a row need different texts: learning 5 twice would wait for a change of shape
    // until the deadline.
    last_ = settled_change(last_, what.c_str());
    // emplace keeps an entry that already has this shape, so `at` then gives the earlier text for
    // the message.
    auto [at, fresh] = texts_.emplace(last_, text);
    check(fresh, "the view shows %s as it showed %s", text.c_str(), at->second.c_str());
    return last_;
}

std::string ViewReader::read() {
    auto it = texts_.find(shoot(main_, rect_).shape());
    return it == texts_.end() ? "?" : it->second;
}

std::string ViewReader::read_stable() {
    std::string text;
    wait_until(
        [&] {
            text = read();
            return read() == text;
        },
        "two pictures of the view in a row to agree");
    return text;
}

void ViewReader::wait_reads(const std::string& text, const char* what, uint32_t extra_ms) {
    wait_until([&] { return read() == text; }, what, extra_ms);
}

} // namespace e2e

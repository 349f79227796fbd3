#include "cases_win32.h"

#include <algorithm>
#include <cstring>

namespace e2e {

namespace {
// Filled by the static initialisers of the case files, in whatever order they run.
std::vector<Case>& registry() {
    static std::vector<Case> cases;
    return cases;
}
} // namespace

bool register_case(const char* name, CaseFn run) {
    registry().push_back({name, run});
    return true;
}

std::vector<Case> registered_cases() {
    std::vector<Case> out = registry();
    std::sort(out.begin(), out.end(),
              [](const Case& a, const Case& b) { return std::strcmp(a.name, b.name) < 0; });
    return out;
}

const char kSettings[] = "dKobu.dat";
const char kWords[] = "dWords.txt";

const Range kPlacement = {kWindowPlacement, kWindowPlacementSize};

void check_saved_placement(const SettingsImage& file) {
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
    check(item_visible(box, IDCANCEL) == with_cancel, "the Cancel button is %s",
          with_cancel ? "hidden" : "shown");
    return box;
}

} // namespace e2e

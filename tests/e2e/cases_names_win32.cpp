// Cases of named timers and of sequences of them; listed in KOBU_E2E_CASES_NAMES in
// tests/e2e/e2e.cmake.
#include <cstring>
#include <string>

#include "cases_win32.h"

#include "resources/ids_sequence_page.h"
#include "resources/ids_timer_page.h"
#include <commctrl.h>
#include <oleacc.h>

using namespace e2e;

namespace {

constexpr int kStartSequence = 2052;
constexpr size_t kViewName = settings_offset::view_name; // four texts of 32 bytes
constexpr size_t kViewNameSize = 32;
constexpr size_t kSequenceSteps = settings_offset::sequence_steps;
constexpr size_t kSequenceRepeat = settings_offset::sequence_repeat;

using ObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

// The main window's client object, as a screen reader in another process gets it.
IAccessible* client_object(HWND main) {
    static ObjectFromWindowFn from_window = [] {
        CoInitialize(nullptr);
        HMODULE oleacc = LoadLibraryA("oleacc.dll");
        check(oleacc != nullptr, "no oleacc.dll");
        return reinterpret_cast<ObjectFromWindowFn>(
            reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    }();
    check(from_window != nullptr, "oleacc.dll has no AccessibleObjectFromWindow");
    IAccessible* object = nullptr;
    HRESULT hr = from_window(main, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(&object));
    check(SUCCEEDED(hr) && object, "AccessibleObjectFromWindow failed (0x%lX)", hr);
    return object;
}

std::string narrow(BSTR text) {
    std::string out;
    if (!text) return out;
    char buffer[256] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer - 1, nullptr, nullptr);
    SysFreeString(text);
    return buffer;
}

using Getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);

std::string read(IAccessible* object, LONG child, Getter get) {
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = child;
    BSTR text = nullptr;
    return SUCCEEDED((object->*get)(id, &text)) ? narrow(text) : std::string();
}

std::string description(IAccessible* object, LONG child) {
    return read(object, child, &IAccessible::get_accDescription);
}

bool starts_with(const std::string& text, const char* start) {
    return text.compare(0, std::strlen(start), start) == 0;
}

SettingsImage two_steps(bool repeat) {
    SettingsImage s = SettingsImage::defaults();
    s.set_u32(kExtraViews, 1);
    s.set_u32(kViewDuration, 3000);
    s.set_u32(kViewDuration + 4, 4000);
    s.set_u32(kSequenceSteps, 0x0201); // the bytes 1, 2
    s.set_u32(kSequenceRepeat, repeat ? 1 : 0);
    return s;
}

// Polls both views' descriptions as fast as the object answers, until view `from` (1-based)
// shows its alarm; gives the milliseconds from then until view `to` runs its step.
DWORD hand_over(IAccessible* object, LONG from, LONG to, const char* step) {
    DWORD ended = 0, started = 0;
    wait_until(
        [&] {
            for (int i = 0; i < 20; ++i) {
                DWORD now = GetTickCount();
                if (!ended && description(object, from) == "alarm") ended = now;
                if (!started && description(object, to) == step) started = now;
                if (ended && started) return true;
                Sleep(1);
            }
            return false;
        },
        "one step to hand over to the next", 5000);
    return started > ended ? started - ended : ended - started;
}

} // namespace

// Steps "1 2" of 3 s and 4 s: view 2 starts as view 1 ends, with view 1's alarm window still
// open; with repeat view 1 runs again after view 2.
E2E_CASE(sequence_starts_each_step_at_the_end_of_the_last) {
    k.put_file(kSettings, two_steps(true).bytes());
    k.start();
    HWND main = k.wait_main_window();
    IAccessible* object = client_object(main);
    post_command(main, kStartSequence);
    wait_until([&] { return description(object, 1) == "running, step 1 of 2"; }, "step 1 to run");
    DWORD gap = hand_over(object, 1, 2, "running, step 2 of 2");
    note("view 2 began %lu ms from view 1's end, as seen from here", gap);
    check(gap <= 100, "view 2 began %lu ms from view 1's end", gap);
    HWND box = wait_message_box(k, {{"Timer 1", "The Kobu is Done", "", ""}}, false);
    check(starts_with(description(object, 2), "running, step 2 of 2"),
          "view 2 is \"%s\" while view 1's alarm window is open", description(object, 2).c_str());
    press(box, IDOK);
    k.wait_gone(box, "view 1's alarm window");
    gap = hand_over(object, 2, 1, "running, step 1 of 2");
    check(gap <= 100, "view 1 began %lu ms from view 2's end", gap);
    HWND second = wait_message_box(k, {{"Timer 2", "The Kobu is Done", "", ""}}, false);
    press(second, IDOK);
    k.wait_gone(second, "view 2's alarm window");
    post_command(main, kStopAll);
    wait_until([&] { return description(object, 1) == "stopped"; }, "Stop All to end it");
    object->Release();
    k.close();
}

// The Pomodoro button sets its timers and steps at once, and Cancel keeps them; steps that
// name a timer not shown keep the page with the reason.
E2E_CASE(sequence_page_pomodoro) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start();
    HWND main = k.wait_main_window();
    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    HWND page = show_sheet_page(sheet, kSequencePageIndex, "the Sequence page");
    check_text(label_text(page, IDC_SEQ_EXPLAIN),
               "Each step starts its timer when the step before it ends.", "the explanation");
    press(page, IDC_SEQ_POMODORO);
    HWND question =
        wait_message_box(k, {{"This sets timers 1 to 3 and the steps.", "Go on?", "", ""}}, true);
    press(question, IDOK);
    k.wait_gone(question, "the Pomodoro question");
    wait_until([&] { return item_text(page, IDC_SEQ_STEPS) == "1 2 1 2 1 2 1 3"; },
               "the page to show the steps");

    set_item_text(page, IDC_SEQ_STEPS, "1 2 4");
    PostMessageA(sheet, PSM_SETCURSEL, 0, 0);
    HWND refusal =
        wait_message_box(k, {{"", "Step 3 names timer 4, which is not shown.", "", ""}}, false);
    press(refusal, IDOK);
    k.wait_gone(refusal, "the refusal");
    check(reinterpret_cast<HWND>(send(sheet, PSM_GETCURRENTPAGEHWND)) == page,
          "the sheet left the page it refused");
    press(sheet, IDCANCEL);
    k.wait_gone(sheet, "the options sheet");
    k.close();

    SettingsImage want = SettingsImage::defaults();
    const char* names[] = {"Work", "Break", "Long break"};
    const uint32_t minutes[] = {25, 5, 15};
    for (size_t v = 0; v < 3; ++v) {
        want.set_text(kViewName + v * kViewNameSize, kViewNameSize, names[v]);
        want.set_u32(kViewDuration + 4 * v, minutes[v] * 60000);
    }
    want.set_u32(kExtraViews, 2);
    want.set_u32(kSequenceSteps, 0x02010201);
    want.set_u32(kSequenceSteps + 4, 0x03010201);
    want.set_u32(kSequenceRepeat, 0);
    check_settings(k.file(kSettings), want);
}

// A name is drawn in its view's top band, small, and read as the view's accessible name.
E2E_CASE(view_name_drawn_and_read) {
    SettingsImage s = SettingsImage::defaults();
    s.set_text(kViewName, kViewNameSize, "Tea");
    k.put_file(kSettings, s.bytes());
    k.start();
    HWND main = k.wait_main_window();
    ScreenSlot slot;
    slot.place(main);
    IAccessible* object = client_object(main);
    wait_until([&] { return read(object, 1, &IAccessible::get_accName) == "Tea"; },
               "the view's accessible name");
    RECT view = view_rect(main, 0, 1);
    // Eight points at 96 DPI, the least a name's band may be.
    RECT band = {view.left, view.top, view.left + (view.right - view.left) / 3, view.top + 11};
    wait_until([&] { return shoot(main, band).ink() > 20; }, "ink of the name in the top band");
    RECT below = {band.right, band.top, view.right, band.bottom};
    check(shoot(main, below).ink() == 0, "the name reaches past the first third of its view");

    // A new name from the Timer page, shown at once and saved.
    post_command(main, kOptionsCommand);
    HWND sheet = wait_options_sheet(k);
    HWND timer = show_sheet_page(sheet, 0, "the Timer page");
    check_text(item_text(timer, IDC_TIMER_NAME), "Tea", "the name on the Timer page");
    set_item_text(timer, IDC_TIMER_NAME, "Coffee");
    press(sheet, IDOK);
    k.wait_gone(sheet, "OK to close the options sheet");
    wait_until([&] { return read(object, 1, &IAccessible::get_accName) == "Coffee"; },
               "the new name");
    object->Release();
    k.close();
    check_text(SettingsImage(k.file(kSettings)).text(kViewName, kViewNameSize), "Coffee",
               "the saved name");
}

// Cases of the Set Time dialog and of /t=; listed in KOBU_E2E_CASES_SET_TIME and
// KOBU_E2E_CASES_UNTIL in tests/e2e/e2e.cmake. The text is typed as characters reaching the
// dialog's box; what a view shows is read as a screen reader reads it.
#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

#include "cases_win32.h"
#include "resources/ids_set_time.h"

using namespace e2e;

namespace {

constexpr char kCaption[] = "Set Time";
constexpr char kHint[] = "Type a time such as 25, 1h30m, 1:30 or at 17:30";

HWND open_set_time(Kobu& k, HWND main) {
    post_key(main, 'T');
    return k.wait_dialog(kCaption);
}

HWND box_edit(HWND dialog) {
    HWND edit = FindWindowExA(item(dialog, IDC_SET_TIME_TEXT), nullptr, "Edit", nullptr);
    check(edit != nullptr, "the Set Time box has no edit");
    return edit;
}

void type_text(HWND dialog, const char* text) {
    HWND edit = box_edit(dialog);
    for (const char* p = text; *p; ++p)
        PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(*p), 1);
}

void wait_meaning(HWND dialog, const char* want, bool readable) {
    wait_until(
        [&] {
            return item_text(dialog, IDC_SET_TIME_MEANING) == want &&
                   (IsWindowEnabled(item(dialog, IDOK)) != FALSE) == readable;
        },
        want);
}

// Sets the box's text as the list's choice or a paste would, and tells the dialog.
void choose_text(HWND dialog, const char* text) {
    HWND combo = item(dialog, IDC_SET_TIME_TEXT);
    set_item_text(dialog, IDC_SET_TIME_TEXT, text);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SET_TIME_TEXT, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

// --- what a view shows, as a screen reader reads it ----------------------------------------

using ObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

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
    char buffer[256] = {};
    if (!text) return "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer - 1, nullptr, nullptr);
    SysFreeString(text);
    return buffer;
}

struct ViewRead {
    std::string value, description;
};

ViewRead read_view(IAccessible* object) {
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = 1;
    ViewRead r;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accValue(id, &text))) r.value = narrow(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accDescription(id, &text))) r.description = narrow(text);
    return r;
}

// "1:29:59", "01:30" or "4" as seconds; -1 for anything else.
long seconds_of(const std::string& text) {
    long total = 0, field = 0;
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            field = field * 10 + (c - '0');
            digits = true;
        } else if (c == ':' && digits) {
            total = total * 60 + field;
            field = 0;
            digits = false;
        } else {
            return -1;
        }
    }
    return digits ? total * 60 + field : -1;
}

uint64_t local_ms_now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    return ((uint64_t{f.dwHighDateTime} << 32) | f.dwLowDateTime) / 10000;
}

// Waits for the view to count and checks that it shows `left_ms` from now, within a second:
// the shown second is the time left rounded down.
void check_time_left(IAccessible* object, uint64_t end_local_ms, const char* what) {
    ViewRead r;
    wait_until([&] { return (r = read_view(object)).description.rfind("running", 0) == 0; },
               "the view to run");
    uint64_t now = local_ms_now();
    long shown = seconds_of(r.value);
    long want = static_cast<long>((end_local_ms - now) / 1000);
    note("%s: the view shows %s (%ld s), %ld s expected", what, r.value.c_str(), shown, want);
    check(shown >= want - 1 && shown <= want + 1, "%s: the view shows %s, %ld s expected", what,
          r.value.c_str(), want);
}

} // namespace

// T opens the dialog; "1h30m" and Enter start the current view at 1:30:00. A text Kobu cannot
// read keeps OK greyed and changes nothing, Esc closes the dialog, and the list holds the texts
// used, most recent first, which the settings file keeps.
E2E_CASE(set_time_typed_and_entered) {
    SettingsImage file = SettingsImage::defaults();
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();

    HWND dialog = open_set_time(k, main);
    wait_meaning(dialog, kHint, false);
    check_text(item_text(dialog, IDC_SET_TIME_LABEL), "&Time:", "the box's label");
    type_text(dialog, "1h30m");
    wait_meaning(dialog, "1 hour 30 minutes", true);
    post_key(box_edit(dialog), VK_RETURN);
    k.wait_gone(dialog, "Enter to close Set Time");
    wait_until([&] { return time_boxes(main) == "0 1 30 0"; }, "the boxes to read 0 1 30 0");
    wait_start_caption(main, "Stop");
    IAccessible* object = client_object(main);
    long shown = seconds_of(read_view(object).value);
    check(shown >= 5398 && shown <= 5400, "the view shows %s after 1h30m",
          read_view(object).value.c_str());

    dialog = open_set_time(k, main);
    type_text(dialog, "1:60");
    wait_meaning(dialog, kHint, false);
    post_key(box_edit(dialog), VK_RETURN);
    press(dialog, IDOK);
    post_key(box_edit(dialog), VK_ESCAPE);
    k.wait_gone(dialog, "Esc to close Set Time");
    check_text(time_boxes(main), "0 1 30 0", "the boxes after an unreadable text");

    for (const char* text : {"25", "90s"}) {
        dialog = open_set_time(k, main);
        choose_text(dialog, text);
        wait_until([&] { return IsWindowEnabled(item(dialog, IDOK)) != FALSE; }, text);
        press(dialog, IDOK);
        k.wait_gone(dialog, "OK to close Set Time");
    }
    wait_until([&] { return time_boxes(main) == "0 0 1 30"; }, "the boxes to read 0 0 1 30");
    dialog = open_set_time(k, main);
    long listed = static_cast<long>(send(item(dialog, IDC_SET_TIME_TEXT), CB_GETCOUNT));
    check(listed == 3, "the list holds %ld texts after three", listed);
    press(dialog, IDCANCEL);
    k.wait_gone(dialog, "Cancel to close Set Time");
    object->Release();
    k.close();

    SettingsImage saved(k.file(kSettings));
    const char* recent[] = {"90s", "25", "1h30m", ""};
    for (size_t i = 0; i < 4; ++i)
        check_text(saved.text(settings_offset::recent_times + 32 * i, 32), recent[i],
                   "a recent time in the file");
}

// Opened, typed into and cancelled: nothing changes, and the file a close saves is the one Kobu
// read.
E2E_CASE(set_time_cancelled_keeps_the_file) {
    SettingsImage file = SettingsImage::defaults();
    k.put_file(kSettings, file.bytes());
    k.start();
    HWND main = k.wait_main_window();
    HWND dialog = open_set_time(k, main);
    type_text(dialog, "25");
    wait_meaning(dialog, "25 minutes", true);
    press(dialog, IDCANCEL);
    k.wait_gone(dialog, "Cancel to close Set Time");
    check_text(time_boxes(main), "0 0 5 0", "the boxes after Cancel");
    check_text(start_caption(main), "Start", "the Start button after Cancel");
    k.close();
    check_settings(k.file(kSettings), file);
}

// "/t=90s g" starts view 0 at 1:30, whatever /m= says.
E2E_CASE(set_time_command_line_duration) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    k.start("/m=7 /t=90s g");
    HWND main = k.wait_main_window();
    uint64_t started = local_ms_now();
    wait_until([&] { return time_boxes(main) == "0 0 1 30"; }, "the boxes to read 0 0 1 30");
    IAccessible* object = client_object(main);
    check_time_left(object, started + 90000, "/t=90s");
    object->Release();
    k.close();
}

// "/t=at HH:MM g" a minute or two ahead: view 0 counts the time to that moment, says until
// when, and its alarm comes as the clock shows it.
E2E_CASE(set_time_command_line_time_of_day) {
    k.put_file(kSettings, SettingsImage::defaults().bytes());
    SYSTEMTIME t;
    GetLocalTime(&t);
    // The next whole minute at least 40 s ahead.
    uint32_t minute_of_day = (t.wHour * 60u + t.wMinute + (t.wSecond < 20 ? 1u : 2u)) % 1440;
    char clock[8], args[32];
    std::snprintf(clock, sizeof clock, "%u:%02u", minute_of_day / 60, minute_of_day % 60);
    std::snprintf(args, sizeof args, "\"/t=at %s\" g", clock);
    uint64_t now = local_ms_now();
    uint64_t day = now / 86400000 * 86400000;
    uint64_t end = day + minute_of_day * 60000ull;
    if (end < now) end += 86400000;
    note("now %02u:%02u:%02u, counting to %s", t.wHour, t.wMinute, t.wSecond, clock);
    k.start(args);
    HWND main = k.wait_main_window();
    IAccessible* object = client_object(main);
    wait_until([&] { return time_boxes(main) != "0 0 5 0"; }, "the boxes to take the time");
    note("the boxes read %s", time_boxes(main).c_str());
    // The count's length runs a second past the moment: it ends as less than a second is left.
    check_time_left(object, end + 1000, "/t=at");
    check_text(read_view(object).description, std::string("running until ") + clock,
               "the view's description");
    HWND box = k.wait_dialog(kMessageCaption, 130000);
    uint64_t came = local_ms_now();
    long late = static_cast<long>(came - end);
    note("the alarm came %ld ms after %s", late, clock);
    // The tick Kobu counts with may lag the clock by a step of 16 ms.
    check(late > -50 && late < 1500, "the alarm came %ld ms after %s", late, clock);
    press(box, IDOK);
    k.wait_gone(box, "the alarm window to close");
    object->Release();
    k.close();
}

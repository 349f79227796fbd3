// Cases of the views and their counting; listed in KOBU_E2E_CASES_TIMER in tests/e2e/e2e.cmake.
#include <cstdio>
#include <vector>

#include "cases_win32.h"

using namespace e2e;

namespace {

constexpr COLORREF kBlack = 0x000000; // the default background of every view

// Starts Kobu with the default settings and moves its window into a place of its own.
HWND start_placed(Kobu& k, ScreenSlot& slot, const std::string& args = "",
                  const SettingsImage& file = SettingsImage::defaults()) {
    HWND main = start_with_settings(k, file.bytes(), args);
    slot.place(main);
    return main;
}

// Follows the view's readings until the alarm window opens; every learnt text read on the way
// must come after those read before it in `order`. Gives the texts read, in order.
std::vector<std::string> follow_until_alarm(Kobu& k, ViewReader& view,
                                            const std::vector<std::string>& order,
                                            uint32_t extra_ms) {
    std::vector<std::string> seen;
    size_t at = 0;
    wait_until(
        [&] {
            std::string text = view.read();
            if (text != "?" && (seen.empty() || seen.back() != text)) {
                seen.push_back(text);
                size_t i = at;
                while (i < order.size() && order[i] != text)
                    ++i;
                check(i < order.size(), "the view read %s after %s", text.c_str(),
                      order[at].c_str());
                at = i;
            }
            HWND box = k.find_dialog(kMessageCaption);
            return box && IsWindowVisible(box);
        },
        "the alarm window", extra_ms);
    return seen;
}

bool contains(const std::vector<std::string>& v, const char* s) {
    for (const std::string& x : v)
        if (x == s) return true;
    return false;
}

// Typed into the boxes, reset and started: the view counts 3, 2, 1 and ends at 0 with the
// alarm two seconds later (its shown time would then first read 0); OK reloads the boxes.
E2E_CASE(count_typed_time) {
    ScreenSlot slot;
    HWND main = start_placed(k, slot);
    ViewReader view(main, 0, 1, kBlack);
    for (unsigned s : {0u, 1u, 2u, 3u})
        view.learn(s);
    check_text(time_boxes(main), "0 0 0 3", "time boxes");
    check_text(start_caption(main), "Start", "Start button before the start");
    press_start(main);
    DWORD started = GetTickCount();
    wait_start_caption(main, "Stop");
    std::vector<std::string> seen = follow_until_alarm(k, view, {"3", "2", "1", "0"}, 3000);
    DWORD took = GetTickCount() - started;
    note("the alarm came %lu ms after Start", took);
    check(took >= 1900, "the count of 3 s ended after %lu ms, before its 2 s had passed", took);
    check(contains(seen, "2") || contains(seen, "1"), "the view was never seen counting");
    view.wait_reads("0", "the view to read 0 at the alarm");
    check_text(start_caption(main), "Stop", "Start button during the alarm");
    HWND box = k.wait_dialog(kMessageCaption);
    press(box, IDOK);
    k.wait_gone(box, "the alarm window to close");
    wait_start_caption(main, "Start");
    view.wait_reads("3", "the view to show the boxes' 3 s again");
    k.close();
}

// The go switch starts the count by itself.
E2E_CASE(go_switch_counts) {
    ScreenSlot slot;
    HWND main = start_placed(k, slot, "/s=5 g");
    wait_start_caption(main, "Stop");
    check_text(time_boxes(main), "0 0 0 5", "time boxes");
    ViewReader view(main, 0, 1, kBlack);
    uint64_t a = view.settled();
    uint64_t b = view.settled_change(a, "the view to count down");
    view.settled_change(b, "the view to go on counting");
    k.close();
}

// S and R act as Start/Stop and Reset; Reset of a running view counts again from the full time.
E2E_CASE(keys_start_stop_reset) {
    ScreenSlot slot;
    HWND main = start_placed(k, slot);
    ViewReader view(main, 0, 1, kBlack);
    for (unsigned s : {27u, 28u, 29u, 30u})
        view.learn(s);
    post_key(main, 'S');
    wait_start_caption(main, "Stop");
    wait_until(
        [&] {
            std::string t = view.read();
            return t == "28" || t == "27";
        },
        "the view to count down to 28");
    post_key(main, 'R');
    wait_until(
        [&] {
            std::string t = view.read();
            return t == "30" || t == "29";
        },
        "the view to count again from 30 after R");
    check_text(start_caption(main), "Stop", "Start button after R while running");
    post_key(main, 'S');
    wait_start_caption(main, "Start");
    uint64_t stopped = view.settled();
    Sleep(1500); // three counting passes: a stopped view must not change meanwhile
    check(view.settled() == stopped, "the view changed after S stopped it");
    post_key(main, 'R');
    view.wait_reads("30", "the stopped view to show 30 after R");
    check_text(start_caption(main), "Start", "Start button after R while stopped");
    k.close();
}

// The "*" marker shows in the current view's corner only.
bool marked(HWND main, int current) {
    for (int v = 0; v < 2; ++v) {
        RECT r = view_rect(main, v, 2);
        RECT corner = {r.left, r.top, r.left + 20, r.top + 20};
        if ((shoot(main, corner).ink() > 0) != (v == current)) return false;
    }
    return true;
}

// "Double" makes view 1 current; Left and Right move the current view round the shown views,
// and the Start button follows the current view's state.
E2E_CASE(keys_move_current_view) {
    ScreenSlot slot;
    HWND main = start_placed(k, slot);
    // The counting thread makes view 0 current when its start-up ends, which may come after a
    // command posted as soon as the window shows; a view that counts proves it has ended.
    ViewReader view(main, 0, 1, kBlack);
    uint64_t before = view.settled();
    post_key(main, 'S');
    view.settled_change(before, "view 0 to count");
    post_key(main, 'S');
    wait_start_caption(main, "Start");
    post_command(main, kSingleCommand + 1); // Double
    struct Step {
        int key; // 0: none
        int current;
        const char* caption;
    };
    const Step steps[] = {
        {0, 1, "Start"},       {VK_LEFT, 0, "Start"}, {'S', 0, "Stop"}, {VK_RIGHT, 1, "Start"},
        {VK_RIGHT, 0, "Stop"}, {VK_LEFT, 1, "Start"}, {'S', 1, "Stop"}, {VK_LEFT, 0, "Stop"},
    };
    for (const Step& s : steps) {
        if (s.key) post_key(main, s.key);
        wait_start_caption(main, s.caption);
        char what[80];
        std::snprintf(what, sizeof what, "the \"*\" marker to show in view %d alone", s.current);
        wait_until([&] { return marked(main, s.current); }, what);
    }
    k.close();
}

// Each view shows its own colours, and two views split the display's width in halves.
E2E_CASE(view_colours) {
    const COLORREF back[2] = {0x00203040, 0x00604020}, text[2] = {0x00C0D0E0, 0x0010F080};
    SettingsImage file = SettingsImage::defaults();
    file.set_u32(kExtraViews, 1);
    for (int v = 0; v < 2; ++v) {
        file.set_u32(kBackColour + 4 * v, back[v]);
        file.set_u32(kTextColour + 4 * v, text[v]);
    }
    ScreenSlot slot;
    HWND main = start_placed(k, slot, "", file);
    for (int v = 0; v < 2; ++v) {
        char what[80];
        std::snprintf(what, sizeof what, "view %d to show its background and text colours", v);
        wait_until(
            [&] {
                Shot s = shoot(main, view_rect(main, v, 2));
                return s.background() == back[v] && s.has(text[v]);
            },
            what);
    }
    RECT d = display_rect(main);
    LONG half = d.right / 2, y = d.bottom - 2;
    Shot row = shoot(main, {half - 1, y, half + 1, y + 1});
    check(row.at(0, 0) == back[0] && row.at(1, 0) == back[1],
          "at the middle of the display: 0x%06lX | 0x%06lX, expected 0x%06lX | 0x%06lX",
          row.at(0, 0), row.at(1, 0), back[0], back[1]);
    k.close();
}

// Closing saves the boxes as a count would read them: 75 min 90 s is 1 h 16 min 30 s.
E2E_CASE(time_boxes_saved_normalised) {
    HWND main = start_with_settings(k, SettingsImage::defaults().bytes());
    type_time(main, 0, 0, 75, 90);
    k.close();
    SettingsImage want = SettingsImage::defaults();
    want.set_u32(kEditDays, 0);
    want.set_u32(kEditHours, 1);
    want.set_u32(kEditMinutes, 16);
    want.set_u32(kEditSeconds, 30);
    check_settings(k.file(kSettings), want);
}

// A newcomer types 25 into the minutes box of a view that still stands at its 5:00 and presses
// Start: the view counts from 25:00. Stopped part-way, Start goes on from where it stopped.
E2E_CASE(start_takes_typed_minutes) {
    ScreenSlot slot;
    HWND main = start_placed(k, slot);
    ViewReader view(main, 0, 1, kBlack);
    for (unsigned s : {1500u, 1499u, 1498u, 1497u, 300u})
        view.learn(s);
    check_text(time_boxes(main), "0 0 5 0", "time boxes");
    set_item_text(main, kMinutesBox, "25");
    press_start(main);
    wait_start_caption(main, "Stop");
    view.wait_reads("1499", "the view to count from 25:00");
    press_start(main);
    wait_start_caption(main, "Start");
    std::string stopped = view.read_stable();
    check(stopped == "1499" || stopped == "1498", "stopped, the view reads %s", stopped.c_str());
    press_start(main);
    wait_start_caption(main, "Stop");
    std::string resumed = view.read_stable();
    check(resumed != "1500", "Start after a stop loaded the boxes again");
    press_start(main);
    wait_start_caption(main, "Start");
    k.close();
}

} // namespace

// The three buttons of the taskbar button's preview: what each shows and whether it can be
// pressed, for the current view and mode.
#pragma once

#include <cstdint>

constexpr uint32_t kThumbButtonCount = 3;

struct ThumbButton {
    uint32_t id; // the command it runs
    const char* tip;
    bool stop; // the first button: "Stop" instead of "Start"
    bool enabled;
};

struct ThumbButtons {
    ThumbButton button[kThumbButtonCount];
};

ThumbButtons thumb_buttons();
// The state in one word, so that a pass can tell whether it changed.
uint32_t thumb_buttons_packed();

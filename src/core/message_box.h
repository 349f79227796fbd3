// The program's one message box, dialog 1005. Each caller fills its own request, so boxes shown
// by two threads at once never share a text, a kind or a result.
#pragma once

#include <atomic>
#include <cstdint>

struct MessageRequest {
    uint32_t msg_kind = 0;  // 0 OK, 1 OK and Cancel
    const char* msg_line1 = nullptr;
    const char* msg_line2 = nullptr;
    const char* msg_line3 = nullptr;
    const char* msg_line4 = nullptr;
    uint32_t msg_top_most = 1;
    uint32_t msg_close_seconds = 0;
    // Above 0, the alarm window's two snooze buttons: "+1 min" and "+N min" (hidden for 1).
    uint32_t msg_snooze_minutes = 0;
    // When it points to a word that turns non-zero, the box closes by itself (a snooze
    // command ended the alarm meanwhile).
    const std::atomic<uint32_t>* msg_dismiss = nullptr;
};

constexpr uint32_t kResultOk = 1;
constexpr uint32_t kResultCancel = 2;
constexpr uint32_t kResultSnoozeOne = 3;   // "+1 min"
constexpr uint32_t kResultSnoozeMore = 4;  // "+N min"

// Every modal window of Kobu (message box, quick-set popup, options sheet, chess clock options,
// About box) brackets its life with these, on whichever thread, so that modal_open counts the
// windows open.
void begin_modal();
void end_modal();

class ModalScope {
public:
    ModalScope() { begin_modal(); }
    ~ModalScope() { end_modal(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

// Shows the box modally on the calling thread and returns 1 (OK or its own timer) or 2
// (Cancel or Esc), or a snooze button's result. The request is back at its initial values
// afterwards.
uint32_t show_message(bool owned_by_main_window, MessageRequest& request);
// How many boxes have been shown so far: a failure that was told already is not told again.
uint32_t messages_shown();
// The window that shows the box, registered at start-up; without one every box answers Cancel.
using MessageWindow = uint32_t (*)(MessageRequest& request, bool owned_by_main_window);
void set_message_window(MessageWindow show);

// The caption of the alarm window's "+N min" button, its access key on the first digit that
// "+1 min" does not mark, else on the "m".
void snooze_button_caption(uint32_t minutes, char* out, uint32_t cap);

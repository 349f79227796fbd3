// The program's one message box, dialog 1005. Each caller fills its own request, so boxes shown
// by two threads at once never share a text, a kind or a result.
#pragma once

#include <cstdint>

struct MessageRequest {
    uint32_t msg_kind = 0;  // 0 OK, 1 OK and Cancel
    const char* msg_line1 = nullptr;
    const char* msg_line2 = nullptr;
    const char* msg_line3 = nullptr;
    const char* msg_line4 = nullptr;
    uint32_t msg_top_most = 1;
    uint32_t msg_close_seconds = 0;
};

constexpr uint32_t kResultOk = 1;
constexpr uint32_t kResultCancel = 2;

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
// (Cancel or Esc). The request is back at its initial values afterwards.
uint32_t show_message(bool owned_by_main_window, MessageRequest& request);
// How many boxes have been shown so far: a failure that was told already is not told again.
uint32_t messages_shown();
// The window that shows the box, registered at start-up; without one every box answers Cancel.
using MessageWindow = uint32_t (*)(MessageRequest& request, bool owned_by_main_window);
void set_message_window(MessageWindow show);

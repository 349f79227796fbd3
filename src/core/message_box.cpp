#include "core/message_box.h"

#include <atomic>

#include "core/app_state.h"
#include "core/closing.h"

namespace {
std::atomic<MessageWindow> g_message_window{nullptr};
}  // namespace

void set_message_window(MessageWindow show) { g_message_window = show; }

void begin_modal() { ++g_app.modal_open; }

void end_modal() { --g_app.modal_open; }

namespace {
std::atomic<uint32_t> g_shown{0};
} // namespace

uint32_t messages_shown() { return g_shown.load(); }

uint32_t show_message(bool owned_by_main_window, MessageRequest& request) {
    // No one answers a box at the end of a session, and it would hold the session up.
    if (session_ending()) {
        request = MessageRequest{};
        return kResultCancel;
    }
    g_shown.fetch_add(1);
    MessageWindow show = g_message_window.load();
    begin_modal();
    uint32_t result = show ? show(request, owned_by_main_window) : kResultCancel;
    if (result != kResultOk || program_closing()) result = kResultCancel;
    request = MessageRequest{};
    end_modal();
    return result;
}

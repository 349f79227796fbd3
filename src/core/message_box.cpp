/*
 * Runs each message through one registered window function and reduces its answer to OK, Cancel or
 * a snooze. The window must be registered before the first box that needs an answer. Counters of
 * open modal windows and of boxes shown are kept across calls.
 */
#include "core/message_box.h"

#include <atomic>

#include "core/app_state.h"
#include "core/closing.h"
#include "core/text_util.h"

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
    bool snoozed = request.msg_snooze_minutes > 0 &&
                   (result == kResultSnoozeOne || result == kResultSnoozeMore);
    // A snooze result counts only if the request offered snoozing, so this must precede the reset.
    // A closing program turns even OK into Cancel.
    if ((result != kResultOk && !snoozed) || program_closing()) result = kResultCancel;
    request = MessageRequest{};
    end_modal();
    return result;
}

void snooze_button_caption(uint32_t minutes, char* out, uint32_t cap) {
    char digits[16] = {};
    append_number(digits, sizeof digits, minutes);
    char caption[32] = "+";
    bool marked = false;
    // Only the first digit other than 1 is marked: 15 gives "+1&5 min", 11 gives "+11 &min".
    for (const char* d = digits; *d; ++d) {
        char one[3] = {*d, 0, 0};
        if (!marked && *d != '1') {
            one[0] = '&';
            one[1] = *d;
            marked = true;
        }
        append_text(caption, sizeof caption, one);
    }
    append_text(caption, sizeof caption, marked ? " min" : " &min");
    copy_text(out, cap, caption);
}

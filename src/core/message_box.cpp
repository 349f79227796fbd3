#include "core/message_box.h"

#include "core/app_state.h"
#include "core/closing.h"
#include "platform/platform.h"

void begin_modal() { ++g_app.modal_open; }

void end_modal() { --g_app.modal_open; }

uint32_t show_message(bool owned_by_main_window, MessageRequest& request) {
    // No one answers a box at the end of a session, and it would hold the session up.
    if (session_ending()) {
        request = MessageRequest{};
        return kResultCancel;
    }
    begin_modal();
    uint32_t result = plat_show_message(request, owned_by_main_window);
    bool snoozed = request.msg_snooze_minutes > 0 &&
                   (result == kResultSnoozeOne || result == kResultSnoozeMore);
    if ((result != kResultOk && !snoozed) || program_closing()) result = kResultCancel;
    request = MessageRequest{};
    end_modal();
    return result;
}

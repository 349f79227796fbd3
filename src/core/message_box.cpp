#include "core/message_box.h"

#include "core/app_state.h"
#include "platform/platform.h"

void begin_modal() { ++g_app.modal_open; }

void end_modal() { --g_app.modal_open; }

uint32_t show_message(bool owned_by_main_window, MessageRequest& request) {
    begin_modal();
    uint32_t result = plat_show_message(request, owned_by_main_window);
    if (result != kResultOk) result = kResultCancel;
    request = MessageRequest{};
    end_modal();
    return result;
}

#include "core/message_box.h"

#include "core/app_state.h"
#include "platform/platform.h"

namespace {
Word g_open_boxes{0};
}

void begin_modal() {
    ++g_open_boxes;
    g_app.modal_open = 1;
}

void end_modal() {
    if (--g_open_boxes == 0) g_app.modal_open = 0;
}

uint32_t show_message(bool owned_by_main_window, MessageRequest& request) {
    begin_modal();
    uint32_t result = plat_show_message(request, owned_by_main_window);
    if (result != kResultOk) result = kResultCancel;
    request = MessageRequest{};
    end_modal();
    return result;
}

#include "ui/open_file.h"

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/text_util.h"
#include "platform/platform.h"

bool open_or_tell(const char* path, const char* what) {
    if (plat_shell_open_path(path)) return true;
    // Static: a record of the box's request may be read after this has returned.
    static char shown[kFolderPathSize];
    plat_path_for_display(path, shown, sizeof shown);
    MessageRequest box;
    box.msg_line1 = what;
    box.msg_line2 = shown;
    show_message(plat_has_main_window(), box);
    return false;
}

bool open_help() {
    char path[kFolderPathSize];
    copy_text(path, sizeof path, g_app.program_folder);
    append_text(path, sizeof path, "ReadMe.htm");
    return open_or_tell(path, "The help could not be opened.");
}

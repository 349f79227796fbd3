#include "core/data_folder.h"

#include <cstring>

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/settings_file.h"
#include "core/text_util.h"
#include "platform/system.h"

namespace {

constexpr char kUserFolderTail[] = "\\Valtor\\Kobu\\";

bool marker_present() {
    char marker[kFolderPathSize];
    copy_text(marker, sizeof marker, g_app.program_folder);
    append_text(marker, sizeof marker, kMarkerFileName);
    PlatFile file = plat_open_read(marker);
    if (file == kNoFile) return false;
    plat_close(file);
    return true;
}

// A folder is written only by saving the settings, so it counts as writable when one of the
// save's temporary names can be made there. Names that all exist already say nothing; the
// folder is then taken as it always was.
bool can_save_in(const char* folder) {
    bool undecided = false;
    for (const char* suffix : kSettingsTempSuffixes) {
        char probe[kFolderPathSize + 8];
        copy_text(probe, sizeof probe, folder);
        append_text(probe, sizeof probe, kSettingsFileName);
        append_text(probe, sizeof probe, suffix);
        NewFileProbe result = plat_probe_new_file(probe);
        if (result == NewFileProbe::made) return true;
        if (result == NewFileProbe::exists) undecided = true;
    }
    return undecided;
}

// The per-user folder "<app data>\Valtor\Kobu\", created as needed. False when the
// application-data folder is unknown or the path would not fit; the caller then keeps the
// program folder, which at least is a folder the user chose to run from.
bool make_user_folder(char* out) {
    char appdata[kFolderSize];
    if (!plat_appdata_folder(appdata, sizeof appdata) || !appdata[0]) return false;
    if (std::strlen(appdata) + std::strlen(kUserFolderTail) >= kFolderSize) return false;
    copy_text(out, kFolderSize, appdata);
    append_text(out, kFolderSize, "\\Valtor");
    plat_create_folder(out);
    append_text(out, kFolderSize, "\\Kobu");
    plat_create_folder(out);
    append_text(out, kFolderSize, "\\");
    return true;
}

void file_path(char* out, const char* folder, const char* name) {
    copy_text(out, kFolderPathSize, folder);
    append_text(out, kFolderPathSize, name);
}

// The first time the settings move for this reason, settings already beside the program come
// along, and the user is told where they are kept from now on.
void move_settings_from_read_only_folder() {
    char kept[kFolderPathSize], beside[kFolderPathSize];
    file_path(kept, g_app.data_folder, kSettingsFileName);
    if (plat_path_exists(kept)) return;
    file_path(beside, g_app.program_folder, kSettingsFileName);
    plat_copy_file_if_missing(beside, kept);
    char shown[kFolderSize];
    plat_path_for_display(g_app.data_folder, shown, sizeof shown);
    MessageRequest box;
    box.msg_line1 = "The settings are kept in";
    box.msg_line2 = shown;
    box.msg_line3 = "Kobu's own folder is read-only.";
    show_message(false, box);
}

} // namespace

void choose_data_folder() {
    char path[kFolderSize] = {};
    if (!plat_search_program(kProgramFileName, path, sizeof path)) path[0] = 0;
    terminate_field(path);
    folder_of(path);
    copy_text(g_app.program_folder, kFolderSize, path);
    copy_text(g_app.data_folder, kFolderSize, path);

    char root[4];
    copy_text(root, sizeof root, g_app.program_folder);
    if (plat_drive_is_removable(root)) return;

    // Without the marker, a folder the settings could never be saved in sends them to the
    // per-user folder too, as the marker would.
    bool marker = marker_present();
    if (!marker && can_save_in(g_app.program_folder)) return;
    char user_folder[kFolderSize];
    if (!make_user_folder(user_folder)) return;
    copy_text(g_app.data_folder, kFolderSize, user_folder);
    if (!marker) move_settings_from_read_only_folder();
}

void folder_of(char* path) {
    char* last = std::strrchr(path, '\\');
    if (last) last[1] = 0;
}

void extension_of(const char* path, char* out) {
    const char* dot = std::strrchr(path, '.');
    const char* from = dot ? dot : path;
    size_t n = 0;
    for (; n + 1 < kPathSize && from[n]; ++n)
        out[n] = lower_ascii(from[n]);
    if (dot)
        while (n < 3)
            out[n++] = ' ';
    out[n] = 0;
}

#include "core/data_folder.h"

#include <cstring>

#include "core/app_state.h"
#include "core/text_util.h"
#include "platform/platform.h"

namespace {

bool marker_present() {
    char marker[kPathSize];
    copy_text(marker, kPathSize, g_app.program_folder);
    append_text(marker, kPathSize, kMarkerFileName);
    PlatFile file = plat_open_read(marker);
    if (file == kNoFile) return false;
    plat_close(file);
    return true;
}

// The per-user folder "<app data>\Valtor\Kobu\", created as needed. False when the
// application-data folder is unknown or the path would not fit; the caller then keeps the
// program folder, which at least is a folder the user chose to run from.
bool make_user_folder(char* out) {
    char appdata[kPathSize];
    if (!plat_appdata_folder(appdata, kPathSize) || !appdata[0]) return false;
    if (std::strlen(appdata) + std::strlen("\\Valtor\\Kobu\\") >= kPathSize) return false;
    copy_text(out, kPathSize, appdata);
    append_text(out, kPathSize, "\\Valtor");
    plat_create_folder(out);
    append_text(out, kPathSize, "\\Kobu");
    plat_create_folder(out);
    append_text(out, kPathSize, "\\");
    return true;
}

} // namespace

void choose_data_folder() {
    char path[kPathSize] = {};
    if (!plat_search_program(kProgramFileName, path, kPathSize)) path[0] = 0;
    terminate_field(path);
    folder_of(path);
    copy_text(g_app.program_folder, kPathSize, path);
    copy_text(g_app.data_folder, kPathSize, path);

    char root[4];
    copy_text(root, sizeof root, g_app.program_folder);
    if (plat_drive_is_removable(root)) return;

    char user_folder[kPathSize];
    if (marker_present() && make_user_folder(user_folder))
        copy_text(g_app.data_folder, kPathSize, user_folder);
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
